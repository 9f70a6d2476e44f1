// xbtool load: a table and its indexes from a schema and tab-separated
// rows, made beside their names and put in place only when all is done.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/devices/progress_bar.h"
#include "xbase/index/key_expression.h"
#include "xbase/table/table.h"
#include "xbase/xbtool/xbtool_commands.h"
#include "xbase/xbtool/xbtool_rows.h"

namespace xbase::xbtool {
namespace {

// Schema: "field NAME TYPE WIDTH [DECIMALS]" and "index FILE EXPRESSION"
// lines; '#' starts a comment. Index files are named relative to the data file.
struct Schema {
  std::vector<FieldSpec> fields;
  std::vector<std::pair<std::string, std::string>> indexes;
};

// The schema, or the reason it cannot be used ("line 3: ...").
std::string read_schema(const std::string& path, Schema* schema) {
  std::ifstream in(path);
  if (!in) return std::strerror(errno);
  std::string line;
  int no = 0;
  while (std::getline(in, line)) {
    const std::string at = "line " + std::to_string(++no) + ": ";
    if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string kind, more;
    if (!(words >> kind)) continue;
    if (kind == "field") {
      FieldSpec f;
      std::string type;
      if (!(words >> f.name >> type >> f.width) || type.size() != 1) return at + "expected field NAME TYPE WIDTH [DECIMALS]";
      f.type = type[0];
      if (!(words >> f.decimals)) f.decimals = 0;
      schema->fields.push_back(f);
    } else if (kind == "index") {
      std::string file, expression;
      if (!(words >> file >> expression)) return at + "expected index FILE EXPRESSION";
      schema->indexes.emplace_back(file, expression);
    } else {
      return at + "unknown line '" + kind + "'";
    }
  }
  if (in.bad()) return std::strerror(errno);
  return std::string();
}

bool is_regular_file(const std::string& path) {
  struct stat about {};
  return ::stat(path.c_str(), &about) == 0 && S_ISREG(about.st_mode);
}

// The lines of the file, for the progress bar's "of all": read once more
// only where that reads the same again (a regular file, not a pipe).
uint64_t count_lines(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return 0;
  uint64_t lines = 0, bytes = 0;
  char buf[1 << 16];
  size_t n = 0, last = '\n';
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    for (const char* p = buf; (p = static_cast<const char*>(std::memchr(p, '\n', size_t(buf + n - p)))); ++p) ++lines;
    bytes += n;
    last = size_t(uint8_t(buf[n - 1]));
  }
  std::fclose(f);
  return lines + (bytes > 0 && last != '\n');
}

// The rows of `in` appended to `t` in batches, told on `bar` as the pass
// `rows`: line `no` of `all`. *unreadable tells a failure to read the rows
// from one of the table's.
Status append_rows(std::istream& in, Table& t, platform::ProgressBar& bar, const platform::ProgressPass& rows,
                   uint64_t all, bool* unreadable) {
  const size_t rl = size_t(t.record_length());
  const uint32_t batch = 2048;
  std::vector<uint8_t> records;
  records.reserve(batch * rl);
  std::string row;
  int no = 0;
  uint32_t pending = 0;
  Status s;
  bar.update(rows, 0, all);
  while (s.ok() && std::getline(in, row)) {
    ++no;
    if (!row.empty() && row.back() == '\r') row.pop_back();
    if (is_blank_row(row)) continue;
    records.resize((pending + 1) * rl);
    s = encode_row(t.fields(), row, no, records.data() + pending * rl, rl);
    if (s.ok() && ++pending == batch) {
      s = t.append_records(records, pending);
      pending = 0;
      bar.update(rows, uint64_t(no), all);
    }
  }
  *unreadable = s.ok() && in.bad();
  if (*unreadable) s = Status(kReadFile, std::strerror(errno));
  if (s.ok() && pending) s = t.append_records(std::span<const uint8_t>(records.data(), pending * rl), pending);
  if (s.ok()) bar.update(rows, uint64_t(no), all);
  return s;
}

}  // namespace

int load(const std::vector<std::string>& files, const platform::ProgressOutput& progress) {
  const std::string &schema_path = files[0], &rows_path = files[1], &out = files[2];
  Schema schema;
  if (std::string why = read_schema(schema_path, &schema); !why.empty())
    return Messages(posix_file_system(), "load", files).failed(schema_path, why);
  // The indexes lie beside the table: through a link, beside the file it
  // leads to, which the load replaces.
  const std::string dir = directory_of(posix_file_system().link_end(out));
  std::vector<std::string> named = files, index_paths;
  for (const auto& index : schema.indexes) {
    index_paths.push_back(index.first.front() == '/' ? index.first : dir + index.first);
    named.push_back(index_paths.back());
  }
  std::ifstream in(rows_path, std::ios::binary);
  const int open_error = errno;
  const Messages messages(posix_file_system(), "load", named);
  if (!in) return messages.failed(rows_path, std::strerror(open_error));
  if (posix_file_system().standing(rows_path).kind == platform::FileKind::kDirectory)
    return messages.failed(rows_path, "it is a folder, not a file of rows");
  // Made beside the old files, which stay as they are until every row and
  // every index is done (a failure on the way removes the new files).
  std::unique_ptr<Table> t;
  Status s = Table::create_aside(out, schema.fields, true, TableOptions{Sharing::kExclusive, nullptr}, &t);
  if (!s.ok()) return messages.failed(s.number() == kBadFieldList ? schema_path : out, s);
  for (const auto& [file, expression] : schema.indexes) {   // a bad index line before any row
    KeyExpression parsed;
    s = KeyExpression::parse(expression, t->fields(), &parsed);
    if (!s.ok()) return messages.failed(schema_path, "index " + file + ": " + s.reason());
  }
  // The rows are the first of the load's files, the indexes follow. Rows
  // that cannot be counted beforehand (from a pipe) show no progress.
  const int all_files = 1 + int(index_paths.size());
  bool unreadable = false;
  {
    const bool counted = progress.terminal && is_regular_file(rows_path);
    platform::ProgressBar bar("load", progress, counted);
    s = append_rows(in, *t, bar, {rows_path, "rows", 1, all_files}, counted ? count_lines(rows_path) : 0,
                    &unreadable);
  }
  if (!s.ok()) return messages.failed(s.number() == kBadArgument || unreadable ? rows_path : out, s);
  size_t k = 0;
  {
    platform::ProgressBar bar("load", progress);
    for (; s.ok() && k < index_paths.size(); ++k) {
      t->set_progress(shown_on(bar, 2 + int(k), all_files));
      int number;
      s = t->create_index(index_paths[k], schema.indexes[k].second, false, &number);
    }
    t->set_progress({});
  }
  if (!s.ok()) return messages.failed(index_paths[k - 1], s);
  s = t->install();
  return s.ok() ? 0 : messages.failed(out, s);
}

}  // namespace xbase::xbtool
