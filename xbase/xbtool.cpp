// xbtool: look at, check and build data and index files from the command
// line. Thin: every file format detail lives in the kit.
//
//   xbtool dump FILE.DBF [FILE.NTX]          records, physical or index order
//   xbtool check FILE.DBF [FILE.NTX ...]     findings; exit status 1 on any
//   xbtool load SCHEMA DATA.tsv OUT.DBF      bulk load, then the schema's indexes
//   xbtool index FILE.DBF FILE.NTX EXPRESSION
//   xbtool reindex FILE.DBF FILE.NTX ...
//   xbtool pack FILE.DBF FILE.NTX ...
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "xbase/check.h"
#include "xbase/endian.h"
#include "xbase/key_expression.h"
#include "xbase/ntx_format.h"
#include "xbase/table.h"

using namespace xbase;

namespace {

// Returns 2 so that a command can end with "return usage()". A wrong command line then stays
// distinct from status 1, which stands for a failure or for findings.
int usage() {
  std::fputs(
      "usage: xbtool dump FILE.DBF [FILE.NTX]\n"
      "       xbtool check FILE.DBF [FILE.NTX ...]\n"
      "       xbtool load SCHEMA DATA.tsv OUT.DBF\n"
      "       xbtool index FILE.DBF FILE.NTX EXPRESSION\n"
      "       xbtool reindex FILE.DBF FILE.NTX ...\n"
      "       xbtool pack FILE.DBF FILE.NTX ...\n",
      stderr);
  return 2;
}

// Prints the error's number and reason and returns 1, so a command reports and exits in one
// statement.
int failed(const Status& s) {
  std::fprintf(stderr, "xbtool: error %d: %s\n", s.number(), s.reason().c_str());
  return 1;
}

// The slash is kept so that a file name can be appended directly: "out/T.DBF" gives "out/", and a
// bare "T.DBF" gives an empty string.
std::string directory_of(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

Status open_table(const std::string& path, Sharing sharing, std::unique_ptr<Table>* t) {
  return Table::open(path, TableOptions{sharing, nullptr}, t);
}

// Field bytes as they are, but for the four that would make a line
// ambiguous: tab, line feed, carriage return and the backslash itself.
void append_escaped(std::string& line, const uint8_t* bytes, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    switch (bytes[i]) {
      case '\t': line += "\\t"; break;
      case '\n': line += "\\n"; break;
      case '\r': line += "\\r"; break;
      case '\\': line += "\\\\"; break;
      default: line += char(bytes[i]);
    }
  }
}

// Writes the record number, the raw deletion flag and the fields, separated by tabs. The caller
// lends `line` so that its storage is reused from record to record.
void print_record(const Table& t, uint32_t r, const uint8_t* rec, std::string& line) {
  line = std::to_string(r);
  line += '\t';
  line += char(rec[0]);
  for (const Field& f : t.fields()) {
    line += '\t';
    // Only the padding at the end goes, spaces and zero bytes alike: "AB   " in a width of 5
    // prints as "AB". Leading spaces are data here and stay, and a blank field prints as nothing
    // between its tabs.
    size_t n = f.width;
    while (n > 0 && (rec[f.offset + n - 1] == ' ' || rec[f.offset + n - 1] == 0)) --n;
    append_escaped(line, rec + f.offset, n);
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stdout);
}

int dump(int argc, char** argv) {
  if (argc < 3 || argc > 4) return usage();
  std::unique_ptr<Table> t;
  Status s = open_table(argv[2], Sharing::kShared, &t);
  // Stays -1 when no index is named, and select_index() then leaves the records in physical order.
  int number = -1;
  if (s.ok() && argc == 4) s = t->open_index(argv[3], &number);
  if (s.ok()) s = t->select_index(number);
  bool found = false;
  if (s.ok()) s = t->first(&found);
  std::string line;
  while (s.ok() && found) {
    print_record(*t, t->record_number(), t->record(), line);
    SkipResult r;
    // The status is kept apart from the result: the loop ends on a failure or when the skip no
    // longer moves, and the return below tells the two apart. Records already printed stay
    // printed.
    s = t->skip(1, &r);
    found = r == SkipResult::kMoved;
  }
  return s.ok() ? 0 : failed(s);
}

int check(int argc, char** argv) {
  if (argc < 3) return usage();
  std::vector<std::string> findings;
  check_data_file(posix_file_system(), argv[2], &findings);
  // Each index is checked against the same data file, and its findings join the one list, so the
  // output follows the order of the arguments.
  for (int i = 3; i < argc; ++i) check_index(posix_file_system(), argv[2], argv[i], &findings);
  for (const std::string& f : findings) std::printf("%s\n", f.c_str());
  if (findings.empty()) std::printf("clean\n");
  return findings.empty() ? 0 : 1;
}

// Schema: "field NAME TYPE WIDTH [DECIMALS]" and "index FILE EXPRESSION"
// lines; '#' starts a comment. Index files are named relative to the data file.
struct Schema {
  // In the order of the schema's lines, which is also the order of the columns in each row.
  std::vector<FieldSpec> fields;
  // File name first, key expression second.
  std::vector<std::pair<std::string, std::string>> indexes;
};

Status read_schema(const std::string& path, Schema* schema) {
  std::ifstream in(path);
  if (!in) return Status(kOpenFile, "cannot read schema " + path);
  std::string line;
  int no = 0;
  while (std::getline(in, line)) {
    // Counted before blank and comment lines are skipped, so a message gives the line's true place
    // in the file.
    ++no;
    if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string kind;
    if (!(words >> kind)) continue;
    if (kind == "field") {
      FieldSpec f;
      std::string type;
      if (!(words >> f.name >> type >> f.width) || type.size() != 1)
        return Status(kBadFieldList, path + ":" + std::to_string(no) + ": expected field NAME TYPE WIDTH [DECIMALS]");
      f.type = type[0];
      if (!(words >> f.decimals)) f.decimals = 0;
      schema->fields.push_back(f);
    } else if (kind == "index") {
      std::string file, expression;
      if (!(words >> file >> expression))
        return Status(kBadExpression, path + ":" + std::to_string(no) + ": expected index FILE EXPRESSION");
      schema->indexes.emplace_back(file, expression);
    } else {
      return Status(kBadFieldList, path + ":" + std::to_string(no) + ": unknown line '" + kind + "'");
    }
  }
  return Status();
}

// Lays one tab-separated row out as a record.
Status encode_row(const std::vector<Field>& fields, const std::string& row, int no, uint8_t* rec, size_t length) {
  // Spaces fill the whole record first: byte 0 becomes the flag of a record that is not deleted,
  // and each field is already padded for a shorter value.
  std::memset(rec, ' ', length);
  size_t at = 0;
  for (const Field& f : fields) {
    size_t tab = row.find('\t', at);
    std::string value = at > row.size() ? std::string() : row.substr(at, tab == std::string::npos ? std::string::npos : tab - at);
    // One past the end marks the row as used up, since a position equal to the size still means an
    // empty last column. With three fields, the row "a<tab>b" has size 3: "b" is taken at 2, `at`
    // becomes 4, and the third field stays blank.
    at = tab == std::string::npos ? row.size() + 1 : tab + 1;
    auto bad = [&](const std::string& why) {
      return Status(kBadArgument, "row " + std::to_string(no) + ", field " + f.name + ": " + why);
    };
    // Measured on the text as given, before a number is formatted: "1.500" is refused for a width
    // of 3 although 1.5 would fit.
    if (value.size() > f.width) return bad("longer than " + std::to_string(f.width));
    // An empty number skips the parsing and stays blank instead of becoming zero.
    if (f.type == 'N' && !value.empty()) {
      char* end = nullptr;
      double v = std::strtod(value.c_str(), &end);
      // The whole value must be a number: "12x" stops the parse at the x and is refused.
      if (end == value.c_str() || *end != 0) return bad("not a number");
      if (!format_number(v, f.width, f.decimals, reinterpret_cast<char*>(rec + f.offset)))
        return bad("does not fit its width");
    } else {
      std::memcpy(rec + f.offset, value.data(), value.size());
    }
  }
  return Status();
}

int load(int argc, char** argv) {
  if (argc != 5) return usage();
  Schema schema;
  Status s = read_schema(argv[2], &schema);
  if (!s.ok()) return failed(s);
  std::ifstream in(argv[3], std::ios::binary);
  if (!in) return failed(Status(kOpenFile, std::string("cannot read ") + argv[3]));
  std::unique_ptr<Table> t;
  s = Table::create(argv[4], schema.fields, true, TableOptions{Sharing::kExclusive, nullptr}, &t);
  if (!s.ok()) return failed(s);
  const size_t rl = size_t(t->record_length());
  const uint32_t batch = 2048;
  std::vector<uint8_t> records;
  records.reserve(batch * rl);
  std::string row;
  int no = 0;
  uint32_t pending = 0;
  while (std::getline(in, row)) {
    ++no;
    // The file is opened in binary, so a line ending in CR LF still carries its CR, which would
    // otherwise land in the last field.
    if (!row.empty() && row.back() == '\r') row.pop_back();
    // Keeps the buffer exactly as long as the rows it holds, so at a full batch the whole vector
    // can be passed on: 2048 records, no stale tail.
    records.resize((pending + 1) * rl);
    s = encode_row(t->fields(), row, no, records.data() + pending * rl, rl);
    if (!s.ok()) return failed(s);
    if (++pending == batch) {
      s = t->append_records(records, pending);
      if (!s.ok()) return failed(s);
      pending = 0;
    }
  }
  // The last, partial batch: 5000 rows make two full batches and leave 904 here.
  if (pending) s = t->append_records(std::span<const uint8_t>(records.data(), pending * rl), pending);
  if (!s.ok()) return failed(s);
  std::string dir = directory_of(argv[4]);
  // Indexes come after the last row, so each is built once over the complete table.
  for (const auto& [file, expression] : schema.indexes) {
    int number;
    // front() needs a name that is not empty, which holds because read_schema() takes it with >>.
    s = t->create_index(file.front() == '/' ? file : dir + file, expression, false, &number);
    if (!s.ok()) return failed(s);
  }
  s = t->close();
  return s.ok() ? 0 : failed(s);
}

int index(int argc, char** argv) {
  if (argc != 5) return usage();
  std::unique_ptr<Table> t;
  Status s = open_table(argv[2], Sharing::kShared, &t);
  int number;
  // The false asks for an index that is not unique; reindex() passes a stored flag in the same
  // place.
  if (s.ok()) s = t->create_index(argv[3], argv[4], false, &number);
  if (s.ok()) s = t->close();
  return s.ok() ? 0 : failed(s);
}

// The key expression and unique flag stored in an index header, read even
// from an index the kit would not open.
bool read_expression(const std::string& path, std::string* expression, bool* unique) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  uint8_t head[ntx::kPageSize] = {};
  size_t n = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  // A file too short to reach the unique flag is refused, as the bytes after its end would be only
  // the zeros of `head`.
  if (n < size_t(ntx::kUniqueAt + 1)) return false;
  // The expression may fill its area with no closing zero, so its length is bounded by the area's
  // size.
  const char* e = reinterpret_cast<const char*>(head + ntx::kExpressionAt);
  *expression = std::string(e, strnlen(e, ntx::kExpressionSize));
  *unique = head[ntx::kUniqueAt] != 0;
  return !expression->empty();
}

int reindex(int argc, char** argv) {
  if (argc < 4) return usage();
  std::unique_ptr<Table> t;
  Status s = open_table(argv[2], Sharing::kShared, &t);
  if (!s.ok()) return failed(s);
  for (int i = 3; i < argc; ++i) {
    int number;
    // On failure `s` keeps the reason, which is what gets reported if the header yields no
    // expression either.
    s = t->open_index(argv[i], &number);
    if (s.ok()) continue;
    // An index the kit cannot use is made again from its own expression.
    std::string expression;
    bool unique = false;
    if (!read_expression(argv[i], &expression, &unique)) return failed(s);
    size_t arrow = expression.find("->");
    if (arrow != std::string::npos) expression = expression.substr(arrow + 2);
    s = t->create_index(argv[i], expression, unique, &number);
    if (!s.ok()) return failed(s);
  }
  // Runs once, after every named index has been opened or created on the table.
  s = t->reindex();
  if (s.ok()) s = t->close();
  return s.ok() ? 0 : failed(s);
}

int pack(int argc, char** argv) {
  if (argc < 3) return usage();
  std::unique_ptr<Table> t;
  // Exclusive, unlike reindex(), because packing moves records under any other user of the file.
  Status s = open_table(argv[2], Sharing::kExclusive, &t);
  int number;
  // The indexes are opened before the pack so that it can bring them along. The first one that
  // does not open ends the loop, and nothing has been packed by then.
  for (int i = 3; s.ok() && i < argc; ++i) s = t->open_index(argv[i], &number);
  if (s.ok()) s = t->pack();
  if (s.ok()) s = t->close();
  return s.ok() ? 0 : failed(s);
}

}  // namespace

// Commands get the full argument list, so their operands start at argv[2] and their argc limits
// are two above the operand count.
int main(int argc, char** argv) {
  if (argc < 2) return usage();
  std::string command = argv[1];
  if (command == "dump") return dump(argc, argv);
  if (command == "check") return check(argc, argv);
  if (command == "load") return load(argc, argv);
  if (command == "index") return index(argc, argv);
  if (command == "reindex") return reindex(argc, argv);
  if (command == "pack") return pack(argc, argv);
  return usage();
}
