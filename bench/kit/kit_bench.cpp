// Times the database kit against SQLite on the same synthetic recipes:
// load with index build, exact and prefix lookups, a report-style scan in
// category order, durable updates of an indexed field, delete 10% and pack.
// Each engine runs in a child process of its own, so that its peak memory
// is its own.
//
//   kit_bench [--exclusive] [--runs N] DIR [COUNT ...]   (default counts: 10000 100000)
//
// --exclusive opens the kit's files for the benchmark alone (no locks, no
// checks for other programs' changes); by default they are opened shared.
// --runs N runs both engines N times, one after the other, and prints the
// median of each figure with its least and greatest value (the machine may
// be busy with other work).
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <bit>
#include <cstring>
#include <random>
#include <string>

#include "bench/kit/engines.h"

namespace bench {

namespace {

// The length of `from` without its trailing blanks, eight bytes at a time
// (the record fields are mostly blank padding).
size_t trimmed_length(const char* from, size_t length) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t kBlanks = 0x2020202020202020ull;
    uint64_t word;
    if (length >= 8) {
      for (; length >= 8; length -= 8) {
        std::memcpy(&word, from + length - 8, 8);
        // The last byte of the word is its top byte: leading zero bytes of
        // the difference are trailing blanks.
        if (uint64_t other = word ^ kBlanks) return length - size_t(std::countl_zero(other) / 8);
      }
      if (length == 0) return 0;
      std::memcpy(&word, from, 8);   // the first bytes again; `length` of them count
      uint64_t other = (word ^ kBlanks) & (~uint64_t(0) >> (64 - 8 * length));
      return other ? 8 - size_t(std::countl_zero(other) / 8) : 0;
    }
  }
  while (length > 0 && from[length - 1] == ' ') --length;
  return length;
}

}  // namespace

void copy_field(char* to, size_t width, const char* from, size_t length) {
  length = trimmed_length(from, std::min(width, length));
  std::memcpy(to, from, length);
  std::memset(to + length, 0, width - length);
}

namespace {

Workload make_workload(size_t count, const std::string& dir) {
  Workload w;
  w.count = count;
  w.seed = 20260101;
  w.dir = dir;
  RecipeGenerator gen(count, w.seed);
  std::mt19937 rng(99);
  const auto& names = gen.names();
  for (int i = 0; i < 20000; ++i) w.exact_names.push_back(names[rng() % names.size()]);
  for (int i = 0; i < 20000; ++i) w.prefixes.push_back(names[rng() % names.size()].substr(0, 3));
  for (int i = 0; i < 200; ++i) w.updates.emplace_back(uint32_t(1 + rng() % count), names[rng() % names.size()]);
  for (uint32_t r = 1; r <= count; ++r)
    if ((r * 2654435761u) % 10 == 3) w.deletes.push_back(r);
  return w;
}

// Runs one engine in a child; returns its figures and peak memory (KiB).
bool run_child(std::string (*engine)(const Workload&, Figures*), const Workload& w, Figures* f, long* peak_kib) {
  int fds[2];
  if (::pipe(fds) != 0) return false;
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    Figures got;
    std::string error = engine(w, &got);
    if (!error.empty()) {
      std::fprintf(stderr, "%s\n", error.c_str());
      ::_exit(1);
    }
    ssize_t n = ::write(fds[1], &got, sizeof got);
    ::_exit(n == sizeof got ? 0 : 1);
  }
  ::close(fds[1]);
  ssize_t n = ::read(fds[0], f, sizeof *f);
  ::close(fds[0]);
  int status = 0;
  struct rusage usage {};
  ::wait4(pid, &status, 0, &usage);
  *peak_kib = usage.ru_maxrss;
  return n == sizeof *f && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The least, the median and the greatest of each figure over the runs; the
// rows read are the same in each.
struct Spread {
  Figures least, median, most;
};

Spread spread(std::vector<Figures> runs) {
  Spread s{runs[0], runs[0], runs[0]};
  auto order = [&](double Figures::*f) {
    std::sort(runs.begin(), runs.end(), [&](const Figures& a, const Figures& b) { return a.*f < b.*f; });
    s.least.*f = runs.front().*f;
    s.median.*f = runs[runs.size() / 2].*f;
    s.most.*f = runs.back().*f;
  };
  for (double Figures::*f : {&Figures::load, &Figures::exact, &Figures::prefix, &Figures::scan, &Figures::update,
                             &Figures::pack})
    order(f);
  return s;
}

bool same_rows(const Figures& a, const Figures& b) {
  return a.rows_exact == b.rows_exact && a.rows_prefix == b.rows_prefix && a.rows_scan == b.rows_scan &&
         a.left_after_pack == b.left_after_pack;
}

// One figure: the medians, their ratio against the goal and, over several
// runs, the range of each engine's figure.
void row(const char* what, double Figures::*f, const Spread& kit, const Spread& sqlite, double per, double goal,
         bool ranges) {
  double k = kit.median.*f / per, q = sqlite.median.*f / per;
  double ratio = q > 0 ? k / q : 0;
  std::printf("  %-34s %12.2f %12.2f %8.2f   %s %.2f", what, k, q, ratio, ratio <= goal ? "goal <=" : "MISSED  <=",
              goal);
  if (ranges)
    std::printf("   kit %.2f..%.2f  SQLite %.2f..%.2f", kit.least.*f / per, kit.most.*f / per,
                sqlite.least.*f / per, sqlite.most.*f / per);
  std::printf("\n");
}

}  // namespace
}  // namespace bench

int main(int argc, char** argv) {
  using namespace bench;
  bool exclusive = false;
  int runs = 1;
  for (; argc > 1 && argv[1][0] == '-'; --argc, ++argv) {
    if (std::strcmp(argv[1], "--exclusive") == 0) exclusive = true;
    else if (std::strcmp(argv[1], "--runs") == 0 && argc > 2) {
      runs = std::max(1, std::atoi(argv[2]));
      --argc;
      ++argv;
    } else break;
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: kit_bench [--exclusive] [--runs N] DIR [COUNT ...]\n");
    return 2;
  }
  std::string dir = argv[1];
  std::vector<size_t> counts;
  for (int i = 2; i < argc; ++i) counts.push_back(size_t(std::strtoul(argv[i], nullptr, 10)));
  if (counts.empty()) counts = {10000, 100000};
  bool ok = true;
  for (size_t count : counts) {
    Workload w = make_workload(count, dir);
    w.exclusive = exclusive;
    std::vector<Figures> kit_runs, sqlite_runs;
    long kit_kib = 0, sqlite_kib = 0;
    for (int run = 0; run < runs; ++run) {
      Figures kit, sqlite;
      long kib = 0;
      if (!run_child(run_kit, w, &kit, &kib)) return 1;
      kit_kib = std::max(kit_kib, kib);
      if (!run_child(run_sqlite, w, &sqlite, &kib)) return 1;
      sqlite_kib = std::max(sqlite_kib, kib);
      kit_runs.push_back(kit);
      sqlite_runs.push_back(sqlite);
    }
    const Spread kit_spread = spread(kit_runs), sqlite_spread = spread(sqlite_runs);
    const Figures &kit = kit_spread.median, &sqlite = sqlite_spread.median;
    const bool ranges = runs > 1;
    std::printf("\n%zu recipes, kit %-9s %-14s          kit          SQLite    kit/SQLite%s\n", count,
                exclusive ? "exclusive" : "shared", ranges ? ("median of " + std::to_string(runs)).c_str() : "",
                ranges ? "   least..greatest" : "");
    const double exact_n = double(w.exact_names.size()), prefix_n = double(w.prefixes.size()),
                 update_n = double(w.updates.size());
    row("load with 6 indexes (s)", &Figures::load, kit_spread, sqlite_spread, 1, 0.8, ranges);
    row("exact lookup + group (us each)", &Figures::exact, kit_spread, sqlite_spread, exact_n / 1e6, 0.25, ranges);
    row("prefix + next 20 (us each)", &Figures::prefix, kit_spread, sqlite_spread, prefix_n / 1e6, 0.25, ranges);
    row("scan by category, 44 lines (s)", &Figures::scan, kit_spread, sqlite_spread, 1, 0.67, ranges);
    row("durable update (ms each)", &Figures::update, kit_spread, sqlite_spread, update_n / 1e3, 1.0, ranges);
    row("delete 10% + pack (s)", &Figures::pack, kit_spread, sqlite_spread, 1, 0.6, ranges);
    std::printf("  peak memory: kit %.1f MiB, SQLite %.1f MiB (kit goal < 32 MiB)\n", double(kit_kib) / 1024,
                double(sqlite_kib) / 1024);
    bool rows_agree = same_rows(kit, sqlite);
    for (size_t run = 1; run < kit_runs.size(); ++run)
      rows_agree = rows_agree && same_rows(kit_runs[run], kit) && same_rows(sqlite_runs[run], sqlite);
    if (!rows_agree) {
      std::printf("  ROWS DIFFER: exact %llu/%llu prefix %llu/%llu scan %llu/%llu left %llu/%llu\n",
                  (unsigned long long)kit.rows_exact, (unsigned long long)sqlite.rows_exact,
                  (unsigned long long)kit.rows_prefix, (unsigned long long)sqlite.rows_prefix,
                  (unsigned long long)kit.rows_scan, (unsigned long long)sqlite.rows_scan,
                  (unsigned long long)kit.left_after_pack, (unsigned long long)sqlite.left_after_pack);
      ok = false;
    }
  }
  return ok ? 0 : 1;
}
