/*
 * Holds the display settings and turns the library's attribute and box indexes into real cells for
 * the platform's video layer. GET_TERM fills the globals from the video mode when CREATE_W makes
 * the first window, and SUBPOKE then looks up each cell in COLOUR and BOXES. CURSOR remembers the
 * last state it set, which lets it skip repeated calls and report the former state.
 */
#include "screen/core/screen_state.h"

#include <algorithm>
#include <cstring>

#include "platform/video/display.h"
#include "platform/video/video.h"
#include "runtime/core/fatal_exit.h"
#include "screen/core/window_stack.h"

namespace screen {

namespace {

constexpr std::uint16_t kHiddenShape = 0x2000;
// Differs from -1, 0 and 1, so the first CURSOR call with one of these reaches the BIOS.
constexpr std::int16_t kNoCursorState = -999;

std::uint16_t edit_cursor_shape = 0x010D;
std::int16_t cursor_state = kNoCursorState;
int last_row = platform::kVideoRows - 1;
int last_column = platform::kVideoColumns - 1;

// A fatal exit shows its message on a terminal in order, below the picture.
void hand_terminal_back_before_fatal_message() {
  platform::present();
  platform::release(platform::Leave::below_picture);
}

// Registered when the program starts, so that every ABORT_MESS of a program
// that draws hands the terminal back first.
const bool fatal_exit_hook_registered = [] {
  runtime::set_fatal_exit_hook(&hand_terminal_back_before_fatal_message);
  return true;
}();

}  // namespace

// Repeats the initial values of the globals, so a changed initialiser must be changed here too, or
// tests start from another state than programs do.
void reset_screen_state() {
  SCRN = 0xB8;
  SNOWWAIT = 0;
  MONITOR = 0;
  _PAGE = 0;
  COLOUR = kColourPalette;
  MONO = kMonochromePalette;
  _CURSORG = 0x0607;
  RESETCURS = kNoCursorState;
  BLKBUF.fill(0);
  BOXES = kBoxSets;
  BOXMAX = 7;
  BOXSET = 0;
  edit_cursor_shape = 0x010D;
  cursor_state = kNoCursorState;
  last_row = platform::kVideoRows - 1;
  last_column = platform::kVideoColumns - 1;
  (void)fatal_exit_hook_registered;
}

}  // namespace screen

std::uint8_t SCRN = 0xB8;
std::uint8_t SNOWWAIT = 0;
std::uint8_t MONITOR = 0;
std::uint8_t _PAGE = 0;
std::array<std::uint8_t, 16> COLOUR = screen::kColourPalette;
std::array<std::uint8_t, 16> MONO = screen::kMonochromePalette;
std::uint16_t _CURSORG = 0x0607;
std::int16_t RESETCURS = -999;
std::array<std::uint8_t, 160> BLKBUF{};
std::array<std::uint8_t, 77> BOXES = screen::kBoxSets;
std::int16_t BOXMAX = 7;
std::int16_t BOXSET = 0;

std::int16_t GET_TERM() {
  using namespace screen;
  const platform::VideoMode mode = platform::bios_get_mode();
  last_column = mode.columns - 1;
  _PAGE = static_cast<std::uint8_t>(mode.page);
  if (mode.mode == 7) {
    SNOWWAIT = 0;
    SCRN = 0xB0;
    edit_cursor_shape = 0x0B0C;
  } else {
    SNOWWAIT = platform::bios_ega_information(0) == 0 ? 1 : 0;
    SCRN = 0xB8;
    edit_cursor_shape = 0x010D;
  }
  MONITOR = mode.mode == 3 ? 1 : 0;
  const bool colour = mode.mode == 3;
  // Mode 3 makes the colour palette active. In other modes the two trade places, so SWAP_ATTR
  // still has the other one to switch to.
  COLOUR = colour ? kColourPalette : kMonochromePalette;
  MONO = colour ? kMonochromePalette : kColourPalette;
  // Must be read before CURSOR(0) hides the cursor, or the hidden shape would be saved and state
  // -1 could not show the cursor again.
  _CURSORG = platform::bios_read_cursor(_PAGE).shape;
  CURSOR(0);
  for (std::size_t cell = 0; cell < BLKBUF.size() / 2; ++cell) {
    BLKBUF[2 * cell] = 0x20;
    BLKBUF[2 * cell + 1] = screen::attribute::kNormal;
  }
  last_row = platform::kVideoRows - 1;
  return 1;
}

void SUBPOKE(std::int16_t row, std::int16_t col, std::int16_t attr, std::int16_t ch) {
  // Only bits 0-3 pick the colour: attr 21 is index 5 with the box flag.
  const std::uint8_t attribute = COLOUR[static_cast<std::size_t>(attr & 15)];
  std::uint8_t character = static_cast<std::uint8_t>(ch);
  if (attr & kBoxFlag) {
    const int index = static_cast<std::uint8_t>(ch);
    // Index 1 is BOXES[0]. An index of 0 or above 77 gives a blank instead of a read outside the
    // table.
    character = index >= 1 && index <= 77 ? BOXES[static_cast<std::size_t>(index - 1)] : std::uint8_t{0x20};
  }
  // No retrace wait: no terminal is a CGA, whatever SNOWWAIT says.
  platform::write_cell(row, col, platform::Cell{character, attribute});
}

std::int16_t CURSOR(std::int16_t state) {
  using namespace screen;
  if (state == cursor_state) return state;
  const std::uint16_t shape = state == -1 ? _CURSORG : state == 1 ? edit_cursor_shape : kHiddenShape;
  platform::bios_set_cursor_shape(shape);
  const std::int16_t previous = cursor_state;
  cursor_state = state;
  return previous;
}

void MOVETO(std::int16_t row, std::int16_t col) {
  platform::bios_set_cursor_position(_PAGE, row, col);
  FLUSHLN();
}

void RESETSCR() {
  using namespace screen;
  FLUSHSCR();
  platform::bios_clear_rectangle(0, 0, last_row, last_column, 0x07);
  RESETCURS = CURSOR(-1);
  MOVETO(1, 1);
  // Set last, because FLUSHSCR clears it. While it is 1, POKE_W only stores into buffers, so the
  // blank screen stays untouched until the next full flush.
  ON_CREATE = 1;
}

void SWAP_ATTR() {
  std::swap(COLOUR, MONO);
}
