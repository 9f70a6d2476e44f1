// Durable overwrites of one record's name, each written and on the disk
// before the next, with the chosen indexes of the benchmark's recipe table
// open: the milliseconds each took (least, median, greatest) and the calls
// to the system each made. Index 2 is the name's; the others keep their
// keys. The table is one the benchmark left behind (`kit_phase update DIR
// COUNT` leaves it in DIR); the records are picked at random, each once,
// and each gets a name it never had (the run's own seed is in it).
//
//   kit_overwrite [--exclusive] DIR UPDATES INDEX...    (INDEX 1 to 6: RECIPESn.NTX)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "bench/kit/counting_file_system.h"
#include "xbase/table/table.h"

namespace {

constexpr size_t kNameAt = 4, kNameWidth = 30;

int fail(const char* what, const xbase::Status& s) {
  std::fprintf(stderr, "kit_overwrite: %s: %s\n", what, s.reason().c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  bool exclusive = argc > 1 && std::strcmp(argv[1], "--exclusive") == 0;
  if (exclusive) --argc, ++argv;
  if (argc < 4) {
    std::fprintf(stderr, "usage: kit_overwrite [--exclusive] DIR UPDATES INDEX...\n");
    return 2;
  }
  const std::string dir = argv[1];
  const size_t updates = std::strtoul(argv[2], nullptr, 10);
  bench::CountingFileSystem fs;
  std::unique_ptr<xbase::Table> t;
  xbase::TableOptions options{exclusive ? xbase::Sharing::kExclusive : xbase::Sharing::kShared, &fs};
  xbase::Status s = xbase::Table::open(dir + "/RECIPES.DBF", options, &t);
  if (!s.ok()) return fail("open", s);
  std::string opened;
  for (int a = 3; a < argc; ++a) {
    int number;
    s = t->open_index(dir + "/RECIPES" + argv[a] + ".NTX", &number);
    if (!s.ok()) return fail("open_index", s);
    opened += std::string(opened.empty() ? "" : ",") + argv[a];
  }
  uint32_t count = 0;
  s = t->record_count(&count);
  if (!s.ok() || count == 0) return fail("record_count", s);
  std::mt19937 rng(std::random_device{}());
  std::vector<uint32_t> records(count);
  std::iota(records.begin(), records.end(), 1u);
  std::shuffle(records.begin(), records.end(), rng);
  records.resize(std::min<size_t>(updates, count));
  std::vector<double> ms;
  const bench::CallCounts before = fs.counts();
  for (size_t k = 0; k < records.size(); ++k) {
    bool exists, not_unique;
    s = t->go(records[k], &exists);
    if (!s.ok()) return fail("go", s);
    char name[kNameWidth + 1];
    std::snprintf(name, sizeof name, "%-30s", ("OVERWRITTEN " + std::to_string(rng()) + " " + std::to_string(k)).c_str());
    std::memcpy(t->record() + kNameAt, name, kNameWidth);
    const auto start = std::chrono::steady_clock::now();
    s = t->write(records[k], &not_unique);
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (!s.ok()) return fail("write", s);
  }
  const bench::CallCounts c = fs.counts() - before;
  const double n = double(ms.size());
  std::sort(ms.begin(), ms.end());
  std::printf("%u records, indexes %s open, %zu durable overwrites of the name (ms each): min %.2f median %.2f max %.2f\n",
              count, opened.c_str(), ms.size(), ms.front(), ms[ms.size() / 2], ms.back());
  std::printf("  per overwrite: reads %.2f writes %.2f syncs %.2f sizes %.2f locks %.2f opens %.2f\n",
              double(c.reads) / n, double(c.writes) / n, double(c.syncs) / n, double(c.sizes) / n,
              double(c.locks) / n, double(c.opens) / n);
  s = t->close();
  return s.ok() ? 0 : fail("close", s);
}
