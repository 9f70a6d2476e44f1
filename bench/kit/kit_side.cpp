// The kit's side of the benchmark: the recipe table with its six indexes,
// opened shared as the suite's programs open it (or exclusive when asked).
#include <cstdio>
#include <cstring>
#include <memory>

#include "bench/kit/kit_side.h"
#include "bench/kit/report_block.h"
#include "bench/kit/row_checks.h"
#include "data/table/recipe_table.h"
#include "xbase/table/table.h"

namespace bench {
namespace {

constexpr size_t kRecordLength = 1691;


void put_text(uint8_t* at, size_t width, const std::string& s) {
  std::memset(at, ' ', width);
  std::memcpy(at, s.data(), std::min(width, s.size()));
}
void put_number(uint8_t* at, int v) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%3d", v);
  std::memcpy(at, buf, 3);
}

void encode(const Recipe& r, uint8_t* rec) {
  rec[0] = ' ';
  put_number(rec + 1, r.number);
  put_text(rec + 4, 30, r.name);
  put_text(rec + 34, 20, r.catagory);
  for (int k = 0; k < 15; ++k) put_text(rec + 54 + 30 * k, 30, r.items[size_t(k)]);
  for (int k = 0; k < 15; ++k) put_text(rec + 504 + 70 * k, 70, r.hows[size_t(k)]);
  put_text(rec + 1554, 32, r.hint1);
  put_text(rec + 1586, 32, r.hint2);
  put_number(rec + 1618, r.preptime);
  put_text(rec + 1621, 70, r.remarks);
}

int16_t get_number(const uint8_t* at) {
  char text[4] = {char(at[0]), char(at[1]), char(at[2]), 0};
  return int16_t(std::atoi(text));
}

void unpack(const uint8_t* rec, RecipeRow* row) {
  auto text = [&](char* to, size_t width, size_t at) { copy_field(to, width, reinterpret_cast<const char*>(rec + at), width); };
  row->number = get_number(rec + 1);
  text(row->name, 30, 4);
  text(row->catagory, 20, 34);
  for (int k = 0; k < 15; ++k) text(row->items[k], 30, size_t(54 + 30 * k));
  for (int k = 0; k < 15; ++k) text(row->hows[k], 70, size_t(504 + 70 * k));
  text(row->hint1, 32, 1554);
  text(row->hint2, 32, 1586);
  row->preptime = get_number(rec + 1618);
  text(row->remarks, 70, 1621);
}

#define CHECK(expr)                                                   \
  do {                                                                \
    xbase::Status s_ = (expr);                                        \
    if (!s_.ok()) return "kit: " #expr ": " + s_.reason();            \
  } while (0)

struct Files {
  std::string data;
  std::vector<std::string> indexes;
};

xbase::TableOptions options_of(const Workload& w, const KitRun& how) {
  return xbase::TableOptions{w.exclusive ? xbase::Sharing::kExclusive : xbase::Sharing::kShared, how.fs};
}

// Creates the table and its six indexes, then loads the generated rows in
// batches as one bulk load, which builds the indexes at its end; the
// generator's own time is left out.
std::string load(const Workload& w, const KitRun& how, const Files& files, RecipeGenerator& gen, Phase* phase) {
  std::unique_ptr<xbase::Table> t;
  std::remove(files.data.c_str());   // as SQLite's side starts without its old file
  for (const std::string& path : files.indexes) std::remove(path.c_str());
  auto start = Clock::now();
  double generating = 0;
  CHECK(xbase::Table::create(files.data, data::recipe_file_fields(), true, options_of(w, how), &t));
  int number;
  for (int k = 0; k < 6; ++k) CHECK(t->create_index(files.indexes[size_t(k)], data::kRecipeIndexExpressions[k], false, &number));
  CHECK(t->begin_load());
  const uint32_t batch = 2048;
  std::vector<uint8_t> records(batch * kRecordLength);
  Recipe r;
  for (size_t done = 0; done < w.count;) {
    const uint32_t n = uint32_t(std::min<size_t>(batch, w.count - done));
    for (uint32_t k = 0; k < n; ++k) {
      auto g = Clock::now();
      gen.next(&r);
      generating += seconds_since(g);
      encode(r, records.data() + size_t(k) * kRecordLength);
    }
    CHECK(t->load_records(std::span<const uint8_t>(records.data(), size_t(n) * kRecordLength), n));
    done += n;
  }
  CHECK(t->end_load());
  CHECK(t->close());
  phase->seconds = seconds_since(start) - generating;
  return "";
}

// Exact lookup of each name, reading its whole group; the group ends on the
// index key.
std::string exact(const Workload& w, xbase::Table& t, Phase* phase) {
  CHECK(t.select_index(1));
  RecipeRow row;
  RowSum sum;
  QueryTimes times(w.exact_names.size());
  xbase::SeekResult found;
  auto start = Clock::now();
  for (const std::string& name : w.exact_names) {
    auto query = Clock::now();
    CHECK(t.seek(name, &found));
    for (bool more = found == xbase::SeekResult::kEqual; more;) {
      unpack(t.record(), &row);
      sum.add(row);
      CHECK(t.next_in_group(&more));
    }
    times.add(seconds_since(query));
  }
  phase->seconds = seconds_since(start);
  phase->median_query = times.median();
  sum.put_into(phase);
  return "";
}

// The first name at or after each prefix and the next 20.
std::string prefix(const Workload& w, xbase::Table& t, Phase* phase) {
  RecipeRow row;
  RowSum sum;
  QueryTimes times(w.prefixes.size());
  xbase::SeekResult found;
  xbase::SkipResult step;
  auto start = Clock::now();
  for (const std::string& prefix : w.prefixes) {
    auto query = Clock::now();
    CHECK(t.seek(prefix, &found));
    for (int k = 0; k <= 20 && found != xbase::SeekResult::kNone; ++k) {
      if (k > 0) {
        CHECK(t.skip(1, &step));
        if (step != xbase::SkipResult::kMoved) break;
      }
      unpack(t.record(), &row);
      sum.add(row);
    }
    times.add(seconds_since(query));
  }
  phase->seconds = seconds_since(start);
  phase->median_query = times.median();
  sum.put_into(phase);
  return "";
}

// A full scan in category order, each record's 44-line block to a file.
std::string scan(const Workload& w, xbase::Table& t, Phase* phase, uint64_t* bytes) {
  RecipeRow row;
  RowSum sum;
  std::string block;
  ScanFile out;
  CHECK(t.select_index(2));
  const std::string path = w.dir + "/scan-kit.txt";
  auto start = Clock::now();
  std::string error = out.open(path);
  if (!error.empty()) return error;
  bool any;
  xbase::SkipResult step;
  CHECK(t.first(&any));
  while (any) {
    unpack(t.record(), &row);
    sum.add(row);
    format_block(row, &block);
    out.write(block);
    CHECK(t.skip(1, &step));
    any = step == xbase::SkipResult::kMoved;
  }
  error = out.close();
  phase->seconds = seconds_since(start);
  std::remove(path.c_str());
  sum.put_into(phase);
  *bytes = out.bytes();
  return error;
}

// Durable updates of an indexed field, then a deletion of 10% and a pack.
std::string update_and_pack(const Workload& w, xbase::Table& t, Phase* update, Phase* pack,
                            const std::function<void(const char*)>& after) {
  auto start = Clock::now();
  for (const auto& [recno, name] : w.updates) {
    bool exists, not_unique;
    CHECK(t.go(recno, &exists));
    put_text(t.record() + 4, 30, name);
    CHECK(t.write(recno, &not_unique));
  }
  update->seconds = seconds_since(start);
  update->rows = w.updates.size();
  after("update");
  start = Clock::now();
  CHECK(t.remove_records(w.deletes));
  CHECK(t.pack());
  pack->seconds = seconds_since(start);
  uint32_t left;
  CHECK(t.record_count(&left));
  pack->rows = left;
  after("pack");
  return "";
}

}  // namespace

std::string run_kit_phases(const Workload& w, RecipeGenerator& gen, Figures* f, const KitRun& how) {
  auto after = [&](const char* phase) {
    if (how.after_phase) how.after_phase(phase);
  };
  Files files{w.dir + "/RECIPES.DBF", {}};
  for (int k = 1; k <= 6; ++k) files.indexes.push_back(w.dir + "/RECIPES" + std::to_string(k) + ".NTX");
  std::string error = load(w, how, files, gen, &f->load);
  if (!error.empty()) return error;
  after("load");
  std::unique_ptr<xbase::Table> t;
  CHECK(xbase::Table::open(files.data, options_of(w, how), &t));
  int number;
  for (const std::string& path : files.indexes) CHECK(t->open_index(path, &number));
  after("open");
  for (auto step : {&exact, &prefix}) {
    error = step(w, *t, step == &exact ? &f->exact : &f->prefix);
    if (!error.empty()) return error;
    after(step == &exact ? "exact" : "prefix");
  }
  error = scan(w, *t, &f->scan, &f->scan_bytes);
  if (!error.empty()) return error;
  after("scan");
  error = update_and_pack(w, *t, &f->update, &f->pack, after);
  if (!error.empty()) return error;
  CHECK(t->close());
  return "";
}

std::string run_kit(const Workload& w, RecipeGenerator& gen, Figures* f) { return run_kit_phases(w, gen, f, KitRun{}); }

}  // namespace bench
