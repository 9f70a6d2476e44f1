// Times a print run of the report program to a disk file against a plain
// scan of the kit that writes the same pages (plain_report.h), on a table
// of synthetic recipes. Both read the same table in number order, open it
// and its six indexes afresh each run, and write the same bytes to a new
// file, which are compared after every run; the two sides take turns in
// the order of the runs so that neither is always first.
//
//   report_bench [--runs N] DIR [COUNT]     (5 runs, 10000 recipes by default)
//
// Prints the seconds of each side (least, median, greatest) on the wall
// clock, which the goal is about, and in processor time (user and system,
// less disturbed by other work on the machine), the ratio of the medians
// with its goal, and the ratio of each run's pair.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "bench/report/plain_report.h"
#include "bench/report/recipe_loading.h"
#include "data/table/recipe_table.h"
#include "dishbook/date_picture.h"
#include "dishbook/recipe_report.h"
#include "dishbook/report_program_reset.h"
#include "platform/core/clock.h"
#include "platform/core/services.h"
#include "platform/testing/fake_clock.h"
#include "platform/core/clock.h"
#include "screen/core/window_stack.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kGoal = 1.5;

// Wall-clock and processor seconds of one side of a run.
struct Timing {
  double wall = 0;
  double processor = 0;
};

double processor_seconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

class Stopwatch {
 public:
  Timing stop() const {
    return {std::chrono::duration<double>(Clock::now() - wall_).count(), processor_seconds() - processor_};
  }

 private:
  Clock::time_point wall_ = Clock::now();
  double processor_ = processor_seconds();
};

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// One print run of the report program, to REPORT.TXT in the current
// directory (the table's), on a headless screen with the keys that choose
// Disk and the name.
Timing report_run(const platform::Clock& clock) {
  screen::FreshScreen fresh = dishbook::reset_report_program();
  platform::services().clock = &clock;
  CREATE_W(1, 1, 24, 80);
  RECIPE_LAYOUT();
  fresh.keys.push_bytes("d");
  fresh.keys.push_bytes("REPORT");
  fresh.keys.push_bytes("\r");
  const Stopwatch watch;
  PRINT_REPORT();
  return watch.stop();
}

struct Spread {
  double least, median, greatest;
};

Spread spread(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return {values.front(), values[values.size() / 2], values.back()};
}

void print_row(const char* what, const Spread& s) {
  std::printf("  %-44s %8.3f %8.3f %8.3f\n", what, s.least, s.median, s.greatest);
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5;
  int arg = 1;
  if (arg + 1 < argc && std::string(argv[arg]) == "--runs") {
    runs = std::max(1, std::atoi(argv[arg + 1]));
    arg += 2;
  }
  if (arg >= argc) {
    std::fprintf(stderr, "usage: report_bench [--runs N] DIR [COUNT]\n");
    return 2;
  }
  const std::string dir = std::filesystem::absolute(argv[arg]).string();
  const std::size_t count = arg + 1 < argc ? std::strtoul(argv[arg + 1], nullptr, 10) : 10000;
  if (const std::string failed = bench::load_recipe_table(dir, count); !failed.empty()) {
    std::fprintf(stderr, "loading the table: %s\n", failed.c_str());
    return 1;
  }
  std::filesystem::current_path(dir);
  // Both sides print this date in every heading.
  const platform::FakeClock clock(platform::LocalTime{2026, 3, 7, 6, 14, 5, 0, 0});
  platform::services().clock = &clock;
  const std::string date = FMT_DATE(nullptr, "MMM-DD-YY");

  std::vector<double> report_wall, plain_wall, report_processor, plain_processor, ratios;
  std::size_t pages = 0;
  for (int run = 0; run < runs; ++run) {
    Timing report, plain;
    for (int side = 0; side < 2; ++side) {
      // Each side writes a new file: replacing one that is there costs the
      // file system a flush of its own, which is no part of printing.
      if ((side + run) % 2 == 0) {
        std::filesystem::remove(dir + "/REPORT.TXT");
        report = report_run(clock);
      } else {
        std::filesystem::remove(dir + "/PLAIN.TXT");
        const Stopwatch watch;
        if (const std::string failed = bench::plain_report(dir, dir + "/PLAIN.TXT", date, &pages); !failed.empty()) {
          std::fprintf(stderr, "plain scan: %s\n", failed.c_str());
          return 1;
        }
        plain = watch.stop();
      }
    }
    const std::string printed = contents(dir + "/REPORT.TXT");
    if (printed.empty() || printed != contents(dir + "/PLAIN.TXT")) {
      std::fprintf(stderr, "run %d: the report's file differs from the plain scan's\n", run + 1);
      return 1;
    }
    report_wall.push_back(report.wall);
    plain_wall.push_back(plain.wall);
    report_processor.push_back(report.processor);
    plain_processor.push_back(plain.processor);
    ratios.push_back(report.wall / plain.wall);
  }

  const Spread report = spread(report_wall), plain = spread(plain_wall), ratio = spread(ratios);
  std::printf("report benchmark: %zu recipes, %zu pages, %zu bytes, %d runs\n", count, pages,
              contents(dir + "/REPORT.TXT").size(), runs);
  std::printf("  %-44s %8s %8s %8s\n", "wall-clock seconds", "least", "median", "greatest");
  print_row("print run of the report program to disk", report);
  print_row("plain kit scan writing the same pages", plain);
  print_row("ratio of each run (report / plain)", ratio);
  std::printf("  %-44s\n", "processor seconds (user and system)");
  print_row("print run of the report program to disk", spread(report_processor));
  print_row("plain kit scan writing the same pages", spread(plain_processor));
  std::printf("  ratio of the wall-clock medians %.2f, goal at most %.1f: %s\n", report.median / plain.median, kGoal,
              report.median / plain.median <= kGoal ? "met" : "NOT MET");
  return 0;
}
