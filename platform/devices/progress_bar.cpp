/*
 * Turns counts of done work into a single terminal line that is redrawn in place. An update notes
 * when a new pass starts, returns early if the last drawing is too recent, and otherwise works out
 * the rate and has the line composed from separate pieces, which are shortened or dropped in a
 * fixed order until they fit. The number of characters last drawn is remembered, so that a shorter
 * line or the final erasing can blank out what is left over.
 */
#include "platform/devices/progress_bar.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/core/transfer_loop.h"

namespace platform {

namespace {

constexpr double kRedrawSeconds = 0.1;
constexpr int kBarCells = 20;
constexpr int kFewestBarCells = 5;   // a bar narrower than this is left out
constexpr char kCutMark[] = "...";   // stands for the cut start of a file name

// 1234567 as "1,234,567".
std::string grouped(uint64_t n) {
  std::string digits = std::to_string(n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three: in 1234567 before
    // the 2 (six left) and the 5 (three left).
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// Seconds as "m:ss", or "h:mm:ss" from an hour on.
std::string clock_time(double seconds) {
  // Rounded up, so 0:00 appears only when no time is left: 70.2 seconds become 71, shown as
  // "1:11".
  auto s = uint64_t(std::ceil(seconds));
  char text[32];
  if (s >= 3600)
    std::snprintf(text, sizeof text, "%llu:%02llu:%02llu", (unsigned long long)(s / 3600),
                  (unsigned long long)(s / 60 % 60), (unsigned long long)(s % 60));
  else
    std::snprintf(text, sizeof text, "%llu:%02llu", (unsigned long long)(s / 60), (unsigned long long)(s % 60));
  return text;
}

double monotonic_seconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string last_part(const std::string& path) {
  const size_t slash = path.rfind('/');
  // A path that ends in a slash is kept whole, since cutting after that slash would leave nothing.
  return slash == std::string::npos || slash + 1 == path.size() ? path : path.substr(slash + 1);
}

// The pieces of a progress line, each of which may be shortened or left
// out (empty) to make the line fit.
struct LinePieces {
  std::string command, place, file, counted;   // the label's words
  int bar_cells = kBarCells;                   // 0: no bar
  uint64_t done = 0, all = 0;                  // what the bar shows
  std::string count, rate, left;

  std::string text() const {
    std::string line;
    const auto append = [&line](const std::string& piece, const char* gap) {
      if (piece.empty()) return;
      if (!line.empty()) line += gap;
      line += piece;
    };
    append(command, " ");
    append(place, " ");
    append(file, " ");
    append(counted, " ");
    if (bar_cells > 0) {
      // The division rounds down, so the bar is full only when all is done: 300,000 of 1,000,000
      // fills 6 of 20 cells. A pass of nothing shows full, which also avoids dividing by zero.
      // `done` must not exceed `all`, or the count of '-' would go negative.
      const int filled_cells = all == 0 ? bar_cells : int(done * uint64_t(bar_cells) / all);
      append("[" + std::string(size_t(filled_cells), '#') + std::string(size_t(bar_cells - filled_cells), '-') + "]",
             "  ");
    }
    append(count, "  ");
    append(rate, "  ");
    append(left, "  ");
    return line;
  }
};

// The pieces shortened, one step after another, until their line fits.
std::string fitted(LinePieces p, size_t width) {
  // Composes the line anew at each call, so every step below sees what the steps before it saved.
  const auto too_wide = [&] { return p.text().size() > width; };
  if (too_wide()) p.file = last_part(p.file);
  if (too_wide()) {
    const int over = int(p.text().size() - width);
    p.bar_cells = p.bar_cells - over >= kFewestBarCells ? p.bar_cells - over : 0;
  }
  if (too_wide()) p.command.clear();
  if (too_wide() && !p.file.empty()) {
    const size_t over = p.text().size() - width;
    const size_t mark = sizeof kCutMark - 1;
    // The mark's own length is cut as well, so the name shrinks by exactly `over`: 4 too many turn
    // "RECIPES2.NTX" into "...2.NTX", 12 characters into 8.
    if (p.file.size() > over + mark) p.file = kCutMark + p.file.substr(over + mark);
    else p.file.clear();
  }
  if (too_wide()) p.counted.clear();
  if (too_wide()) p.place.clear();
  if (too_wide()) p.rate.clear();
  if (too_wide()) p.count = grouped(p.done) + "/" + grouped(p.all);
  if (too_wide()) p.count.clear();
  std::string line = p.text();
  if (line.size() > width) line.resize(width);   // narrower than the time left alone
  return line;
}

}  // namespace

std::string progress_line(const std::string& command, const ProgressPass& pass, uint64_t done, uint64_t all,
                          double per_second, int width) {
  // Keeps `all - done` below from wrapping around, and the filled cells within the bar.
  done = std::min(done, all);
  LinePieces p;
  p.command = command;
  if (pass.count > 1) p.place = std::to_string(pass.number) + "/" + std::to_string(pass.count);
  p.file = pass.file;
  p.counted = pass.counted;
  p.done = done;
  p.all = all;
  p.count = grouped(done) + " of " + grouped(all);
  const bool measured = per_second > 0;
  p.rate = (measured ? grouped(uint64_t(per_second)) : std::string("--")) + "/s";
  p.left = (measured ? clock_time(double(all - done) / per_second) : std::string("--")) + " left";
  if (width <= 0) return p.text();
  return fitted(p, size_t(width));
}

bool is_terminal(int fd) { return ::isatty(fd) == 1; }

int terminal_columns(int fd) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

ProgressOutput standard_error_progress() {
  return ProgressOutput{STDERR_FILENO, is_terminal(STDERR_FILENO), terminal_columns(STDERR_FILENO), monotonic_seconds};
}

ProgressBar::ProgressBar(std::string command, const ProgressOutput& output, bool wanted)
    : command_(std::move(command)), output_(output) {
  output_.terminal = output_.terminal && wanted;
  // Counting from the start holds the first drawing back by the redraw interval. Without a
  // terminal the clock is not called.
  if (output_.terminal) drawn_at_ = output_.clock();
}

ProgressBar::~ProgressBar() { finish(); }

void ProgressBar::update(const ProgressPass& pass, uint64_t done, uint64_t all) {
  if (!output_.terminal) return;
  const double now = output_.clock();
  // Done before the redraw check, so a pass that begins between two drawings is still measured
  // from its real start.
  if (!passing_ || !(pass == pass_)) {
    passing_ = true;
    pass_ = pass;
    pass_started_ = now;
    done_at_start_ = done;
  }
  if (now - drawn_at_ < kRedrawSeconds) return;
  drawn_at_ = now;
  const double seconds = now - pass_started_;
  // From 1,000 to 3,000 in 2 seconds gives 1,000 a second. Without progress the rate is 0, which
  // the line shows as "--".
  const double per_second = done > done_at_start_ && seconds > 0 ? double(done - done_at_start_) / seconds : 0;
  // One column short of the width, so that the line never wraps.
  const std::string text = progress_line(command_, pass_, done, all, per_second, output_.columns - 1);
  std::string line = "\r" + text;
  // Blanks cover the tail of a longer earlier line; the text is then written again so that the
  // cursor ends right after it.
  if (text.size() < shown_) line += std::string(shown_ - text.size(), ' ') + "\r" + text;
  write_text(line);
  shown_ = text.size();
}

void ProgressBar::finish() {
  // Makes repeated calls harmless: the destructor writes nothing after an explicit finish, or when
  // no bar was drawn.
  if (shown_ == 0) return;
  write_text("\r" + std::string(shown_, ' ') + "\r");
  shown_ = 0;
}

void ProgressBar::write_text(const std::string& text) {
  // A bar that cannot be shown is no failure of the work: what the loop
  // tells is not looked at.
  size_t written = 0;
  transfer_fully(
      Direction::kWriting, text.size(),
      [&](size_t done) { return ::write(output_.fd, text.data() + done, text.size() - done); }, &written);
}

}  // namespace platform
