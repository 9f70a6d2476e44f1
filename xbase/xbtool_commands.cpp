// xbtool's commands but load (xbtool_load.cpp). Thin: every file format
// detail lives in the kit.
#include "xbase/xbtool_commands.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/directory_entries.h"
#include "xbase/check.h"
#include "xbase/key_expression.h"
#include "xbase/ntx_format.h"
#include "xbase/table.h"

namespace xbase::xbtool {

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

int failed(const Status& s) {
  std::fprintf(stderr, "xbtool: error %d: %s\n", s.number(), s.reason().c_str());
  return 1;
}

// The slash stays on, so that folder + name is a path again: "db/a.dbf" gives "db/", "/a.dbf"
// gives "/", and "a.dbf" gives "".
std::string directory_of(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

namespace {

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

// `line` is the caller's buffer, overwritten for each record so that its storage can be reused
// through a long dump. The output is the record number, the record's first byte (the deletion mark
// in a DBF) and the fields, separated by tabs.
void print_record(const Table& t, uint32_t r, const uint8_t* rec, std::string& line) {
  line = std::to_string(r);
  line += '\t';
  line += char(rec[0]);
  for (const Field& f : t.fields()) {
    line += '\t';
    // Trailing blanks and zero bytes are padding and are cut, so a field of nothing else prints as
    // empty; leading blanks, as before a right-aligned number, stay.
    size_t n = f.width;
    while (n > 0 && (rec[f.offset + n - 1] == ' ' || rec[f.offset + n - 1] == 0)) --n;
    append_escaped(line, rec + f.offset, n);
  }
  line += '\n';
  // Written by length, since a zero byte inside a field would end the line early with fputs.
  std::fwrite(line.data(), 1, line.size(), stdout);
}

int dump(int argc, char** argv) {
  if (argc < 3 || argc > 4) return usage();
  std::unique_ptr<Table> t;
  Status s = open_table(argv[2], Sharing::kShared, &t);
  // Stays -1 when no index is named, and select_index then gets -1 for physical order; otherwise
  // open_index puts the index's number here.
  int number = -1;
  if (s.ok() && argc == 4) s = t->open_index(argv[3], &number);
  if (s.ok()) s = t->select_index(number);
  bool found = false;
  if (s.ok()) s = t->first(&found);
  std::string line;
  while (s.ok() && found) {
    print_record(*t, t->record_number(), t->record(), line);
    SkipResult r;
    s = t->skip(1, &r);
    found = r == SkipResult::kMoved;
  }
  // Records are printed as they are read, so a failure midway leaves the earlier ones on standard
  // output and still gives status 1.
  return s.ok() ? 0 : failed(s);
}

int check(int argc, char** argv) {
  if (argc < 3) return usage();
  std::vector<std::string> findings;
  check_data_file(posix_file_system(), argv[2], &findings);
  for (int i = 3; i < argc; ++i) check_index(posix_file_system(), argv[2], argv[i], &findings);
  for (const std::string& f : findings) std::printf("%s\n", f.c_str());
  if (findings.empty()) std::printf("clean\n");
  return findings.empty() ? 0 : 1;
}

int index(int argc, char** argv) {
  if (argc != 5) return usage();
  std::unique_ptr<Table> t;
  Status s = open_table(argv[2], Sharing::kShared, &t);
  int number;
  // The false is the unique flag: an index made by this command is not unique, while reindex
  // passes on the flag it finds in the old header.
  if (s.ok()) s = t->create_index(argv[3], argv[4], false, &number);
  // A failure of close counts as a failure of the command, so success is reported only after it.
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
  // A file shorter than a page is accepted as long as it reaches the unique flag; the bytes not
  // read are zero from the initializer.
  if (n < size_t(ntx::kUniqueAt + 1)) return false;
  // strnlen stops at the end of the expression's area, so an expression that fills it without a
  // terminator does not run on into the bytes behind.
  const char* e = reinterpret_cast<const char*>(head + ntx::kExpressionAt);
  *expression = std::string(e, strnlen(e, ntx::kExpressionSize));
  *unique = head[ntx::kUniqueAt] != 0;
  return !expression->empty();
}

// Each named index is opened, or made again if it won't open, before the one reindex call after
// the loop. The first index that can be neither opened nor made ends the command before that call.
int reindex(int argc, char** argv) {
  if (argc < 4) return usage();
  std::unique_ptr<Table> t;
  Status s = open_table(argv[2], Sharing::kShared, &t);
  if (!s.ok()) return failed(s);
  for (int i = 3; i < argc; ++i) {
    int number;
    s = t->open_index(argv[i], &number);
    if (s.ok()) continue;
    // An index the kit cannot use is made again from its own expression.
    std::string expression;
    bool unique = false;
    // `s` still holds the error of open_index here, which is what gets reported, as
    // read_expression gives no reason of its own.
    if (!read_expression(argv[i], &expression, &unique)) return failed(s);
    size_t arrow = expression.find("->");
    if (arrow != std::string::npos) expression = expression.substr(arrow + 2);
    s = t->create_index(argv[i], expression, unique, &number);
    if (!s.ok()) return failed(s);
  }
  s = t->reindex();
  if (s.ok()) s = t->close();
  return s.ok() ? 0 : failed(s);
}

// The sizes are compared first because strncasecmp looks at no more than a.size() characters and
// would take a longer b with the same beginning as equal.
bool same_name_ignoring_case(const std::string& a, const std::string& b) {
  return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// The index files of the data file's folder that were not named, whose key
// fits the table's fields: a pack moved the records they name.
std::vector<std::string> other_indexes(const std::string& data_path, const std::vector<Field>& fields, int argc,
                                       char** argv) {
  std::vector<std::string> out;
  const std::string dir = directory_of(data_path);
  // An empty folder part is read as ".", but the paths below are built from `dir` itself, so they
  // come out as "x.ntx" and not "./x.ntx". A folder that can't be read gives an empty list, and
  // pack then prints no note.
  auto entries = platform::read_directory_entries(dir.empty() ? "." : dir);
  if (!entries.ok()) return out;
  for (const platform::DirectoryEntry& e : entries.value()) {
    // The size test has to come before substr, as size() - 4 would wrap around for a shorter name.
    if (e.directory || e.name.size() < 4 || !same_name_ignoring_case(e.name.substr(e.name.size() - 4), ".ntx")) continue;
    const std::string path = dir + e.name;
    bool named = false;
    // The folder comparison comes first, so the pointer is moved only by a length argv[i] is known
    // to have: with dir "db/", "db/x.ntx" moved by 3 is "x.ntx", compared as text with the entry's
    // name.
    for (int i = 3; i < argc; ++i) named |= directory_of(argv[i]) == dir && argv[i] + dir.size() == e.name;
    std::string expression;
    bool unique;
    KeyExpression parsed;
    if (!named && read_expression(path, &expression, &unique) && KeyExpression::parse(expression, fields, &parsed).ok())
      out.push_back(path);
  }
  return out;
}

// The table is opened for exclusive use and the named indexes are opened before the pack. With
// none named the loop does nothing and the table is packed without them.
int pack(int argc, char** argv) {
  if (argc < 3) return usage();
  std::unique_ptr<Table> t;
  Status s = open_table(argv[2], Sharing::kExclusive, &t);
  int number;
  for (int i = 3; s.ok() && i < argc; ++i) s = t->open_index(argv[i], &number);
  if (s.ok()) s = t->pack();
  std::vector<std::string> others;
  // Taken before close, while t->fields() can still be asked for; the note itself waits until
  // close has succeeded.
  if (s.ok()) others = other_indexes(argv[2], t->fields(), argc, argv);
  if (s.ok()) s = t->close();
  if (!s.ok()) return failed(s);
  if (others.empty()) return 0;
  std::string list;
  // Each path brings its own leading blank, so the list can follow "records:" and also end the
  // suggested reindex command.
  for (const std::string& o : others) list += " " + o;
  std::fprintf(stderr,
               "xbtool: note: these index files of the folder were not packed with the table and may name moved "
               "records:%s\nxbtool: rebuild them with: xbtool reindex %s%s\n",
               list.c_str(), argv[2], list.c_str());
  return 0;
}

}  // namespace

// The commands get argv whole, which is why their own arguments start at argv[2] and their argc
// limits count the program and command names.
int run(int argc, char** argv) {
  if (argc < 2) return usage();
  const std::string command = argv[1];
  if (command == "dump") return dump(argc, argv);
  if (command == "check") return check(argc, argv);
  if (command == "load") return load(argc, argv);
  if (command == "index") return index(argc, argv);
  if (command == "reindex") return reindex(argc, argv);
  if (command == "pack") return pack(argc, argv);
  return usage();
}

}  // namespace xbase::xbtool
