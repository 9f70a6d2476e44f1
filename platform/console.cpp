/*
 * Writes text into video memory cell by cell. The position is kept in local variables, and the
 * cursor and the terminal are updated once, after the last character.
 */
#include "platform/console.h"

#include "platform/display.h"
#include "platform/video.h"

namespace platform {
namespace {

constexpr char kBell = '\a';
constexpr std::uint8_t kScrolledInAttribute = 0x07;

// Moves every row up by one and blanks the last.
void scroll_up() {
  // Goes from the top down, so each row is read before it is overwritten.
  for (int row = 1; row < kVideoRows; ++row) {
    for (int column = 0; column < kVideoColumns; ++column) write_cell(row - 1, column, read_cell(row, column));
  }
  bios_clear_rectangle(kVideoRows - 1, 0, kVideoRows - 1, kVideoColumns - 1, kScrolledInAttribute);
}

}  // namespace

void console_write(std::string_view text) {
  const int page = bios_get_mode().page;
  const CursorReport cursor = bios_read_cursor(page);
  int row = cursor.row;
  int column = cursor.column;
  const auto next_row = [&row] {
    // On the last row the screen moves and the row number stays.
    if (row + 1 < kVideoRows) {
      ++row;
    } else {
      scroll_up();
    }
  };
  for (const char c : text) {
    if (c == kBell) {
      bell();
    } else if (c == '\r') {
      column = 0;
    } else if (c == '\n') {
      next_row();
    } else {
      write_cell(row, column, Cell{static_cast<std::uint8_t>(c), read_cell(row, column).attribute});
      // Wraps as soon as the last column is filled, so a full row followed by CR LF leaves an
      // empty row below it.
      if (++column == kVideoColumns) {
        column = 0;
        next_row();
      }
    }
  }
  bios_set_cursor_position(page, row, column);
  present();
}

}  // namespace platform
