// The kit's side of the benchmark: the recipe table with its six indexes,
// opened shared as the suite's programs open it (or exclusive when asked).
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

#include "bench/kit/engines.h"
#include "xbase/table.h"

namespace bench {
namespace {

using Clock = std::chrono::steady_clock;
double since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

std::vector<xbase::FieldSpec> recipe_fields() {
  std::vector<xbase::FieldSpec> f = {{"NUMBER", 'N', 3, 0}, {"NAME", 'C', 30, 0}, {"CATAGORY", 'C', 20, 0}};
  for (int k = 1; k <= 15; ++k) f.push_back({"ITEM" + std::to_string(k), 'C', 30, 0});
  for (int k = 1; k <= 15; ++k) f.push_back({"HOW" + std::to_string(k), 'C', 70, 0});
  f.push_back({"HINT1", 'C', 32, 0});
  f.push_back({"HINT2", 'C', 32, 0});
  f.push_back({"PREPTIME", 'N', 3, 0});
  f.push_back({"REMARKS", 'C', 70, 0});
  return f;
}
const char* const kIndexes[] = {"NUMBER", "NAME", "CATAGORY", "ITEM1", "ITEM2", "ITEM3"};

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

void unpack(const uint8_t* rec, RecipeRow* row) {
  auto text = [&](char* to, size_t width, size_t at) { copy_field(to, width, reinterpret_cast<const char*>(rec + at), width); };
  row->number = int16_t(std::atoi(std::string(reinterpret_cast<const char*>(rec + 1), 3).c_str()));
  text(row->name, 30, 4);
  text(row->catagory, 20, 34);
  for (int k = 0; k < 15; ++k) text(row->items[k], 30, size_t(54 + 30 * k));
  for (int k = 0; k < 15; ++k) text(row->hows[k], 70, size_t(504 + 70 * k));
  text(row->hint1, 32, 1554);
  text(row->hint2, 32, 1586);
  row->preptime = int16_t(std::atoi(std::string(reinterpret_cast<const char*>(rec + 1618), 3).c_str()));
  text(row->remarks, 70, 1621);
}

#define CHECK(expr)                                                   \
  do {                                                                \
    xbase::Status s_ = (expr);                                        \
    if (!s_.ok()) return "kit: " #expr ": " + s_.reason();            \
  } while (0)

}  // namespace

std::string run_kit(const Workload& w, Figures* f) {
  const xbase::TableOptions options{w.exclusive ? xbase::Sharing::kExclusive : xbase::Sharing::kShared, nullptr};
  const std::string data = w.dir + "/RECIPES.DBF";
  std::vector<std::string> ntx;
  for (int k = 1; k <= 6; ++k) ntx.push_back(w.dir + "/RECIPES" + std::to_string(k) + ".NTX");
  {   // Load with index build.
    RecipeGenerator gen(w.count, w.seed);
    std::unique_ptr<xbase::Table> t;
    std::remove(data.c_str());   // as SQLite's side starts without its old file
    for (const std::string& path : ntx) std::remove(path.c_str());
    auto start = Clock::now();
    CHECK(xbase::Table::create(data, recipe_fields(), true, options, &t));
    const uint32_t batch = 2048;
    std::vector<uint8_t> records(batch * 1691);
    Recipe r;
    double generating = 0;
    for (size_t done = 0; done < w.count;) {
      uint32_t n = uint32_t(std::min<size_t>(batch, w.count - done));
      auto g = Clock::now();
      for (uint32_t k = 0; k < n; ++k) {
        gen.next(&r);
        encode(r, records.data() + size_t(k) * 1691);
      }
      generating += since(g);
      CHECK(t->append_records(std::span<const uint8_t>(records.data(), size_t(n) * 1691), n));
      done += n;
    }
    int number;
    for (int k = 0; k < 6; ++k) CHECK(t->create_index(ntx[size_t(k)], kIndexes[k], false, &number));
    CHECK(t->close());
    f->load = since(start) - generating;
  }
  std::unique_ptr<xbase::Table> t;
  CHECK(xbase::Table::open(data, options, &t));
  int number;
  for (const std::string& path : ntx) CHECK(t->open_index(path, &number));
  RecipeRow row;
  xbase::SeekResult found;
  xbase::SkipResult step;
  {   // Exact lookup of a name, reading its whole group.
    CHECK(t->select_index(1));
    auto start = Clock::now();
    for (const std::string& name : w.exact_names) {
      std::string key = name + std::string(30 - name.size(), ' ');
      CHECK(t->seek(key, &found));
      while (found == xbase::SeekResult::kEqual) {
        unpack(t->record(), &row);
        ++f->rows_exact;
        CHECK(t->skip(1, &step));
        if (step != xbase::SkipResult::kMoved || std::memcmp(t->record() + 4, key.data(), 30) != 0) break;
      }
    }
    f->exact = since(start);
  }
  {   // The first name at or after a prefix and the next 20.
    auto start = Clock::now();
    for (const std::string& prefix : w.prefixes) {
      CHECK(t->seek(prefix, &found));
      if (found == xbase::SeekResult::kNone) continue;
      unpack(t->record(), &row);
      ++f->rows_prefix;
      for (int k = 0; k < 20; ++k) {
        CHECK(t->skip(1, &step));
        if (step != xbase::SkipResult::kMoved) break;
        unpack(t->record(), &row);
        ++f->rows_prefix;
      }
    }
    f->prefix = since(start);
  }
  {   // A full scan in category order, a 44-line block per record.
    std::FILE* out = std::fopen(w.scan_output.c_str(), "w");
    std::string block;
    CHECK(t->select_index(2));
    auto start = Clock::now();
    bool any;
    CHECK(t->first(&any));
    while (any) {
      unpack(t->record(), &row);
      format_block(row, &block);
      std::fwrite(block.data(), 1, block.size(), out);
      ++f->rows_scan;
      CHECK(t->skip(1, &step));
      any = step == xbase::SkipResult::kMoved;
    }
    std::fclose(out);
    f->scan = since(start);
  }
  {   // Durable updates of an indexed field.
    auto start = Clock::now();
    for (const auto& [recno, name] : w.updates) {
      bool exists, not_unique;
      CHECK(t->go(recno, &exists));
      put_text(t->record() + 4, 30, name);
      CHECK(t->write(recno, &not_unique));
    }
    f->update = since(start);
  }
  {   // Delete 10% and pack.
    auto start = Clock::now();
    CHECK(t->remove_records(w.deletes));
    CHECK(t->pack());
    f->pack = since(start);
    uint32_t left;
    CHECK(t->record_count(&left));
    f->left_after_pack = left;
  }
  CHECK(t->close());
  return "";
}

}  // namespace bench
