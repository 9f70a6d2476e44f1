// Times the database kit against SQLite on the same synthetic recipes:
// load with index build, exact and prefix lookups, a report-style scan in
// category order written to a file, durable updates of an indexed field,
// delete 10% and pack. Each engine runs in a child process of its own; the
// two take turns in which goes first.
//
//   kit_bench [--exclusive] [--runs N] [--queries N] [--only kit|sqlite] DIR [COUNT ...]
//
// Defaults: 5 runs, 20,000 queries of each kind, 100,000 and 1,000,000
// recipes. --exclusive has both engines keep their files to themselves (the
// kit opens them exclusive, SQLite takes its exclusive locking mode); by
// default the kit opens them shared, as the suite's programs do. --only runs
// one engine and prints nothing (for a profiler).
//
// Prints, per figure, the least, median and greatest value of each engine
// over the runs, and the same of the ratio kit/SQLite within each run,
// against its goal; the rows each engine returned are compared by count and
// by a checksum of their content in order.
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

// One figure of every run, scaled to its unit.
using Pick = double (*)(const Figures&, const Workload&);

void row(const char* what, Pick pick, const std::vector<Figures>& kit, const std::vector<Figures>& sqlite,
         const Workload& w, double goal) {
  std::vector<double> k, q, ratio;
  for (size_t r = 0; r < kit.size(); ++r) {
    k.push_back(pick(kit[r], w));
    q.push_back(pick(sqlite[r], w));
    ratio.push_back(q.back() > 0 ? k.back() / q.back() : 0);
  }
  const Range rk = range_of(k), rq = range_of(q), rr = range_of(ratio);
  std::printf("  %-36s %9.2f %9.2f %9.2f  %9.2f %9.2f %9.2f  %6.2f %6.2f %6.2f", what, rk.least, rk.median, rk.most,
              rq.least, rq.median, rq.most, rr.least, rr.median, rr.most);
  if (goal > 0) std::printf("   <= %.2f %s", goal, rr.median <= goal ? "met" : "MISSED");
  std::printf("\n");
}

// Whether every run of both engines returned the same rows.
bool same_rows(const std::vector<Figures>& kit, const std::vector<Figures>& sqlite) {
  auto same = [](const Figures& a, const Figures& b) {
    auto phase = [](const Phase& x, const Phase& y) { return x.rows == y.rows && x.checksum == y.checksum; };
    return phase(a.exact, b.exact) && phase(a.prefix, b.prefix) && phase(a.scan, b.scan) &&
           phase(a.update, b.update) && phase(a.pack, b.pack) && a.scan_bytes == b.scan_bytes;
  };
  bool ok = true;
  for (size_t r = 0; r < kit.size(); ++r) ok = ok && same(kit[r], kit[0]) && same(sqlite[r], kit[0]);
  return ok;
}

void report_rows(const std::vector<Figures>& kit, const std::vector<Figures>& sqlite) {
  const Figures& k = kit[0];
  const Figures& q = sqlite[0];
  const bool same = same_rows(kit, sqlite);
  std::printf("  rows: exact %llu, prefix %llu, scan %llu (%.1f MB written), left after pack %llu: %s\n",
              (unsigned long long)k.exact.rows, (unsigned long long)k.prefix.rows, (unsigned long long)k.scan.rows,
              double(k.scan_bytes) / 1e6, (unsigned long long)k.pack.rows,
              same ? "the same rows, content and order from both engines in every run" : "ROWS DIFFER");
  if (!same)
    std::printf("  SQLite's first run: exact %llu %016llx, prefix %llu %016llx, scan %llu %016llx, left %llu\n"
                "  the kit's first run: exact %llu %016llx, prefix %llu %016llx, scan %llu %016llx, left %llu\n",
                (unsigned long long)q.exact.rows, (unsigned long long)q.exact.checksum,
                (unsigned long long)q.prefix.rows, (unsigned long long)q.prefix.checksum,
                (unsigned long long)q.scan.rows, (unsigned long long)q.scan.checksum, (unsigned long long)q.pack.rows,
                (unsigned long long)k.exact.rows, (unsigned long long)k.exact.checksum,
                (unsigned long long)k.prefix.rows, (unsigned long long)k.prefix.checksum,
                (unsigned long long)k.scan.rows, (unsigned long long)k.scan.checksum, (unsigned long long)k.pack.rows);
}

void report(const Workload& w, const std::vector<Figures>& kit, const std::vector<Figures>& sqlite) {
  std::printf("\n%zu recipes, kit %s, %zu runs, %zu exact and %zu prefix queries\n", w.count,
              w.exclusive ? "and SQLite exclusive" : "shared", kit.size(), w.exact_names.size(), w.prefixes.size());
  std::printf("  %-36s %29s  %29s  %20s\n", "least / median / greatest", "kit", "SQLite", "kit/SQLite");
  row("load with 6 indexes (s)", [](const Figures& f, const Workload&) { return f.load.seconds; }, kit, sqlite, w, 0.7);
  row("exact lookup + group, mean (us)",
      [](const Figures& f, const Workload& w) { return f.exact.seconds / double(w.exact_names.size()) * 1e6; }, kit,
      sqlite, w, 0.25);
  row("exact lookup + group, median (us)", [](const Figures& f, const Workload&) { return f.exact.median_query * 1e6; },
      kit, sqlite, w, 0);
  row("prefix + next 20, mean (us)",
      [](const Figures& f, const Workload& w) { return f.prefix.seconds / double(w.prefixes.size()) * 1e6; }, kit,
      sqlite, w, 0.2);
  row("prefix + next 20, median (us)", [](const Figures& f, const Workload&) { return f.prefix.median_query * 1e6; },
      kit, sqlite, w, 0);
  row("scan by category to a file (s)", [](const Figures& f, const Workload&) { return f.scan.seconds; }, kit, sqlite,
      w, 0.6);
  row("durable update (ms each)",
      [](const Figures& f, const Workload& w) { return f.update.seconds / double(w.updates.size()) * 1e3; }, kit,
      sqlite, w, 0.8);
  row("delete 10% + pack (s)", [](const Figures& f, const Workload&) { return f.pack.seconds; }, kit, sqlite, w, 0.35);
  row("own peak memory, private (MiB)", [](const Figures& f, const Workload&) { return double(f.own_private_kib) / 1024; },
      kit, sqlite, w, 0);
  row("own peak resident, with mapped files", [](const Figures& f, const Workload&) { return double(f.own_kib) / 1024; },
      kit, sqlite, w, 0);
  std::printf("  the kit's own peak memory (private): goal < 32 MiB at 1,000,000 recipes\n");
  report_rows(kit, sqlite);
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  using namespace bench;
  bool exclusive = false;
  int runs = 5;
  size_t queries = 20000;
  std::string only;
  for (; argc > 1 && argv[1][0] == '-'; --argc, ++argv) {
    if (std::strcmp(argv[1], "--exclusive") == 0) {
      exclusive = true;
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
    std::fprintf(stderr, "usage: kit_bench [--exclusive] [--runs N] [--queries N] [--only kit|sqlite] DIR [COUNT ...]\n");
    return 2;
  }
  std::string dir = argv[1];
  std::vector<size_t> counts;
  for (int i = 2; i < argc; ++i) counts.push_back(size_t(std::strtoul(argv[i], nullptr, 10)));
  if (counts.empty()) counts = {100000, 1000000};
  bool ok = true;
  for (size_t count : counts) {
    const Workload w = make_workload(count, queries, dir, exclusive);
    std::vector<Figures> kit(static_cast<size_t>(runs)), sqlite(static_cast<size_t>(runs));
    if (!only.empty()) {
      for (Figures& f : only == "kit" ? kit : sqlite)
        if (!run_child(only == "kit" ? run_kit : run_sqlite, w, &f)) return 1;
      continue;
    }
    for (size_t run = 0; run < size_t(runs); ++run) {
      const bool kit_first = run % 2 == 0;
      if (!run_child(kit_first ? run_kit : run_sqlite, w, kit_first ? &kit[run] : &sqlite[run])) return 1;
      if (!run_child(kit_first ? run_sqlite : run_kit, w, kit_first ? &sqlite[run] : &kit[run])) return 1;
    }
    report(w, kit, sqlite);
    ok = ok && same_rows(kit, sqlite);
  }
  return ok ? 0 : 1;
}
