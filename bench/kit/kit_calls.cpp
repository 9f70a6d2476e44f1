// What each of the kit benchmark's operations costs in calls to the system:
// the kit's side run once through a file door that counts each kind of
// call (reads at an offset, writes, syncs, size queries, locks, opens),
// divided by the operations of the phase; reads through views of the files
// are no calls.
//
//   kit_calls [--exclusive] [--queries N] DIR COUNT     (2,000 queries by default)
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "bench/kit/counting_file_system.h"
#include "bench/kit/kit_side.h"
#include "bench/kit/tool_options.h"

namespace {

using bench::CallCounts;

void print(const char* what, const CallCounts& c, double per, const char* unit) {
  auto each = [&](uint64_t n) { return double(n) / per; };
  std::printf("  %-8s per %-14s %9.2f %9.2f %9.2f %9.2f %9.2f %9.2f\n", what, unit, each(c.reads), each(c.writes),
              each(c.syncs), each(c.sizes), each(c.locks), each(c.opens));
}

}  // namespace

int main(int argc, char** argv) {
  const bench::ToolOptions options = bench::take_tool_options(argc, argv, 2000);
  const bool exclusive = options.exclusive;
  const size_t queries = options.queries;
  if (argc != 3) {
    std::fprintf(stderr, "usage: kit_calls [--exclusive] [--queries N] DIR COUNT\n");
    return 2;
  }
  const size_t count = std::strtoul(argv[2], nullptr, 10);
  const bench::Workload w = bench::make_workload(count, queries, argv[1], exclusive);
  bench::RecipeGenerator gen(w.count, w.seed);
  bench::CountingFileSystem fs;
  bench::Figures f;
  CallCounts last;
  std::printf("%zu recipes, kit %s: calls per operation\n", count, exclusive ? "exclusive" : "shared");
  std::printf("  %-27s %9s %9s %9s %9s %9s %9s\n", "", "reads", "writes", "syncs", "sizes", "locks", "opens");
  bench::KitRun how;
  how.fs = &fs;
  how.after_phase = [&](const char* phase) {
    const CallCounts c = fs.counts() - last;
    last = fs.counts();
    const std::string p = phase;
    if (p == "load") print(phase, c, double(w.count) / 1000, "1,000 records");
    else if (p == "open") print(phase, c, 1, "table");
    else if (p == "exact") print(phase, c, double(w.exact_names.size()), "query");
    else if (p == "prefix") print(phase, c, double(w.prefixes.size()), "query");
    else if (p == "scan") print(phase, c, double(w.count), "record");
    else if (p == "update") print(phase, c, double(w.updates.size()), "update");
    else print(phase, c, 1, "pack");
  };
  const std::string error = bench::run_kit_phases(w, gen, &f, how);
  if (!error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("  rows: exact %llu (%.2f a query), prefix %llu\n", (unsigned long long)f.exact.rows,
              double(f.exact.rows) / double(w.exact_names.size()), (unsigned long long)f.prefix.rows);
  return 0;
}
