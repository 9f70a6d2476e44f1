// The PC's text video: an 80x25 memory of (character, attribute) cells and
// the BIOS video services the screen library calls. What the cells look like
// somewhere is the current display's business (platform/video/display.h); this file
// only keeps them. Not thread-safe: the programs are single-threaded.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

inline constexpr int kVideoRows = 25;
inline constexpr int kVideoColumns = 80;

// One cell of video memory: a code page 437 character and a PC attribute byte
// (foreground 0-15 in bits 0-3, background 0-7 in bits 4-6, blink in bit 7).
struct Cell {
  std::uint8_t character = 0x20;
  std::uint8_t attribute = 0x07;
  friend bool operator==(Cell, Cell) = default;
};

using CellMemory = std::array<Cell, kVideoRows * kVideoColumns>;

// Cursor shape: start scan line in the high byte, end line in the low byte;
// bit 5 of the start line (0x2000) hides the cursor.
inline constexpr std::uint16_t kHiddenCursorShape = 0x2000;

// Everything the video adapter holds, for the display that shows it.
struct VideoState {
  CellMemory cells{};
  std::uint16_t cursor_shape = 0x0607;
  int cursor_row = 0;
  int cursor_column = 0;
  std::uint64_t cell_writes = 0;    // write_cell calls (SUBPOKE stores)
  std::uint64_t shape_changes = 0;  // bios_set_cursor_shape calls
};

const VideoState& video_state();

// The store of SUBPOKE: one cell at 0-based (row, column). Positions off the
// 80x25 screen are ignored (and not counted).
void write_cell(int row, int column, Cell cell);
Cell read_cell(int row, int column);

// --- BIOS video services -------------------------------------------------

// Service 0Fh: the video mode (3 colour text, 7 monochrome), the number of
// columns and the active display page.
struct VideoMode {
  int mode = 3;
  int columns = kVideoColumns;
  int page = 0;
};
VideoMode bios_get_mode();

// Service 12h with BL = 10h: CX as the adapter leaves it; an adapter without
// EGA leaves the value passed in.
std::uint16_t bios_ega_information(std::uint16_t cx);

// Service 03h: the cursor's shape and position on a page.
struct CursorReport {
  std::uint16_t shape = 0;
  int row = 0;
  int column = 0;
};
CursorReport bios_read_cursor(int page);

// Service 01h: sets the cursor shape.
void bios_set_cursor_shape(std::uint16_t shape);

// Service 02h: places the cursor at 0-based (row, column) of a page.
void bios_set_cursor_position(int page, int row, int column);

// Service 07h with AL = 0: blanks the rectangle (inclusive corners) with
// character 0x20 in `attribute`. The rectangle is cut to the screen.
void bios_clear_rectangle(int top, int left, int bottom, int right, std::uint8_t attribute);

// Puts the adapter in its power-on state: blank cells in attribute 07, the
// cursor at the top left in `shape`, counts at zero. Used when a display is
// chosen.
void reset_video_state(std::uint16_t shape);

}  // namespace platform
