// xbtool load: a table and its indexes from a schema and tab-separated
// rows, made beside their names and put in place only when all is done.
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/devices/progress_bar.h"
#include "platform/files/whole_file.h"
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
  const platform::Result<std::string> text = platform::read_whole_file(path);
  if (!text.ok()) return text.error().reason;
  std::istringstream in(text.value());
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
  return std::string();
}

// The lines of a file read where it stands, so that a pipe serves as well
// as a file: each line without its line feed, as std::getline gives them.
class LineReader {
 public:
  explicit LineReader(File& file) : file_(file) {}
  // The next line into *line; false at the end and on a failure (failure()).
  bool next(std::string* line) {
    line->clear();
    for (;;) {
      if (at_ == end_) {
        if (ended_) return !line->empty();
        size_t got = 0;
        failure_ = file_.read(std::span<uint8_t>(reinterpret_cast<uint8_t*>(buffer_.data()), buffer_.size()), &got);
        if (!failure_.ok()) return false;
        at_ = 0;
        end_ = got;
        ended_ = got < buffer_.size();   // a read comes back short only at the end
        continue;
      }
      const char* start = buffer_.data() + at_;
      const void* feed = std::memchr(start, '\n', end_ - at_);
      const size_t n = feed != nullptr ? size_t(static_cast<const char*>(feed) - start) : end_ - at_;
      line->append(start, n);
      at_ += n;
      if (feed != nullptr) {
        ++at_;
        return true;
      }
    }
  }
  const platform::Status& failure() const { return failure_; }

 private:
  File& file_;
  std::vector<char> buffer_ = std::vector<char>(size_t(1) << 16);
  size_t at_ = 0, end_ = 0;
  bool ended_ = false;
  platform::Status failure_;
};

// The lines of a plain file, for the progress bar's "of all" (a pipe reads
// only once: it is not counted).
uint64_t count_lines(File& file) {
  uint64_t lines = 0, bytes = 0;
  std::vector<char> buf(size_t(1) << 16);
  char last = '\n';
  for (size_t n = 0;; bytes += n) {
    const std::span<uint8_t> into(reinterpret_cast<uint8_t*>(buf.data()), buf.size());
    if (!file.read_at(bytes, into, &n).ok() || n == 0) break;
    for (const char* p = buf.data(); (p = static_cast<const char*>(std::memchr(p, '\n', size_t(buf.data() + n - p)))); ++p)
      ++lines;
    last = buf[n - 1];
  }
  return lines + (bytes > 0 && last != '\n');
}

// The rows read by `in` appended to `t` in batches, told on `bar` as the
// pass `rows`: line `no` of `all`. *unreadable tells a failure to read the
// rows from one of the table's.
Status append_rows(LineReader& in, Table& t, platform::ProgressBar& bar, const platform::ProgressPass& rows,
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
  while (s.ok() && in.next(&row)) {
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
  if (s.ok()) {
    s = file_status(kReadFile, in.failure());
    *unreadable = !s.ok();
  }
  if (s.ok() && pending) s = t.append_records(std::span<const uint8_t>(records.data(), pending * rl), pending);
  if (s.ok()) bar.update(rows, uint64_t(no), all);
  return s;
}

}  // namespace

int load(const std::vector<std::string>& files, const platform::ProgressOutput& progress) {
  const std::string &schema_path = files[0], &rows_path = files[1], &out = files[2];
  Schema schema;
  if (std::string why = read_schema(schema_path, &schema); !why.empty())
    return Messages(platform::file_system(), "load", files).failed(schema_path, why);
  // The indexes lie beside the table: through a link, beside the file it
  // leads to, which the load replaces.
  const std::string dir = directory_of(platform::file_system().link_end(out));
  std::vector<std::string> named = files, index_paths;
  for (const auto& index : schema.indexes) {
    index_paths.push_back(index.first.front() == '/' ? index.first : dir + index.first);
    named.push_back(index_paths.back());
  }
  const Messages messages(platform::file_system(), "load", named);
  if (platform::file_system().standing(rows_path).kind == platform::FileKind::kDirectory)
    return messages.failed(rows_path, "it is a folder, not a file of rows");
  // Rows may come from a pipe: not through open_file(), which takes plain files only.
  std::unique_ptr<File> rows;
  if (const platform::Status opened = platform::file_system().open(rows_path, OpenMode::kReadOnly, &rows); !opened.ok())
    return messages.failed(rows_path, opened.error().reason);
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
    const bool counted = progress.terminal && rows->regular();
    platform::ProgressBar bar("load", progress, counted);
    LineReader lines(*rows);
    s = append_rows(lines, *t, bar, {rows_path, "rows", 1, all_files}, counted ? count_lines(*rows) : 0,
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
