// The kit's side of the benchmark: the recipe table with its six indexes,
// opened shared as the suite's programs open it (or exclusive when asked).
#include <cstdio>
#include <cstring>
#include <memory>

#include "bench/kit/cached_files.h"
#include "bench/kit/counting_file_system.h"
#include "bench/kit/kit_side.h"
#include "bench/kit/recipe_record.h"
#include "bench/kit/report_block.h"
#include "bench/kit/row_checks.h"
#include "data/table/recipe_table.h"
#include "xbase/table/table.h"

namespace bench {
namespace {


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
      encode_record(r, records.data() + size_t(k) * kRecordLength);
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
      unpack_record(t.record(), &row);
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
      unpack_record(t.record(), &row);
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
    unpack_record(t.record(), &row);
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

// Durable updates of an indexed field, and the checkpoint that puts them
// in the files on the disk (as the table's close would).
std::string update(const Workload& w, xbase::Table& t, Phase* update) {
  auto start = Clock::now();
  for (const auto& [recno, name] : w.updates) {
    bool exists, not_unique;
    CHECK(t.go(recno, &exists));
    put_text(t.record() + kNameAt, kNameWidth, name);
    CHECK(t.write(recno, &not_unique));
  }
  CHECK(t.checkpoint());
  update->seconds = seconds_since(start);
  update->rows = w.updates.size();
  return "";
}

// A deletion of 10% and a pack.
std::string delete_and_pack(const Workload& w, xbase::Table& t, Phase* pack) {
  auto start = Clock::now();
  CHECK(t.remove_records(w.deletes));
  CHECK(t.pack());
  pack->seconds = seconds_since(start);
  uint32_t left;
  CHECK(t.record_count(&left));
  pack->rows = left;
  return "";
}

// The table and its indexes opened; in a cold run first closed and their
// pages dropped from the cache.
std::string open_table(const Workload& w, const KitRun& how, const Files& files, std::unique_ptr<xbase::Table>* t) {
  if (*t) {
    if (!w.cold) return "";
    CHECK((*t)->close());
    t->reset();
    const std::string error = drop_cached_files(w.dir);
    if (!error.empty()) return error;
  }
  CHECK(xbase::Table::open(files.data, options_of(w, how), t));
  int number;
  for (const std::string& path : files.indexes) CHECK((*t)->open_index(path, &number));
  CHECK((*t)->select_index(1));   // the name's, as the lookups take it
  return "";
}

}  // namespace

std::string run_kit_phases(const Workload& w, RecipeGenerator& gen, Figures* f, const KitRun& given) {
  // The flushes are counted on the file door (the real one unless given).
  CountingFileSystem counting(given.fs ? *given.fs : xbase::posix_file_system());
  KitRun how = given;
  how.fs = &counting;
  auto after = [&](const char* phase) {
    if (how.after_phase) how.after_phase(phase);
  };
  Files files{w.dir + "/RECIPES.DBF", {}};
  for (int k = 1; k <= 6; ++k) files.indexes.push_back(w.dir + "/RECIPES" + std::to_string(k) + ".NTX");
  std::string error = load(w, how, files, gen, &f->load);
  if (!error.empty()) return error;
  after("load");
  std::unique_ptr<xbase::Table> t;
  if (!(error = open_table(w, how, files, &t)).empty()) return error;
  after("open");
  if (!(error = exact(w, *t, &f->exact)).empty()) return error;
  after("exact");
  if (!(error = open_table(w, how, files, &t)).empty()) return error;
  if (!(error = prefix(w, *t, &f->prefix)).empty()) return error;
  after("prefix");
  if (!(error = open_table(w, how, files, &t)).empty()) return error;
  if (!(error = scan(w, *t, &f->scan, &f->scan_bytes)).empty()) return error;
  after("scan");
  if (!(error = open_table(w, how, files, &t)).empty()) return error;
  const uint64_t syncs = counting.counts().syncs;
  if (!(error = update(w, *t, &f->update)).empty()) return error;
  f->update_syncs = counting.counts().syncs - syncs;
  after("update");
  if (!(error = open_table(w, how, files, &t)).empty()) return error;
  if (!(error = delete_and_pack(w, *t, &f->pack)).empty()) return error;
  after("pack");
  CHECK(t->close());
  return "";
}

std::string run_kit(const Workload& w, RecipeGenerator& gen, Figures* f) { return run_kit_phases(w, gen, f, KitRun{}); }

}  // namespace bench
