// xbtool load: a table and its indexes from a schema and tab-separated
// rows, made beside their names and put in place only when all is done.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "xbase/key_expression.h"
#include "xbase/table.h"
#include "xbase/xbtool_commands.h"

namespace xbase::xbtool {
namespace {

// Schema: "field NAME TYPE WIDTH [DECIMALS]" and "index FILE EXPRESSION"
// lines; '#' starts a comment. Index files are named relative to the data file.
struct Schema {
  std::vector<FieldSpec> fields;
  std::vector<std::pair<std::string, std::string>> indexes;
};

Status read_schema(const std::string& path, Schema* schema) {
  std::ifstream in(path);
  if (!in) return Status(kOpenFile, "cannot read schema " + path);
  std::string line;
  int no = 0;
  while (std::getline(in, line)) {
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
  std::memset(rec, ' ', length);
  size_t at = 0;
  for (const Field& f : fields) {
    size_t tab = row.find('\t', at);
    std::string value = at > row.size() ? std::string() : row.substr(at, tab == std::string::npos ? std::string::npos : tab - at);
    at = tab == std::string::npos ? row.size() + 1 : tab + 1;
    auto bad = [&](const std::string& why) {
      return Status(kBadArgument, "row " + std::to_string(no) + ", field " + f.name + ": " + why);
    };
    if (value.size() > f.width) return bad("longer than " + std::to_string(f.width));
    if (f.type == 'N' && !value.empty()) {
      char* end = nullptr;
      double v = std::strtod(value.c_str(), &end);
      if (end == value.c_str() || *end != 0) return bad("not a number");
      if (!format_number(v, f.width, f.decimals, reinterpret_cast<char*>(rec + f.offset)))
        return bad("does not fit its width");
    } else {
      std::memcpy(rec + f.offset, value.data(), value.size());
    }
  }
  return Status();
}

// The rows of `in` appended to `t` in batches.
Status append_rows(std::istream& in, Table& t) {
  const size_t rl = size_t(t.record_length());
  const uint32_t batch = 2048;
  std::vector<uint8_t> records;
  records.reserve(batch * rl);
  std::string row;
  int no = 0;
  uint32_t pending = 0;
  Status s;
  while (s.ok() && std::getline(in, row)) {
    ++no;
    if (!row.empty() && row.back() == '\r') row.pop_back();
    records.resize((pending + 1) * rl);
    s = encode_row(t.fields(), row, no, records.data() + pending * rl, rl);
    if (s.ok() && ++pending == batch) {
      s = t.append_records(records, pending);
      pending = 0;
    }
  }
  if (s.ok() && pending) s = t.append_records(std::span<const uint8_t>(records.data(), pending * rl), pending);
  return s;
}

}  // namespace

int load(int argc, char** argv) {
  if (argc != 5) return usage();
  Schema schema;
  Status s = read_schema(argv[2], &schema);
  if (!s.ok()) return failed(s);
  std::ifstream in(argv[3], std::ios::binary);
  if (!in) return failed(Status(kOpenFile, std::string("cannot read ") + argv[3]));
  // Made beside the old files, which stay as they are until every row and
  // every index is done (a failure on the way removes the new files).
  std::unique_ptr<Table> t;
  s = Table::create_aside(argv[4], schema.fields, true, TableOptions{Sharing::kExclusive, nullptr}, &t);
  if (!s.ok()) return failed(s);
  for (const auto& [file, expression] : schema.indexes) {   // a bad index line before any row
    KeyExpression parsed;
    s = KeyExpression::parse(expression, t->fields(), &parsed);
    if (!s.ok()) return failed(Status(s.number(), "index " + file + ": " + s.reason()));
  }
  s = append_rows(in, *t);
  if (!s.ok()) return failed(s);
  const std::string dir = directory_of(argv[4]);
  for (const auto& [file, expression] : schema.indexes) {
    int number;
    s = t->create_index(file.front() == '/' ? file : dir + file, expression, false, &number);
    if (!s.ok()) return failed(s);
  }
  s = t->install();
  return s.ok() ? 0 : failed(s);
}

}  // namespace xbase::xbtool
