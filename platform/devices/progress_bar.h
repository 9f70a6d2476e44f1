// A one-line progress bar for long work of the command-line tools (a load,
// an index build, a reindex, a pack, a check), drawn on standard error when
// it is a terminal, brought up to date a few times a second and erased at
// the end. The work goes in passes (the records of a table read, the keys
// of an index written); the line names the pass and shows its count, its
// rate and its time left, each measured from the pass's own start. Where
// the output is not a terminal (a pipe, a file, a log) nothing at all is
// written.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// One pass of a command's work, as its line names it:
//   "reindex 2/3 RECIPES2.NTX keys"
// (the command, the pass's file's place among the command's files when
// there are several, the file, and what the pass counts).
struct ProgressPass {
  std::string file;      // the file worked on, as the user named it; may be empty
  std::string counted;   // "records", "keys", "rows"; may be empty
  int number = 1;        // the file's place among the command's files, from 1
  int count = 1;         // how many files the command works on

  bool operator==(const ProgressPass&) const = default;
};

// The bar's text for `done` of `all` of the pass of `command`, going at
// `per_second` (0: not measured yet, shown as "--"), at most `width`
// characters:
//   "reindex 2/3 RECIPES2.NTX keys  [######--------------]  300,000 of 1,000,000  9,800/s  1:11 left"
// A line too wide is made shorter, not cut: first the file loses its
// directory, then the bar its cells and then itself, the label its
// command, the start of the file's name, what is counted and the place;
// only then go the rate and the count ("300,000/1,000,000", then none).
// The time left stays to the last.
std::string progress_line(const std::string& command, const ProgressPass& pass, uint64_t done, uint64_t all,
                          double per_second, int width);

// Whether the file descriptor is a terminal, and its width in columns
// (80 where it cannot be told).
bool is_terminal(int fd);
int terminal_columns(int fd);

// Where a bar is drawn: the file descriptor, whether to draw there at all,
// its width, and the clock (seconds since some fixed moment).
struct ProgressOutput {
  int fd = 2;
  bool terminal = false;
  int columns = 80;
  std::function<double()> clock;
};

// Standard error, drawn on when it is a terminal, at its width, timed by
// the system's monotonic clock.
ProgressOutput standard_error_progress();

class ProgressBar {
 public:
  // A bar for the command `command` (shown only where the output is a
  // terminal, and `wanted`: work whose size is not known shows none).
  explicit ProgressBar(std::string command, const ProgressOutput& output = standard_error_progress(),
                       bool wanted = true);
  ~ProgressBar();

  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // `done` of `all` in `pass`; a pass other than the one told before
  // starts now, and its rate is measured from here and the `done` it
  // starts with. Drawn when a tenth of a second has passed since the last
  // drawing (or since the start), so that short work shows nothing.
  void update(const ProgressPass& pass, uint64_t done, uint64_t all);
  // The same for work of one pass without a name of its own.
  void update(uint64_t done, uint64_t all) { update(ProgressPass{}, done, all); }
  // Erases the bar, if one is shown; the destructor does it too.
  void finish();

 private:
  void write_text(const std::string& text);

  std::string command_;
  ProgressOutput output_;
  double drawn_at_ = 0;
  bool passing_ = false;   // a pass has been told
  ProgressPass pass_;      // the pass told last
  double pass_started_ = 0;
  uint64_t done_at_start_ = 0;
  size_t shown_ = 0;  // characters of the bar on the line now
};

}  // namespace platform
