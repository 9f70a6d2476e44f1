#include "platform/devices/progress_bar.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>

namespace platform {

namespace {

constexpr double kRedrawSeconds = 0.1;
constexpr int kBarCells = 20;

// 1234567 as "1,234,567".
std::string grouped(uint64_t n) {
  std::string digits = std::to_string(n), out;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

// Seconds as "m:ss", or "h:mm:ss" from an hour on.
std::string clock_time(double seconds) {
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

}  // namespace

std::string progress_line(const std::string& what, uint64_t done, uint64_t all, double seconds, int width) {
  done = std::min(done, all);
  int filled = all == 0 ? kBarCells : int(done * kBarCells / all);
  std::string line = what + "  [" + std::string(size_t(filled), '#') + std::string(size_t(kBarCells - filled), '-') +
                     "]  " + grouped(done) + " of " + grouped(all);
  bool measured = done > 0 && seconds > 0;
  double rate = measured ? double(done) / seconds : 0;
  line += "  " + (measured ? grouped(uint64_t(rate)) : std::string("--")) + "/s";
  line += "  " + (measured ? clock_time(double(all - done) / rate) : std::string("--")) + " left";
  if (width > 0 && line.size() > size_t(width)) line.resize(size_t(width));
  return line;
}

bool is_terminal(int fd) { return ::isatty(fd) == 1; }

int terminal_columns(int fd) {
  winsize size{};
  if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return 80;
}

ProgressBar::ProgressBar(std::string what, bool wanted)
    : ProgressBar(std::move(what), STDERR_FILENO, wanted && is_terminal(STDERR_FILENO), terminal_columns(STDERR_FILENO),
                  monotonic_seconds) {}

ProgressBar::ProgressBar(std::string what, int fd, bool terminal, int columns, Clock clock)
    : what_(std::move(what)), fd_(fd), terminal_(terminal), columns_(columns), clock_(std::move(clock)) {
  started_ = drawn_at_ = terminal_ ? clock_() : 0;
}

ProgressBar::~ProgressBar() { finish(); }

void ProgressBar::update(uint64_t done, uint64_t all) {
  if (!terminal_) return;
  double now = clock_();
  if (now - drawn_at_ < kRedrawSeconds) return;
  drawn_at_ = now;
  // One column short of the width, so that the line never wraps.
  std::string text = progress_line(what_, done, all, now - started_, columns_ - 1);
  std::string line = "\r" + text;
  if (text.size() < shown_) line += std::string(shown_ - text.size(), ' ') + "\r" + text;
  write_text(line);
  shown_ = text.size();
}

void ProgressBar::finish() {
  if (shown_ == 0) return;
  write_text("\r" + std::string(shown_, ' ') + "\r");
  shown_ = 0;
}

void ProgressBar::write_text(const std::string& text) {
  size_t at = 0;
  while (at < text.size()) {
    ssize_t n = ::write(fd_, text.data() + at, text.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;  // a bar that cannot be shown is no failure of the work
    at += size_t(n);
  }
}

}  // namespace platform
