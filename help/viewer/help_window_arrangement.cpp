// Opening the help window, its limits on the screen, resizing and moving.
#include <algorithm>

#include "help/viewer/help_viewer.h"
#include "help/viewer/help_window.h"
#include "screen/core/drawing.h"
#include "screen/core/key_codes.h"
#include "screen/widgets/key_legend.h"
#include "screen/core/keyboard.h"
#include "screen/core/screen_state.h"

WINPOS H_WINDOW;

namespace {

namespace key = screen::key_code;

constexpr const char* kResizeLegend = "^Arrows^ Resize  ^Enter^ Accept  ^Esc^ Abort";
constexpr const char* kMoveLegend = "^Arrows^ Move  ^Enter^ Accept  ^Esc^ Abort";

// The screen the help window stays on: columns 1-80, rows 1-23 (row 24 is
// the key legend's).
constexpr std::int16_t kScreenColumns = 80;
constexpr std::int16_t kScreenRows = 23;
constexpr std::int16_t kNarrowest = 10;
constexpr std::int16_t kLowest = 4;
constexpr std::int16_t kWidestTab = 8;

// std::clamp is undefined when low exceeds high; raising high to low rules that out, and low wins.
std::int16_t clamped(std::int16_t value, std::int16_t low, std::int16_t high) {
  return std::clamp(value, low, std::max(low, high));
}
// The largest width that still ends at column 80: from column 30 it is 51, since 30 + 51 - 1 = 80.
std::int16_t widest_at(const HELP_HEADER& header) { return static_cast<std::int16_t>(kScreenColumns + 1 - header.col); }
std::int16_t highest_at(const HELP_HEADER& header) { return static_cast<std::int16_t>(kScreenRows + 1 - header.row); }

// DELETE_W takes no window argument, so the help window must be the current one; the options menu
// deletes its own window before resizing. The new window has no text until DISPLAY is called.
void reopen(const HELP_HEADER& header) {
  DELETE_W();
  SETUP_W(header);
}

}  // namespace

namespace help {

// Size is settled before place, because the limits for col and row depend on the final width and
// height. For example, width 40 at column 60 keeps its width and moves to column 41.
void fit_on_screen(HELP_HEADER& header) {
  header.width = clamped(header.width, kNarrowest, kScreenColumns);
  header.height = clamped(header.height, kLowest, kScreenRows);
  header.col = clamped(header.col, 1, static_cast<std::int16_t>(kScreenColumns + 1 - header.width));
  header.row = clamped(header.row, 1, static_cast<std::int16_t>(kScreenRows + 1 - header.height));
  if (header.tab_setting < 1 || header.tab_setting > kWidestTab) header.tab_setting = DEFAULT_HEADER.tab_setting;
}

void draw_frame(const HELP_HEADER& header) {
  // Box sets 7-15 do not exist (the header's digit allows them) and 255
  // means no frame: neither draws anything.
  if (header.box_style >= 0 && header.box_style < BOXMAX) BORDER_W(header.box_style, header.box_attr);
}

}  // namespace help

void SETUP_W(const HELP_HEADER& header) {
  H_WINDOW = WINPOS{};
  NCREATE_W(header.row, header.col, header.height, header.width, &H_WINDOW);
  help::draw_frame(header);
}

// Applies each key to the header and then rebuilds the window from it, so header and window stay
// in step. The scroll position is not touched here; DISPLAY_HELP works out new scrolling limits
// once the menu returns.
void RESIZE_W(HELP_HEADER& header) {
  const std::int16_t width_before = header.width;
  const std::int16_t height_before = header.height;
  KEYS_W(kResizeLegend);
  for (bool first_key = true;; first_key = false) {
    const std::int16_t code = INCHAR();
    if (code == key::enter) return;
    if (code == key::esc) {
      // Nothing has been changed or reopened yet, so the window can stay as it is.
      if (first_key) return;
      header.width = width_before;
      header.height = height_before;
      reopen(header);
      DISPLAY(header);
      return;
    }
    if (code == key::left && header.width > kNarrowest) --header.width;
    if (code == key::right && header.width < widest_at(header)) ++header.width;
    if (code == key::up && header.height > kLowest) --header.height;
    if (code == key::down && header.height < highest_at(header)) ++header.height;
    // Runs for every key other than Enter and Esc, even one that left the size unchanged.
    reopen(header);
    KEYS_W(kResizeLegend);
    DISPLAY(header);
  }
}

// Shifts the existing window instead of reopening it. MV_W takes a distance, not a place, so the
// header must be updated by the same amounts or later limits and the way back on Esc would be
// wrong.
void MOVE_W(HELP_HEADER& header) {
  const std::int16_t row_before = header.row;
  const std::int16_t col_before = header.col;
  KEYS_W(kMoveLegend);
  for (;;) {
    const std::int16_t code = INCHAR();
    if (code == key::enter) return;
    if (code == key::esc) {
      // Computed before the header is restored, as it needs the current place: a window moved from
      // row 5 to row 8 is shifted by -3.
      MV_W(static_cast<std::int16_t>(row_before - header.row), static_cast<std::int16_t>(col_before - header.col));
      header.row = row_before;
      header.col = col_before;
      DISPLAY(header);
      return;
    }
    std::int16_t rows = 0;
    std::int16_t cols = 0;
    if (code == key::left && header.col >= 2) cols = -1;
    // With width 40 the last step goes from column 40 to 41, where the window covers columns 41 to
    // 80.
    if (code == key::right && header.col < kScreenColumns + 1 - header.width) cols = 1;
    if (code == key::up && header.row > 1) rows = -1;
    if (code == key::down && header.row < kScreenRows + 1 - header.height) rows = 1;
    // Other keys, and arrows against the screen's edge, cause no move and no repaint.
    if (rows == 0 && cols == 0) continue;
    header.row = static_cast<std::int16_t>(header.row + rows);
    header.col = static_cast<std::int16_t>(header.col + cols);
    MV_W(rows, cols);
    DISPLAY(header);
  }
}
