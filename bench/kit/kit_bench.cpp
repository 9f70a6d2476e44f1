// Times the database kit against SQLite on the same synthetic recipes:
// load with index build, exact and prefix lookups, a report-style scan in
// category order written to a file, durable updates of an indexed field,
// delete 10% and pack. SQLite runs as it comes and set for speed (WAL with
// full sync, 64 MiB of cache, a memory map; its updates also with
// synchronous=NORMAL), and a floor does the same per-row work on rows in
// memory. Each runs in a child process of its own; they take turns in
// which goes first.
//
//   kit_bench [--exclusive] [--cold] [--runs N] [--queries N] [--only kit|sqlite|fast|floor] DIR [COUNT ...]
//
// Defaults: 5 runs, 20,000 queries of each kind, 100,000 and 1,000,000
// recipes. --exclusive has both engines keep their files to themselves (the
// kit opens them exclusive, SQLite takes its exclusive locking mode); by
// default the kit opens them shared, as the suite's programs do. --cold
// drops the files from the system's cache before each phase after the load
// (each engine closes and opens them around it). --only runs one engine
// and prints nothing (for a profiler).
//
// Prints, per figure, the least, median and greatest value of each engine
// and of the floor over the runs, the same of the ratio of the kit to the
// fastest SQLite setting that gives the same guarantee within each run,
// against its goal, and of the kit to the floor; the rows each returned are
// compared by count and by a checksum of their content in order.
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "bench/kit/engines.h"

namespace bench {
namespace {

using Engine = std::string (*)(const Workload&, RecipeGenerator&, Figures*);

long resident_kib(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const size_t n = std::strlen(field);
  while (std::getline(status, line))
    if (line.compare(0, n, field) == 0) return std::atol(line.c_str() + n);
  return 0;
}

// The process's resident memory that is no mapped file's, in KiB: its
// heap, stacks and other private pages.
long private_kib() {
  std::ifstream statm("/proc/self/statm");
  long size = 0, resident = 0, shared = 0;
  statm >> size >> resident >> shared;
  return (resident - shared) * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Samples the private memory every millisecond while the engine runs (the
// system keeps a peak of the whole resident size only).
class PrivatePeak {
 public:
  PrivatePeak() : peak_(private_kib()), sampler_([this] { sample(); }) {}
  long stop() {
    done_ = true;
    sampler_.join();
    return std::max(peak_.load(), private_kib());
  }

 private:
  void sample() {
    while (!done_) {
      peak_ = std::max(peak_.load(), private_kib());
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  std::atomic<long> peak_;
  std::atomic<bool> done_{false};
  std::thread sampler_;
};

// In the child: the generator first, then the peak resident size is set
// back to what the process holds now, so that what the engine adds is its
// own; the private part of it is sampled beside.
void run_engine(Engine engine, const Workload& w, int out) {
  RecipeGenerator gen(w.count, w.seed);
  // Memory the parent freed making the workload is given back first, so
  // that the engine cannot grow into it unseen.
  ::malloc_trim(0);
  const long before = resident_kib("VmRSS:");
  const long private_before = private_kib();
  std::ofstream("/proc/self/clear_refs") << "5";
  Figures got;
  PrivatePeak private_peak;
  std::string error = engine(w, gen, &got);
  const long private_most = private_peak.stop();
  if (!error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    ::_exit(1);
  }
  got.own_kib = resident_kib("VmHWM:") - before;
  got.own_private_kib = private_most - private_before;
  ssize_t n = ::write(out, &got, sizeof got);
  ::_exit(n == sizeof got ? 0 : 1);
}

bool run_child(Engine engine, const Workload& w, Figures* f) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  std::fflush(stdout);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    run_engine(engine, w, fds[1]);
  }
  ::close(fds[1]);
  ssize_t n = ::read(fds[0], f, sizeof *f);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  return n == sizeof *f && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

struct Range {
  double least = 0, median = 0, most = 0;
};

Range range_of(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v.front(), v[v.size() / 2], v.back()};
}

// Every engine's figures of every run.
struct Runs {
  std::vector<Figures> kit, sqlite, fast, floor;
};

// One figure of every run, scaled to its unit.
using Pick = double (*)(const Figures&, const Workload&);

void line(const char* what, const std::vector<double>& v, const char* unit_format = "%10.2f") {
  const Range r = range_of(v);
  std::printf("    %-40s", what);
  std::printf(unit_format, r.least);
  std::printf(unit_format, r.median);
  std::printf(unit_format, r.most);
}

std::vector<double> picked(const std::vector<Figures>& runs, Pick pick, const Workload& w) {
  std::vector<double> v;
  for (const Figures& f : runs) v.push_back(pick(f, w));
  return v;
}

// A figure: the kit, each SQLite setting that gives the same guarantee
// (the ratio is taken, in each run, to the fastest of them), the floor.
void figure(const char* what, Pick pick, const Runs& runs, const Workload& w, double goal, bool fast_too,
            bool default_too = true) {
  std::printf("  %s\n", what);
  const std::vector<double> kit = picked(runs.kit, pick, w), sqlite = picked(runs.sqlite, pick, w),
                            fast = picked(runs.fast, pick, w), floor = picked(runs.floor, pick, w);
  line("kit", kit);
  std::printf("\n");
  if (fast_too) {
    line("SQLite fast (WAL FULL, 64 MiB, mmap)", fast);
    std::printf("\n");
  }
  if (default_too) {
    line("SQLite as it comes (rollback FULL)", sqlite);
    std::printf("\n");
  }
  line("floor (rows in memory, one flush)", floor);
  std::printf("\n");
  std::vector<double> to_best, to_floor;
  for (size_t r = 0; r < kit.size(); ++r) {
    double best = 1e300;
    if (fast_too) best = std::min(best, fast[r]);
    if (default_too) best = std::min(best, sqlite[r]);
    to_best.push_back(best > 0 ? kit[r] / best : 0);
    to_floor.push_back(floor[r] > 0 ? kit[r] / floor[r] : 0);
  }
  line("kit / fastest SQLite of the same guarantee", to_best);
  if (goal > 0) std::printf("   goal <= %.2f %s", goal, range_of(to_best).median <= goal ? "met" : "MISSED");
  std::printf("\n");
  line("kit / floor", to_floor);
  std::printf("\n");
}

// Whether every run of every engine returned the same rows.
bool same_rows(const Runs& runs) {
  auto same = [](const Figures& a, const Figures& b) {
    auto phase = [](const Phase& x, const Phase& y) { return x.rows == y.rows && x.checksum == y.checksum; };
    return phase(a.exact, b.exact) && phase(a.prefix, b.prefix) && phase(a.scan, b.scan) &&
           phase(a.update, b.update) && phase(a.pack, b.pack) && a.scan_bytes == b.scan_bytes;
  };
  bool ok = true;
  const Figures& first = runs.kit[0];
  for (size_t r = 0; r < runs.kit.size(); ++r)
    ok = ok && same(runs.kit[r], first) && same(runs.sqlite[r], first) && same(runs.fast[r], first) &&
         same(runs.floor[r], first);
  return ok;
}

void report_rows(const Runs& runs) {
  const bool same = same_rows(runs);
  auto show = [](const char* who, const Figures& f) {
    std::printf("  %s: exact %llu %016llx, prefix %llu %016llx, scan %llu %016llx, left %llu\n", who,
                (unsigned long long)f.exact.rows, (unsigned long long)f.exact.checksum,
                (unsigned long long)f.prefix.rows, (unsigned long long)f.prefix.checksum,
                (unsigned long long)f.scan.rows, (unsigned long long)f.scan.checksum, (unsigned long long)f.pack.rows);
  };
  const Figures& k = runs.kit[0];
  std::printf("  rows: exact %llu, prefix %llu, scan %llu (%.1f MB written), left after pack %llu: %s\n",
              (unsigned long long)k.exact.rows, (unsigned long long)k.prefix.rows, (unsigned long long)k.scan.rows,
              double(k.scan_bytes) / 1e6, (unsigned long long)k.pack.rows,
              same ? "the same rows, content and order from every engine and the floor in every run" : "ROWS DIFFER");
  if (!same) {
    show("the kit's first run", runs.kit[0]);
    show("SQLite's first run", runs.sqlite[0]);
    show("fast SQLite's first run", runs.fast[0]);
    show("the floor's first run", runs.floor[0]);
  }
}

void report(const Workload& w, const Runs& runs) {
  std::printf("\n%zu recipes, kit %s, %s cache, %zu runs, %zu exact and %zu prefix queries\n", w.count,
              w.exclusive ? "and SQLite exclusive" : "shared", w.cold ? "cold (files dropped before each phase)" : "warm",
              runs.kit.size(), w.exact_names.size(), w.prefixes.size());
  std::printf("  %-42s %9s %9s %9s\n", "", "least", "median", "greatest");
  figure("load with 6 indexes (s)", [](const Figures& f, const Workload&) { return f.load.seconds; }, runs, w, 0.7, true);
  figure("exact lookup + group, mean (us)",
         [](const Figures& f, const Workload& w) { return f.exact.seconds / double(w.exact_names.size()) * 1e6; }, runs,
         w, 0.25, true);
  figure("exact lookup + group, median (us)", [](const Figures& f, const Workload&) { return f.exact.median_query * 1e6; },
         runs, w, 0, true);
  figure("prefix + next 20, mean (us)",
         [](const Figures& f, const Workload& w) { return f.prefix.seconds / double(w.prefixes.size()) * 1e6; }, runs, w,
         0.2, true);
  figure("prefix + next 20, median (us)", [](const Figures& f, const Workload&) { return f.prefix.median_query * 1e6; },
         runs, w, 0, true);
  figure("scan by category to a file (s)", [](const Figures& f, const Workload&) { return f.scan.seconds; }, runs, w,
         0.6, true);
  figure("durable update (ms each, with a checkpoint after the last)",
         [](const Figures& f, const Workload& w) { return f.update.seconds / double(w.updates.size()) * 1e3; }, runs, w,
         1.0, true);
  line("SQLite WAL NORMAL (not durable: no anchor)", picked(runs.fast, [](const Figures& f, const Workload& w) {
         return f.update_normal.seconds / double(std::max<size_t>(1, w.more_updates.size())) * 1e3;
       }, w));
  std::printf("\n");
  line("kit's file flushes per update", picked(runs.kit, [](const Figures& f, const Workload& w) {
         return double(f.update_syncs) / double(w.updates.size());
       }, w));
  const double flushes = range_of(picked(runs.kit, [](const Figures& f, const Workload& w) {
                           return double(f.update_syncs) / double(w.updates.size());
                         }, w)).median;
  std::printf("   goal <= 1.10 %s\n", flushes <= 1.1 ? "met" : "MISSED");
  figure("delete 10% + pack (s)", [](const Figures& f, const Workload&) { return f.pack.seconds; }, runs, w, 0.35, true);
  std::printf("  own peak memory (MiB)\n");
  const Pick private_mib = [](const Figures& f, const Workload&) { return double(f.own_private_kib) / 1024; };
  const Pick resident_mib = [](const Figures& f, const Workload&) { return double(f.own_kib) / 1024; };
  line("kit, private", picked(runs.kit, private_mib, w));
  const double kit_private = range_of(picked(runs.kit, private_mib, w)).median;
  std::printf("   goal < 32 at 1,000,000: %s\n", kit_private < 32 ? "met" : "MISSED");
  line("kit, resident with mapped files", picked(runs.kit, resident_mib, w));
  std::printf("\n");
  line("SQLite fast, private", picked(runs.fast, private_mib, w));
  std::printf("\n");
  line("SQLite as it comes, private", picked(runs.sqlite, private_mib, w));
  std::printf("\n");
  report_rows(runs);
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  using namespace bench;
  bool exclusive = false, cold = false;
  int runs = 5;
  size_t queries = 20000;
  std::string only;
  for (; argc > 1 && argv[1][0] == '-'; --argc, ++argv) {
    if (std::strcmp(argv[1], "--exclusive") == 0) {
      exclusive = true;
      continue;
    }
    if (std::strcmp(argv[1], "--cold") == 0) {
      cold = true;
      continue;
    }
    if (argc < 3) break;
    if (std::strcmp(argv[1], "--runs") == 0) runs = std::max(1, std::atoi(argv[2]));
    else if (std::strcmp(argv[1], "--queries") == 0) queries = std::max(1ul, std::strtoul(argv[2], nullptr, 10));
    else if (std::strcmp(argv[1], "--only") == 0) only = argv[2];
    else break;
    --argc;
    ++argv;
  }
  if (argc < 2 || argv[1][0] == '-') {
    std::fprintf(stderr,
                 "usage: kit_bench [--exclusive] [--cold] [--runs N] [--queries N] [--only kit|sqlite|fast|floor] DIR "
                 "[COUNT ...]\n");
    return 2;
  }
  std::string dir = argv[1];
  std::vector<size_t> counts;
  for (int i = 2; i < argc; ++i) counts.push_back(size_t(std::strtoul(argv[i], nullptr, 10)));
  if (counts.empty()) counts = {100000, 1000000};
  bool ok = true;
  for (size_t count : counts) {
    Workload w = make_workload(count, queries, dir, exclusive);
    w.cold = cold;
    Runs all;
    struct Side {
      const char* name;
      Engine engine;
      std::vector<Figures>* figures;
    } sides[] = {{"kit", run_kit, &all.kit},
                 {"sqlite", run_sqlite_default, &all.sqlite},
                 {"fast", run_sqlite_fast, &all.fast},
                 {"floor", run_floor, &all.floor}};
    for (Side& side : sides) side.figures->resize(size_t(runs));
    if (!only.empty()) {
      for (Side& side : sides)
        if (only == side.name)
          for (Figures& f : *side.figures)
            if (!run_child(side.engine, w, &f)) return 1;
      continue;
    }
    // The engines take turns: each run starts with the next one.
    for (size_t run = 0; run < size_t(runs); ++run)
      for (size_t k = 0; k < std::size(sides); ++k) {
        Side& side = sides[(run + k) % std::size(sides)];
        if (!run_child(side.engine, w, &(*side.figures)[run])) return 1;
      }
    report(w, all);
    ok = ok && same_rows(all);
  }
  return ok ? 0 : 1;
}
