// Runs the kit's side of the benchmark once and has a profiler record one
// phase of it only: `perf record --control fifo:CTL,ACK --delay=-1` starts
// with its counters off, and this program turns them on where the phase
// begins and off where it ends (scripts/profile-kit.sh sets this up).
//
//   kit_phase [--exclusive] [--queries N] PHASE DIR COUNT     (20,000 queries by default)
//
// PHASE is load, exact, prefix, scan, update or pack. Without the control
// file (KIT_PHASE_CONTROL unset) it only runs. It prints the phase's
// seconds (wall clock and processor) and, after every phase, the process's resident memory then and
// at its peak so far (anonymous and of mapped files).
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "bench/kit/kit_side.h"
#include "bench/kit/tool_options.h"

namespace {

const char* const kPhases[] = {"load", "open", "exact", "prefix", "scan", "update", "pack"};

// The profiler's control and acknowledgement files, when there are any.
struct Control {
  int ctl = -1, ack = -1;

  void send(const char* command) {
    if (ctl < 0) return;
    const std::string line = std::string(command) + "\n";
    if (::write(ctl, line.data(), line.size()) != ssize_t(line.size())) return;
    char buf[16];
    // The profiler has done it once it answers; what it answers is not looked at.
    if (ack >= 0 && ::read(ack, buf, sizeof buf) < 0) return;
  }
};

// A field of /proc/self/status in KiB.
long status_kib(const char* field) {
  std::ifstream status("/proc/self/status");
  const size_t n = std::strlen(field);
  for (std::string line; std::getline(status, line);)
    if (line.compare(0, n, field) == 0) return std::atol(line.c_str() + n);
  return 0;
}

// The processor seconds the process has used, in user and in system mode.
std::pair<double, double> processor_seconds() {
  struct rusage u {};
  ::getrusage(RUSAGE_SELF, &u);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return {seconds(u.ru_utime), seconds(u.ru_stime)};
}

}  // namespace

int main(int argc, char** argv) {
  const bench::ToolOptions options = bench::take_tool_options(argc, argv, 20000);
  const bool exclusive = options.exclusive;
  const size_t queries = options.queries;
  if (argc != 4) {
    std::fprintf(stderr, "usage: kit_phase [--exclusive] [--queries N] PHASE DIR COUNT\n");
    return 2;
  }
  const std::string phase = argv[1];
  // The phase that ends where this one begins ("" for the load).
  std::string before;
  bool known = false;
  for (size_t k = 0; k < std::size(kPhases); ++k)
    if (phase == kPhases[k] && phase != "open") {
      known = true;
      before = k == 0 ? "" : kPhases[k - 1];
    }
  if (!known) {
    std::fprintf(stderr, "kit_phase: no phase %s (load, exact, prefix, scan, update, pack)\n", phase.c_str());
    return 2;
  }
  Control control;
  if (const char* files = std::getenv("KIT_PHASE_CONTROL")) {   // "CTL,ACK"
    std::string s = files;
    const size_t comma = s.find(',');
    control.ctl = ::open(s.substr(0, comma).c_str(), O_WRONLY);
    if (comma != std::string::npos) control.ack = ::open(s.substr(comma + 1).c_str(), O_RDONLY);
  }
  const size_t count = std::strtoul(argv[3], nullptr, 10);
  const bench::Workload w = bench::make_workload(count, queries, argv[2], exclusive);
  bench::RecipeGenerator gen(w.count, w.seed);
  bench::Figures f;
  using Clock = std::chrono::steady_clock;
  Clock::time_point start;
  std::pair<double, double> cpu_start, cpu;
  double seconds = 0;
  auto begin = [&] {
    control.send("enable");
    start = Clock::now();
    cpu_start = processor_seconds();
  };
  bench::KitRun how;
  how.after_phase = [&](const char* ended) {
    std::printf("  after %-7s resident %7.1f MiB (anonymous %7.1f, files %7.1f), peak %7.1f MiB\n", ended,
                status_kib("VmRSS:") / 1024.0, status_kib("RssAnon:") / 1024.0, status_kib("RssFile:") / 1024.0,
                status_kib("VmHWM:") / 1024.0);
    if (ended == phase) {
      seconds = std::chrono::duration<double>(Clock::now() - start).count();
      cpu = processor_seconds();
      cpu.first -= cpu_start.first;
      cpu.second -= cpu_start.second;
      control.send("disable");
    }
    if (ended == before) begin();
  };
  if (before.empty()) begin();
  const std::string error = bench::run_kit_phases(w, gen, &f, how);
  if (!error.empty()) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::printf("%zu recipes, kit %s: %s %.3f s (processor: user %.3f s, system %.3f s)\n", count,
              exclusive ? "exclusive" : "shared", phase.c_str(), seconds, cpu.first, cpu.second);
  return 0;
}
