// How a help text is cut into lines and one line written into a text row of
// the help window.
//
// A line ends at CR (an LF right after the CR belongs to the line end) or at
// the form feed that ends the text; once the form feed is reached every
// further line is empty. A line longer than a line buffer goes on as the
// next line.
#pragma once

#include <cstdint>

namespace help {

// The viewer's line buffer: lines are shown with at most 131 characters.
inline constexpr std::int16_t kLineBufferSize = 132;

// Writes `text` into window row `row` from column `col` in attr, one
// character per cell, in at most `count` cells; a tab writes blanks up to
// the next multiple of `tab` cells counted from `col` (at least one blank,
// every cell a tab stop when tab is below 1). Cells left over up to count
// are blanked.
void show_line(std::int16_t row, std::int16_t col, std::int16_t attr, std::int16_t count, const char* text,
               std::int16_t tab);

// The number of CR and form feed bytes among the first `size` bytes of text.
std::int16_t count_lines(const char* text, std::int16_t size);

}  // namespace help

// Copies the line that starts at position `from` of H_BUFFER into `line`:
// at most size - 1 characters, up to a CR or form feed (not copied), and a
// NUL. Returns where the next line starts: past the CR and one LF after it,
// else where the copy stopped. The copy also stops at the end of H_BUFFER.
std::int16_t GETLINE(std::int16_t from, char* line, std::int16_t size);
