// The shortest bytes that move the terminal's cursor: the cheapest of an
// absolute address (cup, hpa, vpa), relative moves (cuf, cub, cud, cuu and
// their one-step forms, carriage return, line feed, tab, reverse index) and
// a vertical move followed by a horizontal one.
#pragma once

#include <array>
#include <string>

#include "platform/video/terminal_caps.h"

namespace platform {

struct CursorPosition {
  int row = 0;
  int column = 0;
  bool known = false;
  // A glyph was printed into the last column: the terminal waits to wrap,
  // and the next glyph lands at the start of the next row. Terminals differ
  // on where relative horizontal moves start from then, so none is used.
  bool waiting = false;
};

class CursorMotion {
 public:
  explicit CursorMotion(const TerminalCaps& caps);

  // The terminal's width: on one of exactly 80 columns a tab past the last
  // tab stop goes to the last column.
  void set_columns(int columns);

  // Row may be 0-25, column 0-79 (80 as a start: after the last column of
  // a wider terminal). Empty when the cursor is there already.
  std::string move(const CursorPosition& from, int row, int column) const;
  // The size of move(), without making it.
  int length(const CursorPosition& from, int row, int column) const;

 private:
  // A way to move: up to four capability strings, each sent some times.
  struct Piece {
    const std::string* text = nullptr;
    int times = 0;
  };
  struct Way {
    std::array<Piece, 4> pieces{};
    int count = 0;
    int length = 0;
    bool possible = false;
    Way then(const Way& more) const;
  };
  static Way of(const std::string& text, int times = 1);
  static Way shortest(std::initializer_list<Way> ways);

  Way best(const CursorPosition& from, int row, int column) const;
  Way rightwards(int from, int to) const;
  Way horizontal(int from, int to, bool waiting) const;
  Way vertical(int from, int to) const;

  void measure();

  const TerminalCaps& caps_;
  int columns_ = kVideoColumns;

  // The lengths of the moves, for length(): horizontal ones [waiting][from
  // column 0-80][to column], vertical ones [from row][to row] and addresses
  // [row][column]; kNoWay where there is none.
  static constexpr int kNoWay = 1 << 20;
  static constexpr int kRows = kVideoRows + 1;
  std::array<std::array<std::array<int, kVideoColumns>, kVideoColumns + 1>, 2> horizontal_length_{};
  std::array<std::array<int, kRows>, kRows> vertical_length_{};
  std::array<std::array<int, kVideoColumns>, kRows> address_length_{};
};

}  // namespace platform
