/*
 * Turns text, fills, frames and dividers into single POKE_W calls on the current window. The
 * formatting routines expand into the shared VDISPBUFF and write from there, so each call replaces
 * the text of the one before. The frame routines pass a box index made from BOXSET, and the
 * character is looked up only when the cell is sent to the screen. SET_W and BORDER_W change a
 * shared setting for one nested call and put it back.
 */
#include "screen/core/drawing.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"

char VDISPBUFF[82];

namespace {

// The character CLRBOX_W fills with; SET_W changes it for one call.
std::int16_t fill_character = 0x20;

// Positions within a box-character set.
enum BoxPosition : std::int16_t {
  top_right = 1,
  top_left = 2,
  bottom_left = 3,
  bottom_right = 4,
  left_tee = 5,
  right_tee = 6,
  horizontal = 7,
  vertical = 8,
  bottom_tee = 10,
  top_tee = 11,
};

// Indexes start at 1: set 0 takes 1-11 and set 3 takes 34-44, so the top left corner of set 3 is
// 11 * 3 + 2 = 35.
std::int16_t box_index(std::int16_t set, BoxPosition position) {
  return static_cast<std::int16_t>(11 * set + position);
}

// Without a current window the size is 0 by 0, so whole-window fills loop zero times and BOX_W
// returns early.
std::int16_t window_rows() { return WINPTR == nullptr ? 0 : WINPTR->rows; }
std::int16_t window_columns() { return WINPTR == nullptr ? 0 : static_cast<std::int16_t>(WINPTR->row_bytes / 2); }

std::int16_t to16(int value) { return static_cast<std::int16_t>(value); }

// Expands a format into VDISPBUFF, cut to its size; gives the length kept.
// The text is made aside first, so an argument may be VDISPBUFF itself.
int format_into_buffer(const char* format, std::va_list arguments) {
  char text[sizeof VDISPBUFF];
  if (std::vsnprintf(text, sizeof text, format, arguments) < 0) text[0] = '\0';
  std::memcpy(VDISPBUFF, text, sizeof text);
  // vsnprintf reports the length the uncut text would have had, so the length kept is measured on
  // the buffer.
  return static_cast<int>(std::strlen(VDISPBUFF));
}

void write_text(std::int16_t row, std::int16_t col, std::int16_t attr, const char* text, int count) {
  for (int i = 0; i < count; ++i) {
    // Goes through unsigned char so that 0xC9 is passed as 201, and not as -55 where char is
    // signed.
    POKE_W(row, to16(col + i), attr, static_cast<unsigned char>(text[i]));
  }
}

}  // namespace

std::int16_t DISP_W(std::int16_t row, std::int16_t col, std::int16_t attr, const char* format, ...) {
  std::va_list arguments;
  va_start(arguments, format);
  const int length = format_into_buffer(format, arguments);
  va_end(arguments);
  write_text(row, col, attr, VDISPBUFF, length);
  return to16(length);
}

std::int16_t FDISP_W(std::int16_t row, std::int16_t col, std::int16_t attr, std::int16_t max, const char* text) {
  // The limit is tested before the character, so text needs no NUL within its first max
  // characters. A null text or a max of 0 or less counts nothing.
  int count = 0;
  while (text != nullptr && count < max && text[count] != '\0') ++count;
  write_text(row, col, attr, text, count);
  return to16(count);
}

std::int16_t NDISP_W(std::int16_t row, std::int16_t col, std::int16_t attr, std::int16_t width, const char* text) {
  const std::int16_t written = FDISP_W(row, col, attr, width, text);
  // Wipes what a longer text left in the field: width 10 and "ABC" give 3 characters, then 7
  // blanks from col + 3.
  REPHORIZ_W(row, to16(col + written), attr, to16(width - written), ' ');
  return width;
}

std::int16_t BDISP_W(std::int16_t row, std::int16_t col, std::int16_t attr, std::int16_t width, const char* format,
                     ...) {
  std::va_list arguments;
  va_start(arguments, format);
  const int length = format_into_buffer(format, arguments);
  va_end(arguments);
  const int written = length < width ? length : width;
  write_text(row, col, attr, VDISPBUFF, written);
  REPHORIZ_W(row, to16(col + written), 1, to16(width - written), ' ');
  return to16(written);
}

std::int16_t CENTER_W(std::int16_t row, std::int16_t col, std::int16_t attr, std::int16_t width, const char* format,
                      ...) {
  std::va_list arguments;
  va_start(arguments, format);
  const int length = format_into_buffer(format, arguments);
  va_end(arguments);
  // With col 1 and width 10, 4 characters start at 1 + 3 = column 4. With 14 characters the start
  // is 1 - 2 = column -1, and POKE_W drops the cells before column 1.
  write_text(row, to16(col + (width - length) / 2), attr, VDISPBUFF, length);
  return width;
}

void REPHORIZ_W(std::int16_t row, std::int16_t col, std::int16_t attr, std::int16_t count, std::int16_t ch) {
  for (int i = 0; i < count; ++i) POKE_W(row, to16(col + i), attr, ch);
}

void REPVERT_W(std::int16_t row, std::int16_t col, std::int16_t attr, std::int16_t count, std::int16_t ch) {
  for (int i = 0; i < count; ++i) POKE_W(to16(row + i), col, attr, ch);
}

void CLRBOX_W(std::int16_t row, std::int16_t col, std::int16_t attr, std::int16_t rows, std::int16_t cols) {
  // Finishing a row before the next keeps POKE_W on one open line; going down the columns would
  // make it flush a line at every step when no creation is pending.
  for (int i = 0; i < rows; ++i) REPHORIZ_W(to16(row + i), col, attr, cols, fill_character);
}

void SET_W(std::int16_t attr, std::int16_t ch) {
  const std::int16_t saved = fill_character;
  fill_character = ch;
  CLRBOX_W(1, 1, attr, window_rows(), window_columns());
  fill_character = saved;
}

void BOX_W(std::int16_t row, std::int16_t col, std::int16_t attr, std::int16_t rows, std::int16_t cols) {
  if (window_rows() < 2 || window_columns() < 2) return;
  // The flag is added, not or-ed, so attr must come without it: 5 + 16 = 21 has bit 4 set, but 21
  // + 16 = 37 has lost it.
  const std::int16_t box = to16(attr + kBoxFlag);
  const std::int16_t right = to16(col + cols - 1);
  const std::int16_t bottom = to16(row + rows - 1);
  POKE_W(row, col, box, box_index(BOXSET, top_left));
  // The corners are left out: 80 columns need 78 line cells, and 2 columns need none.
  REPHORIZ_W(row, to16(col + 1), box, to16(cols - 2), box_index(BOXSET, horizontal));
  POKE_W(row, right, box, box_index(BOXSET, top_right));
  POKE_W(bottom, col, box, box_index(BOXSET, bottom_left));
  REPHORIZ_W(bottom, to16(col + 1), box, to16(cols - 2), box_index(BOXSET, horizontal));
  POKE_W(bottom, right, box, box_index(BOXSET, bottom_right));
  REPVERT_W(to16(row + 1), col, box, to16(rows - 2), box_index(BOXSET, vertical));
  REPVERT_W(to16(row + 1), right, box, to16(rows - 2), box_index(BOXSET, vertical));
}

void BORDER_W(std::int16_t set, std::int16_t attr) {
  const std::int16_t saved = BOXSET;
  BOXSET = set;
  BOX_W(1, 1, attr, window_rows(), window_columns());
  BOXSET = saved;
}

void UNDERLN_W(std::int16_t row, std::int16_t col, std::int16_t attr, std::int16_t cols) {
  const std::int16_t box = to16(attr + kBoxFlag);
  POKE_W(row, col, box, box_index(BOXSET, left_tee));
  REPHORIZ_W(row, to16(col + 1), box, to16(cols - 2), box_index(BOXSET, horizontal));
  POKE_W(row, to16(col + cols - 1), box, box_index(BOXSET, right_tee));
}

void UPPERLN_W(std::int16_t row, std::int16_t col, std::int16_t attr, std::int16_t rows) {
  const std::int16_t box = to16(attr + kBoxFlag);
  POKE_W(row, col, box, box_index(BOXSET, top_tee));
  REPVERT_W(to16(row + 1), col, box, to16(rows - 2), box_index(BOXSET, vertical));
  POKE_W(to16(row + rows - 1), col, box, box_index(BOXSET, bottom_tee));
}

void MOVETO_W(std::int16_t row, std::int16_t col) {
  if (WINPTR == nullptr) return;
  // The window's place is 0-based and the cell is 1-based: top 5 and row 3 give screen row 7.
  const std::int16_t screen_row = to16(WINPTR->top + row - 1);
  const std::int16_t screen_col = to16(WINPTR->left + col - 1);
  if (ON_CREATE == 1) {
    // FLUSHSCR makes this move after drawing the windows and sets the pair back to -1. A second
    // move before then replaces the first.
    SYSATROW = screen_row;
    SYSATCOL = screen_col;
  } else {
    MOVETO(screen_row, screen_col);
  }
}
