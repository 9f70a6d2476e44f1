/*
 * Builds the cheapest byte string for a cursor move and tells what it would cost. The private
 * functions compose Ways, short lists of pointers to capability strings with repeat counts, and
 * keep the shortest; move() spells the winner out, while length() only adds up entries of tables
 * that measure() filled through the same functions. The tables are filled in the constructor and
 * again when the width changes, so the capabilities must outlive the object and stay as they were
 * when measured.
 */
#include "platform/video/cursor_motion.h"

#include <algorithm>
#include <initializer_list>

namespace platform {
namespace {

// A one-step move repeated is tried up to this many times.
constexpr int kMostRepeats = 8;

}  // namespace

CursorMotion::CursorMotion(const TerminalCaps& caps) : caps_(caps) { measure(); }

void CursorMotion::set_columns(int columns) {
  if (columns == columns_) return;
  columns_ = columns;
  measure();
}

void CursorMotion::measure() {
  auto length_of = [](const Way& way) { return way.possible ? way.length : kNoWay; };
  for (int waiting = 0; waiting < 2; ++waiting) {
    for (int from = 0; from <= kVideoColumns; ++from) {
      for (int to = 0; to < kVideoColumns; ++to) {
        horizontal_length_[static_cast<std::size_t>(waiting)][static_cast<std::size_t>(from)][static_cast<std::size_t>(to)] =
            length_of(horizontal(from, to, waiting != 0));
      }
    }
  }
  for (int from = 0; from < kRows; ++from) {
    for (int to = 0; to < kRows; ++to) {
      // An unchanged row costs 0 here, so length() can add the vertical and horizontal parts
      // without a case for it.
      vertical_length_[static_cast<std::size_t>(from)][static_cast<std::size_t>(to)] =
          from == to ? 0 : length_of(vertical(from, to));
    }
  }
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kVideoColumns; ++column) {
      const bool addressable = caps_.cursor_address.size() >= static_cast<std::size_t>(kRows * kVideoColumns);
      Way address = addressable ? of(caps_.cup(row, column)) : Way{};
      if (row == 0 && column == 0) address = shortest({address, of(caps_.cursor_home)});
      address_length_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = length_of(address);
    }
  }
}

CursorMotion::Way CursorMotion::of(const std::string& text, int times) {
  Way way;
  // An empty string means the terminal lacks the capability, so the way is impossible even for no
  // repeats; a present one sent 0 times is possible and costs nothing.
  if (text.empty() || times < 0) return way;
  way.possible = true;
  if (times > 0) {
    way.pieces[0] = Piece{&text, times};
    way.count = 1;
    way.length = static_cast<int>(text.size()) * times;
  }
  return way;
}

CursorMotion::Way CursorMotion::Way::then(const Way& more) const {
  if (!possible || !more.possible) return Way{};
  Way joined = *this;
  // The array has no room to spare and the index is not checked: one vertical piece, then carriage
  // return, tabs and a rightward move fill all four.
  for (int k = 0; k < more.count; ++k) joined.pieces[static_cast<std::size_t>(joined.count++)] = more.pieces[static_cast<std::size_t>(k)];
  joined.length += more.length;
  return joined;
}

CursorMotion::Way CursorMotion::shortest(std::initializer_list<Way> ways) {
  Way best;
  for (const Way& way : ways) {
    // Strictly less, so on a tie the earlier entry of the list stays.
    if (way.possible && (!best.possible || way.length < best.length)) best = way;
  }
  return best;
}

CursorMotion::Way CursorMotion::rightwards(int from, int to) const {
  const int n = to - from;
  Way best = shortest({of(caps_.cursor_right_n[static_cast<std::size_t>(n)]),
                       n <= kMostRepeats ? of(caps_.cursor_right, n) : Way{}});
  if (caps_.tab_width <= 0 || caps_.tab.empty()) return best;
  int tabs = 0;
  int stop = from;
  // With stops every 8 columns, 5 to 18 tries one tab to 8, where the 10 left need the counted
  // move, then two tabs to 16 with 2 left, by count or by two single steps; the next stop, 24, is
  // past 18 and ends the loop.
  while (true) {
    int next = (stop / caps_.tab_width + 1) * caps_.tab_width;
    // Past the last stop a tab goes to the last column.
    if (next >= kVideoColumns) {
      if (columns_ != kVideoColumns || stop >= kVideoColumns - 1) break;
      next = kVideoColumns - 1;
    }
    if (next > to) break;
    stop = next;
    ++tabs;
    const Way tabbed = of(caps_.tab, tabs);
    const int rest = to - stop;
    if (rest == 0) {
      best = shortest({best, tabbed});
      break;
    }
    best = shortest({best, tabbed.then(of(caps_.cursor_right_n[static_cast<std::size_t>(rest)])),
                     rest <= kMostRepeats ? tabbed.then(of(caps_.cursor_right, rest)) : Way{}});
  }
  return best;
}

CursorMotion::Way CursorMotion::horizontal(int from, int to, bool waiting) const {
  // Possible with no pieces, so that a purely vertical move still joins through then().
  if (!waiting && from == to) return Way{{}, 0, 0, true};
  Way best = of(caps_.column_address[static_cast<std::size_t>(to)]);
  // Carriage return does not depend on the starting column, so it also serves while the terminal
  // waits to wrap.
  if (!caps_.carriage_return.empty()) {
    const Way back = of(caps_.carriage_return);
    best = shortest({best, to == 0 ? back : back.then(rightwards(0, to))});
  }
  if (!waiting && to > from) best = shortest({best, rightwards(from, to)});
  if (!waiting && to < from) {
    best = shortest({best, of(caps_.cursor_left_n[static_cast<std::size_t>(from - to)]),
                     from - to <= kMostRepeats ? of(caps_.cursor_left, from - to) : Way{}});
  }
  return best;
}

CursorMotion::Way CursorMotion::vertical(int from, int to) const {
  Way best = of(caps_.row_address[static_cast<std::size_t>(to)]);
  const int n = to > from ? to - from : from - to;
  const bool few = n <= kMostRepeats;
  if (to > from) {
    return shortest({best, of(caps_.cursor_down_n[static_cast<std::size_t>(n)]), few ? of(caps_.cursor_down, n) : Way{}});
  }
  // The target row is never below 0, so the reverse indexes end at the top row at the latest,
  // where one more would scroll the picture.
  return shortest({best, of(caps_.cursor_up_n[static_cast<std::size_t>(n)]), few ? of(caps_.cursor_up, n) : Way{},
                   few ? of(caps_.reverse_index, n) : Way{}});
}

CursorMotion::Way CursorMotion::best(const CursorPosition& from, int row, int column) const {
  const bool addressable = caps_.cursor_address.size() >= static_cast<std::size_t>(kRows * kVideoColumns);
  Way way = addressable ? of(caps_.cup(row, column)) : Way{};
  if (row == 0 && column == 0) way = shortest({way, of(caps_.cursor_home)});
  if (!from.known) return way;
  if (from.row == row) return shortest({way, horizontal(from.column, column, from.waiting)});
  return shortest({way, vertical(from.row, row).then(horizontal(from.column, column, from.waiting))});
}

std::string CursorMotion::move(const CursorPosition& from, int row, int column) const {
  if (from.known && !from.waiting && from.row == row && from.column == column) return {};
  const Way way = best(from, row, column);
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(way.length));
  for (int k = 0; k < way.count; ++k) {
    const Piece& piece = way.pieces[static_cast<std::size_t>(k)];
    for (int t = 0; t < piece.times; ++t) bytes += *piece.text;
  }
  return bytes;
}

int CursorMotion::length(const CursorPosition& from, int row, int column) const {
  if (from.known && !from.waiting && from.row == row && from.column == column) return 0;
  const auto r = static_cast<std::size_t>(row), c = static_cast<std::size_t>(column);
  int shortest_length = address_length_[r][c];
  if (from.known) {
    const int across =
        horizontal_length_[from.waiting ? 1 : 0][static_cast<std::size_t>(from.column)][c];
    const int down = vertical_length_[static_cast<std::size_t>(from.row)][r];
    // kNoWay is 1 << 20, so two missing parts add up to 1 << 21, which fits an int and still loses
    // to any real address.
    shortest_length = std::min(shortest_length, down + across);
  }
  // With no way at all move() returns an empty string, so the length is 0 as well; 0 thus does not
  // tell an arrived cursor from an unreachable place.
  return shortest_length >= kNoWay ? 0 : shortest_length;
}

}  // namespace platform
