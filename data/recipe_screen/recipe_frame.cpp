/*
 * Paints the frame row by row into the current window: each horizontal row goes through one helper
 * and differs only in its end pieces, while the rows between get just their two sides. Box pieces
 * are worked out from BOXSET at the moment of drawing, so lines added later match the frame only
 * while BOXSET is unchanged.
 */
#include "data/recipe_screen/recipe_frame.h"

#include "screen/core/drawing.h"
#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"

namespace recipe_screen {
namespace {

constexpr std::int16_t kLabel = 2;  // attribute of titles and labels
constexpr std::int16_t kFrame = 5;  // attribute of the box pieces

// Box indexes of the current box set (screen_state.h positions).
std::int16_t piece(std::int16_t position) { return static_cast<std::int16_t>(11 * BOXSET + position); }
// With BOXSET 2, kHorizontal becomes box index 11 * 2 + 7 = 29.
constexpr std::int16_t kTopRight = 1, kTopLeft = 2, kBottomLeft = 3, kBottomRight = 4;
constexpr std::int16_t kLeftTee = 5, kRightTee = 6, kHorizontal = 7, kVertical = 8;

void horizontal_line(std::int16_t row, std::int16_t left, std::int16_t right) {
  POKE_W(row, 1, kFrame | kBoxFlag, piece(left));
  // Fills columns 2 to 79, between the two end pieces.
  REPHORIZ_W(row, 2, kFrame | kBoxFlag, kMainColumns - 2, piece(kHorizontal));
  POKE_W(row, kMainColumns, kFrame | kBoxFlag, piece(right));
}

void sides(std::int16_t row) {
  POKE_W(row, 1, kFrame | kBoxFlag, piece(kVertical));
  POKE_W(row, kMainColumns, kFrame | kBoxFlag, piece(kVertical));
}

}  // namespace

void draw_frame_line(std::int16_t row, FrameLine kind) {
  if (kind == FrameLine::kDivider) {
    horizontal_line(row, kLeftTee, kRightTee);
  } else {
    horizontal_line(row, kBottomLeft, kBottomRight);
  }
}

void draw_frame_sides(std::int16_t row) { sides(row); }

void use_recipe_palette() { COLOUR = MONITOR != 0 ? screen::kColourPalette : screen::kMonochromePalette; }

void draw_recipe_frame(const char* subtitle) {
  // The blanks take columns 23-24 and 58-59; the title fills 25-34, which leaves 35-57 for the
  // subtitle.
  REPHORIZ_W(1, 23, kLabel, 2, ' ');
  DISP_W(1, 25, kLabel, "PANTRIX - ");
  DISP_W(1, 35, kLabel, "%s", subtitle);
  REPHORIZ_W(1, 58, kLabel, 2, ' ');

  horizontal_line(2, kTopLeft, kTopRight);
  // The labels overwrite parts of the line just drawn, so they must come after it.
  DISP_W(2, 6, kLabel, "No.");
  DISP_W(2, 14, kLabel, "Name");
  DISP_W(2, 48, kLabel, "Catagory");
  DISP_W(2, 71, kLabel, "PrepTime");
  sides(3);
  horizontal_line(4, kLeftTee, kRightTee);
  DISP_W(4, 32, kLabel, " Ingredients ");
  for (std::int16_t row = 5; row <= 12; ++row) sides(row);
  draw_frame_line(13, FrameLine::kBottom);
}

}  // namespace recipe_screen
