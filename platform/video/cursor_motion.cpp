#include "platform/video/cursor_motion.h"

#include <initializer_list>
#include <optional>

namespace platform {
namespace {

// Keeps the shortest of the candidates offered; absent ones are skipped.
class Shortest {
 public:
  void offer(std::optional<std::string> candidate) {
    if (candidate && (!best_ || candidate->size() < best_->size())) best_ = std::move(candidate);
  }
  const std::optional<std::string>& best() const { return best_; }

 private:
  std::optional<std::string> best_;
};

std::optional<std::string> present(const std::string& s) {
  return s.empty() ? std::nullopt : std::optional<std::string>(s);
}

std::optional<std::string> repeated(const std::string& step, int times) {
  if (step.empty() || times > 8) return std::nullopt;
  std::string s;
  for (int i = 0; i < times; ++i) s += step;
  return s;
}

}  // namespace

std::string CursorMotion::rightwards(int from, int to) const {
  const int n = to - from;
  Shortest best;
  best.offer(present(caps_.cursor_right_n[static_cast<std::size_t>(n)]));
  best.offer(repeated(caps_.cursor_right, n));
  if (caps_.tab_width > 0) {
    std::string tabs;
    for (int stop = (from / caps_.tab_width + 1) * caps_.tab_width; stop <= to; stop += caps_.tab_width) {
      tabs += caps_.tab;
      if (stop == to) {
        best.offer(tabs);
      } else {
        const std::string& rest = caps_.cursor_right_n[static_cast<std::size_t>(to - stop)];
        if (!rest.empty()) best.offer(tabs + rest);
        if (auto steps = repeated(caps_.cursor_right, to - stop)) best.offer(tabs + *steps);
      }
    }
  }
  return best.best().value_or(std::string{});
}

std::string CursorMotion::horizontal(int from, int to, bool waiting) const {
  if (!waiting && from == to) return {};
  Shortest best;
  best.offer(present(caps_.column_address[static_cast<std::size_t>(to)]));
  if (!caps_.carriage_return.empty()) {
    if (to == 0) {
      best.offer(caps_.carriage_return);
    } else if (std::string right = rightwards(0, to); !right.empty()) {
      best.offer(caps_.carriage_return + right);
    }
  }
  if (!waiting && to > from) best.offer(present(rightwards(from, to)));
  if (!waiting && to < from) {
    best.offer(present(caps_.cursor_left_n[static_cast<std::size_t>(from - to)]));
    best.offer(repeated(caps_.cursor_left, from - to));
  }
  // No way at all: the caller falls back to a full address.
  return best.best().value_or(std::string(1, '\0'));
}

std::string CursorMotion::vertical(int from, int to) const {
  Shortest best;
  best.offer(present(caps_.row_address[static_cast<std::size_t>(to)]));
  if (to > from) {
    best.offer(present(caps_.cursor_down_n[static_cast<std::size_t>(to - from)]));
    best.offer(repeated(caps_.cursor_down, to - from));
  } else {
    best.offer(present(caps_.cursor_up_n[static_cast<std::size_t>(from - to)]));
    best.offer(repeated(caps_.cursor_up, from - to));
    best.offer(repeated(caps_.reverse_index, from - to));
  }
  return best.best().value_or(std::string(1, '\0'));
}

std::string CursorMotion::move(const CursorPosition& from, int row, int column) const {
  if (from.known && !from.waiting && from.row == row && from.column == column) return {};
  Shortest best;
  best.offer(present(caps_.cup(row, column)));
  if (row == 0 && column == 0) best.offer(present(caps_.cursor_home));
  if (from.known) {
    std::string way;
    if (from.row == row) {
      way = horizontal(from.column, column, from.waiting);
    } else {
      way = vertical(from.row, row);
      if (way.find('\0') == std::string::npos) way += horizontal(from.column, column, from.waiting);
    }
    if (way.find('\0') == std::string::npos) best.offer(way);
  }
  return best.best().value_or(std::string{});
}

}  // namespace platform
