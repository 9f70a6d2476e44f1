/*
 * Draws text, boxes and frames by writing cells into video memory through the platform layer.
 * Drawing uses the colours last set, unless say is given its own, and reaches the cells through
 * put; clearing and cursor moves use the BIOS-style calls, and text at the cursor goes to the
 * console. The object holds only the current colours, while cells and cursor live in the
 * platform's shared video state.
 */
#include "tagsheet/cell_screen.h"

#include <algorithm>
#include <string>

#include "platform/video/console.h"
#include "platform/video/display.h"

namespace tagsheet {
namespace {

constexpr int kPage = 0;
constexpr int kLastRow = platform::kVideoRows - 1;
constexpr int kLastColumn = platform::kVideoColumns - 1;
constexpr std::uint16_t kNormalCursorShape = 0x0607;

// Single-line box characters of code page 437.
constexpr std::uint8_t kHorizontal = 0xC4;
constexpr std::uint8_t kVertical = 0xB3;
constexpr std::uint8_t kTopLeft = 0xDA;
constexpr std::uint8_t kTopRight = 0xBF;
constexpr std::uint8_t kBottomLeft = 0xC0;
constexpr std::uint8_t kBottomRight = 0xD9;

}  // namespace

// Makes no range check: say passes on columns past 79 and leaves the cut-off to write_cell.
void CellScreen::put(int row, int column, std::uint8_t character, std::uint8_t attribute) {
  platform::write_cell(row, column, platform::Cell{character, attribute});
}

void CellScreen::clear() {
  platform::bios_clear_rectangle(0, 0, kLastRow, kLastColumn, attribute_);
  move_cursor(0, 0);
}

void CellScreen::say(int row, int column, std::string_view text) { say(row, column, text, attribute_); }

void CellScreen::say(int row, int column, std::string_view text, std::uint8_t attribute) {
  int at = column;
  for (const char c : text) put(row, at++, static_cast<std::uint8_t>(c), attribute);
  // Five characters from column 77 leave "at" at 82, so the cursor is held at column 79.
  move_cursor(row, std::min(at, kLastColumn));
}

void CellScreen::say_at_cursor(std::string_view text) { platform::console_write(text); }

void CellScreen::say_on_new_line(std::string_view text) { say_at_cursor("\r\n" + std::string(text)); }

void CellScreen::clear_area(int top, int left, int bottom, int right) {
  platform::bios_clear_rectangle(top, left, bottom, right, attribute_);
}

// The edges stop short of the corners: a box from (0, 0) to (2, 3) gets lines in columns 1 and 2
// and sides on row 1 alone.
void CellScreen::single_box(int top, int left, int bottom, int right) {
  for (int column = left + 1; column < right; ++column) {
    put(top, column, kHorizontal, attribute_);
    put(bottom, column, kHorizontal, attribute_);
  }
  for (int row = top + 1; row < bottom; ++row) {
    put(row, left, kVertical, attribute_);
    put(row, right, kVertical, attribute_);
  }
  put(top, left, kTopLeft, attribute_);
  put(top, right, kTopRight, attribute_);
  put(bottom, left, kBottomLeft, attribute_);
  put(bottom, right, kBottomRight, attribute_);
}

// The height counts the rows below the first, so height + 1 rows are covered, while width is the
// full number of columns.
void CellScreen::character_frame(int row, int column, int height, int width, std::uint8_t character) {
  for (int at = column; at < column + width; ++at) put(row, at, character, attribute_);
  for (int line = row + 1; line <= row + height; ++line) {
    put(line, column, character, attribute_);
    put(line, column + width - 1, character, attribute_);
  }
  for (int at = column; at < column + width; ++at) put(row + height, at, character, attribute_);
}

void CellScreen::move_cursor(int row, int column) { platform::bios_set_cursor_position(kPage, row, column); }

void CellScreen::hide_cursor() { platform::bios_set_cursor_shape(platform::kHiddenCursorShape); }

void CellScreen::show_cursor() { platform::bios_set_cursor_shape(kNormalCursorShape); }

// The current colours and the cursor's shape are not part of the picture, so restore leaves both
// as they are.
Picture CellScreen::save() const {
  Picture picture;
  picture.cells = platform::video_state().cells;
  const platform::CursorReport cursor = platform::bios_read_cursor(kPage);
  picture.cursor_row = cursor.row;
  picture.cursor_column = cursor.column;
  return picture;
}

void CellScreen::restore(const Picture& picture) {
  for (int row = 0; row <= kLastRow; ++row) {
    for (int column = 0; column <= kLastColumn; ++column) {
      // Cells are stored row by row: with 80 columns, (1, 5) is at index 85.
      platform::write_cell(row, column, picture.cells[row * platform::kVideoColumns + column]);
    }
  }
  move_cursor(picture.cursor_row, picture.cursor_column);
}

void CellScreen::present() const { platform::present(); }

void draw_screen_frame(CellScreen& screen) {
  constexpr std::uint8_t kFullBlock = 219;
  // Covers rows 0 to 24 and columns 0 to 78.
  screen.character_frame(0, 0, 24, 79, kFullBlock);
}

}  // namespace tagsheet
