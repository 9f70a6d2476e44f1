// The shortest bytes that move the terminal's cursor: the cheapest of an
// absolute address (cup, hpa, vpa), relative moves (cuf, cub, cud, cuu and
// their one-step forms, carriage return, line feed, tab, reverse index) and
// a vertical move followed by a horizontal one.
#pragma once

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
  explicit CursorMotion(const TerminalCaps& caps) : caps_(caps) {}

  // Row may be 0-25, column 0-79. Empty when the cursor is there already.
  std::string move(const CursorPosition& from, int row, int column) const;

 private:
  std::string horizontal(int from, int to, bool waiting) const;
  std::string rightwards(int from, int to) const;
  std::string vertical(int from, int to) const;

  const TerminalCaps& caps_;
};

}  // namespace platform
