// xbtool's commands but load (xbtool_load.cpp). Thin: every file format
// detail lives in the kit.
#include "xbase/xbtool/xbtool_commands.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/dos/directory_entries.h"
#include "platform/core/program_arguments.h"
#include "platform/core/standard_output.h"
#include "platform/devices/progress_bar.h"
#include "xbase/check/check.h"
#include "xbase/index/index_header.h"
#include "xbase/index/key_expression.h"
#include "xbase/index/ntx_format.h"
#include "xbase/table/table.h"

namespace xbase::xbtool {

std::string directory_of(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

namespace {

using Operands = std::vector<std::string>;

constexpr char kUsage[] =
    "Usage: xbtool COMMAND FILE...\n"
    "Looks at, checks and builds dBASE data files and their index files.\n"
    "\n"
    "  xbtool dump FILE.DBF [FILE.NTX]          records, one a line, in physical or index order\n"
    "  xbtool check FILE.DBF [FILE.NTX ...]     every structural invariant; exit status 1 on a finding\n"
    "  xbtool load SCHEMA DATA.tsv OUT.DBF      a table from tab-separated rows, then the schema's indexes\n"
    "  xbtool index FILE.DBF FILE.NTX EXPRESSION  a new index of the table\n"
    "  xbtool reindex FILE.DBF FILE.NTX ...     the indexes built again from the records\n"
    "  xbtool pack FILE.DBF [FILE.NTX ...]      the deleted records removed, the indexes rebuilt\n"
    "\n"
    "  --help     this text\n"
    "  --version  the suite's version\n"
    "\n"
    "Load, index, reindex, pack and check show their progress on standard error\n"
    "when it is a terminal. Exit status: 0 done, 1 failed or (check) findings,\n"
    "2 a wrong command line.\n";

// Each command's operands: how many, and how they are told when wrong.
struct Command {
  const char* name;
  int (*work)(const Operands&, const platform::ProgressOutput&);
  size_t fewest, most;
  const char* operands;
};

Status open_table(const std::string& path, Sharing sharing, std::unique_ptr<Table>* t,
                  Access access = Access::kReadWrite) {
  return Table::open(path, TableOptions{sharing, nullptr, nullptr, access}, t);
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

void print_record(const Table& t, uint32_t r, const uint8_t* rec, std::string& line) {
  line = std::to_string(r);
  line += '\t';
  line += char(rec[0]);
  for (const Field& f : t.fields()) {
    line += '\t';
    size_t n = f.width;
    while (n > 0 && (rec[f.offset + n - 1] == ' ' || rec[f.offset + n - 1] == 0)) --n;
    append_escaped(line, rec + f.offset, n);
  }
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stdout);
}

// Every record it can read is printed before a failure is told; a data
// file that reads to its end but is damaged (cut short, a record count that
// does not match, a bad deletion flag), or an index that does not agree with
// it, is told too, with how to mend it. A dump only reads: it changes no
// file of the table, damaged or not.
int dump(const Operands& files, const platform::ProgressOutput&) {
  const Messages messages(platform::file_system(), "dump", files);
  // Checked as it is, before the table's opening and closing set its
  // record count right.
  std::vector<std::string> findings;
  check_data_file(platform::file_system(), files[0], &findings);
  std::unique_ptr<Table> t;
  Status s = open_table(files[0], Sharing::kShared, &t, Access::kReadOnly);
  if (!s.ok()) return messages.failed(files[0], s);
  int number = -1;
  if (files.size() == 2) s = t->open_index(files[1], &number);
  if (!s.ok()) return messages.failed(files[1], s);
  bool index_damaged = false;
  for (const std::string& d : t->damage()) index_damaged |= files.size() == 2 && d.find(".NTX") != std::string::npos;
  s = t->select_index(number);
  bool found = false;
  if (s.ok()) s = t->first(&found);
  std::string line;
  while (s.ok() && found) {
    print_record(*t, t->record_number(), t->record(), line);
    SkipResult r;
    s = t->skip(1, &r);
    found = r == SkipResult::kMoved;
  }
  // The records are out before anything is told about them; a write that
  // failed is told now, with its reason.
  if (!platform::output_arrived("xbtool", stdout)) return 1;
  if (!s.ok()) return messages.failed(files.back(), s);
  for (const std::string& f : findings) messages.note(files[0], f);
  if (index_damaged) messages.note(files[1], "it does not agree with " + files[0]);
  // What a writer mends at its open (the log's changes that the files may
  // lack among it, which the check above told), a reindex mends.
  if (!t->damage().empty()) {
    messages.note(files[0], "mend it with: xbtool reindex " + files[0] +
                                (files.size() == 2 ? " " + files[1] + " and" : " and") + " every index file of the table");
  }
  return findings.empty() && t->damage().empty() ? 0 : 1;
}

// The file a finding of the check is about: the one its text begins with
// (the data file when none does).
const std::string& file_of_finding(const Operands& files, const std::string& finding) {
  const std::string* about = &files[0];
  for (const std::string& file : files) {
    const bool named = finding.compare(0, file.size(), file) == 0 && finding.size() > file.size() &&
                       (finding[file.size()] == ':' || finding[file.size()] == ' ');
    if (named && file.size() > about->size()) about = &file;
  }
  return *about;
}

// The records are read once, in file order, for the data file and every
// index; then each index is walked: the one progress line names the
// records' pass, then each index's. Each finding is told as a failure is,
// about the file it was found in; "clean" on standard output when there is
// none.
int check(const Operands& files, const platform::ProgressOutput& progress) {
  const Messages messages(platform::file_system(), "check", files);
  TableCheck check(platform::file_system(), files[0], Operands(files.begin() + 1, files.end()), true);
  {
    platform::ProgressBar bar("check", progress);
    const int all = int(files.size());
    check.read_records(shown_on(bar, 1, all));
    for (size_t i = 0; i < check.index_count(); ++i) check.walk_index(i, shown_on(bar, 2 + int(i), all));
  }
  std::vector<std::string> findings;
  check.take_findings(&findings);
  for (const std::string& f : findings) messages.note(file_of_finding(files, f), f);
  if (findings.empty()) std::printf("clean\n");
  return findings.empty() ? 0 : 1;
}

int index(const Operands& files, const platform::ProgressOutput& progress) {
  const Messages messages(platform::file_system(), "index", {files[0], files[1]});
  std::unique_ptr<Table> t;
  Status s = open_table(files[0], Sharing::kShared, &t);
  if (!s.ok()) return messages.failed(files[0], s);
  platform::ProgressBar bar("index", progress);
  t->set_progress(shown_on(bar));
  int number;
  s = t->create_index(files[1], files[2], false, &number);
  bar.finish();
  if (s.ok()) s = t->close();
  return s.ok() ? 0 : messages.failed(files[1], s);
}

// The key expression and unique flag stored in an index header, read even
// from an index the kit would not open.
bool read_expression(const std::string& path, std::string* expression, bool* unique) {
  std::unique_ptr<File> file;
  if (!open_file(platform::file_system(), path, OpenMode::kReadOnly, &file).ok()) return false;
  std::array<uint8_t, ntx::kPageSize> page{};
  size_t got = 0;
  if (!file->read_at(0, page, &got).ok() || got < size_t(ntx::kUniqueAt + 1)) return false;
  const IndexHeader header = decode_index_header(page);
  *expression = header.expression;
  *unique = header.unique;
  return !expression->empty();
}

int reindex(const Operands& files, const platform::ProgressOutput& progress) {
  const Messages messages(platform::file_system(), "reindex", files);
  std::unique_ptr<Table> t;
  Status s = open_table(files[0], Sharing::kShared, &t);
  if (!s.ok()) return messages.failed(files[0], s);
  platform::ProgressBar bar("reindex", progress);
  t->set_progress(shown_on(bar));
  for (size_t i = 1; i < files.size(); ++i) {
    int number;
    s = t->open_index(files[i], &number);
    if (s.ok()) continue;
    // An index the kit cannot use is made again from its own expression.
    std::string expression;
    bool unique = false;
    if (!read_expression(files[i], &expression, &unique)) return messages.failed(files[i], s);
    size_t arrow = expression.find("->");
    if (arrow != std::string::npos) expression = expression.substr(arrow + 2);
    s = t->create_index(files[i], expression, unique, &number);
    if (!s.ok()) return messages.failed(files[i], s);
  }
  s = t->reindex();
  bar.finish();
  if (s.ok()) s = t->close();
  return s.ok() ? 0 : messages.failed(files[0], s);
}

bool same_name_ignoring_case(const std::string& a, const std::string& b) {
  return a.size() == b.size() && strncasecmp(a.c_str(), b.c_str(), a.size()) == 0;
}

// The index files of the data file's folder that were not named, whose key
// fits the table's fields: a pack moved the records they name.
std::vector<std::string> other_indexes(const std::vector<Field>& fields, const Operands& files) {
  std::vector<std::string> out;
  const std::string dir = directory_of(files[0]);
  auto entries = platform::read_directory_entries(dir.empty() ? "." : dir);
  if (!entries.ok()) return out;
  for (const platform::DirectoryEntry& e : entries.value()) {
    if (e.directory || e.name.size() < 4 || !same_name_ignoring_case(e.name.substr(e.name.size() - 4), ".ntx")) continue;
    const std::string path = dir + e.name;
    bool named = false;
    for (size_t i = 1; i < files.size(); ++i) named |= directory_of(files[i]) == dir && files[i].substr(dir.size()) == e.name;
    std::string expression;
    bool unique;
    KeyExpression parsed;
    if (!named && read_expression(path, &expression, &unique) && KeyExpression::parse(expression, fields, &parsed).ok())
      out.push_back(path);
  }
  return out;
}

int pack(const Operands& files, const platform::ProgressOutput& progress) {
  const Messages messages(platform::file_system(), "pack", files);
  std::unique_ptr<Table> t;
  Status s = open_table(files[0], Sharing::kExclusive, &t);
  if (!s.ok()) return messages.failed(files[0], s);
  int number;
  for (size_t i = 1; i < files.size(); ++i) {
    s = t->open_index(files[i], &number);
    if (!s.ok()) return messages.failed(files[i], s);
  }
  platform::ProgressBar bar("pack", progress);
  t->set_progress(shown_on(bar));
  s = t->pack();
  bar.finish();
  std::vector<std::string> others;
  if (s.ok()) others = other_indexes(t->fields(), files);
  if (s.ok()) s = t->close();
  if (!s.ok()) return messages.failed(files[0], s);
  if (others.empty()) return 0;
  std::string list;
  for (const std::string& o : others) list += " " + o;
  messages.note(files[0], "note: these index files of the folder were not packed with the table and may name moved "
                          "records:" + list + "; rebuild them with: xbtool reindex " + files[0] + list);
  return 0;
}

constexpr Command kCommands[] = {
    {"dump", dump, 1, 2, "FILE.DBF [FILE.NTX]"},
    {"check", check, 1, size_t(-1), "FILE.DBF [FILE.NTX ...]"},
    {"load", load, 3, 3, "SCHEMA DATA.tsv OUT.DBF"},
    {"index", index, 3, 3, "FILE.DBF FILE.NTX EXPRESSION"},
    {"reindex", reindex, 2, size_t(-1), "FILE.DBF FILE.NTX ..."},
    {"pack", pack, 1, size_t(-1), "FILE.DBF [FILE.NTX ...]"},
};

}  // namespace

Progress shown_on(platform::ProgressBar& bar, int first, int files) {
  return [&bar, first, files](const ProgressPass& pass, uint64_t done, uint64_t all) {
    bar.update({pass.file, pass.counted, first + pass.number - 1, files > 0 ? files : pass.count}, done, all);
  };
}

int run(int argc, char** argv, const platform::ProgressOutput& progress) {
  const platform::ArgumentRules rules{"xbtool", kUsage, size_t(-1), 1};
  platform::ReadArguments read = platform::read_arguments(argc, argv, rules);
  if (read.exit_status) return *read.exit_status;
  const std::string& name = read.operands[0];
  for (const Command& c : kCommands) {
    if (name != c.name) continue;
    const Operands files(read.operands.begin() + 1, read.operands.end());
    if (files.size() < c.fewest || files.size() > c.most)
      return platform::usage_error("xbtool", name + ": expected " + c.operands);
    return c.work(files, progress);
  }
  return platform::usage_error("xbtool", "unknown command " + printable(name));
}

}  // namespace xbase::xbtool
