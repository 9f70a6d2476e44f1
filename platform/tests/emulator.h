// A small terminal emulator for the writer's tests: it understands exactly
// the bytes an xterm-like terminal gets from the writer (prints in UTF-8,
// CR, LF, BS, HT, reverse index, cursor addressing and moves, erases, SGR)
// and fails on anything else, or on a relative horizontal move while the
// cursor waits to wrap (where terminals disagree).
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/video/rendition.h"
#include "platform/video/terminal_writer.h"

namespace platform::testing {

class Emulator {
 public:
  Emulator(int rows, int columns, bool back_colour_erase);

  // Plays bytes; returns what it did not understand (empty when all was fine).
  std::vector<std::string> play(std::string_view bytes);

  // The look of a cell, in the writer's terms.
  Look look(int row, int column) const;
  int row() const { return row_; }
  int column() const { return column_; }
  bool cursor_visible() const { return visible_; }

 private:
  void print(char32_t c);
  void csi(std::string_view parameters, char final_byte, std::vector<std::string>& problems);
  void sgr(const std::vector<int>& codes);
  void erase(int row, int from, int to);

  struct Cell {
    char32_t glyph = U' ';
    Rendition rendition;
  };
  int rows_, columns_;
  bool bce_;
  std::vector<Cell> cells_;
  int row_ = 0, column_ = 0;
  bool waiting_ = false;
  bool visible_ = true;
  Rendition pen_;
};

// The code page 437 byte of a Unicode glyph (for comparing looks).
std::uint8_t cp437_of(char32_t glyph);

}  // namespace platform::testing
