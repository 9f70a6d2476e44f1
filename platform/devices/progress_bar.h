// A one-line progress bar for long work of the command-line tools (a load,
// an index build, a pack, a check): records done of all, the rate and the
// time left, drawn on standard error when it is a terminal, brought up to
// date a few times a second and erased at the end. Where the output is not
// a terminal (a pipe, a file, a log) nothing at all is written.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// The bar's text for `done` of `all` records after `seconds`, at most
// `width` characters:
//   "load  [#######-------------]  41,000 of 100,000  9,800/s  0:06 left"
// Rate and time left are "--" until there is anything to measure.
std::string progress_line(const std::string& what, uint64_t done, uint64_t all, double seconds, int width);

// Whether the file descriptor is a terminal, and its width in columns
// (80 where it cannot be told).
bool is_terminal(int fd);
int terminal_columns(int fd);

class ProgressBar {
 public:
  // Seconds since some fixed moment.
  using Clock = std::function<double()>;

  // A bar for the work `what` on standard error, shown only when it is a
  // terminal (and `wanted`: work whose size is not known shows none).
  explicit ProgressBar(std::string what, bool wanted = true);
  // A bar written to `fd` as told (tests): `terminal` says whether to draw
  // at all, `clock` gives the time.
  ProgressBar(std::string what, int fd, bool terminal, int columns, Clock clock);
  ~ProgressBar();

  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  // `done` of `all` records; drawn when a tenth of a second has passed since
  // the last drawing (or since the start), so that short work shows nothing.
  void update(uint64_t done, uint64_t all);
  // Erases the bar, if one is shown; the destructor does it too.
  void finish();

 private:
  void write_text(const std::string& text);

  std::string what_;
  int fd_;
  bool terminal_;
  int columns_;
  Clock clock_;
  double started_;
  double drawn_at_;
  size_t shown_ = 0;  // characters of the bar on the line now
};

}  // namespace platform
