/*
 * Keeps the emulated video memory and cursor in one static VideoState that the functions here
 * share. Writes change only that state and send nothing to a display, which reads it through
 * video_state(). The mode and EGA queries instead ask the current display.
 */
#include "platform/video/video.h"

#include <algorithm>

#include "platform/video/display.h"

namespace platform {
namespace {

VideoState& state() {
  static VideoState video;
  return video;
}

bool on_screen(int row, int column) {
  return row >= 0 && row < kVideoRows && column >= 0 && column < kVideoColumns;
}

}  // namespace

const VideoState& video_state() { return state(); }

void write_cell(int row, int column, Cell cell) {
  if (!on_screen(row, column)) return;
  // Cells lie row by row: row 2, column 5 is index 165.
  state().cells[row * kVideoColumns + column] = cell;
  ++state().cell_writes;
}

Cell read_cell(int row, int column) {
  if (!on_screen(row, column)) return Cell{};
  return state().cells[row * kVideoColumns + column];
}

VideoMode bios_get_mode() { return current_display().mode(); }

std::uint16_t bios_ega_information(std::uint16_t cx) {
  // An EGA or later reports its memory and switches in CX; 0x0003 stands for
  // "colour, 256K", what every terminal is as far as the screen library cares.
  return current_display().has_ega() ? std::uint16_t{0x0003} : cx;
}

CursorReport bios_read_cursor(int) {
  return {state().cursor_shape, state().cursor_row, state().cursor_column};
}

void bios_set_cursor_shape(std::uint16_t shape) {
  state().cursor_shape = shape;
  ++state().shape_changes;
}

void bios_set_cursor_position(int, int row, int column) {
  // Stored unchecked, so readers must expect positions off the screen; the page is ignored.
  state().cursor_row = row;
  state().cursor_column = column;
}

void bios_clear_rectangle(int top, int left, int bottom, int right, std::uint8_t attribute) {
  // Clipping keeps the index inside the array. A rectangle wholly outside, such as top 30 against
  // bottom 24, runs no loop.
  top = std::max(top, 0);
  left = std::max(left, 0);
  bottom = std::min(bottom, kVideoRows - 1);
  right = std::min(right, kVideoColumns - 1);
  for (int row = top; row <= bottom; ++row) {
    for (int column = left; column <= right; ++column) {
      state().cells[row * kVideoColumns + column] = Cell{0x20, attribute};
    }
  }
}

void reset_video_state(std::uint16_t shape) {
  state() = VideoState{};
  // Must follow the reset, which puts the default shape back.
  state().cursor_shape = shape;
}

}  // namespace platform
