// The upper half of the recipe screen: the palette of the recipe programs
// and the frame around one recipe's header row and ingredient lines, in the
// full-screen main window (24 rows by 80 columns at screen row 1; row 24
// carries the key legends). The grocery-list program draws its own lower
// box under it; the recipe editor goes on with the same box instead, from
// a dividing line on row 13 (the frame lines below).
#pragma once

#include <cstdint>

namespace recipe_screen {

// The main window's size and place: all of the screen above the message line.
inline constexpr std::int16_t kMainRows = 24;
inline constexpr std::int16_t kMainColumns = 80;

// Puts the colour or the monochrome attribute set in COLOUR, by MONITOR.
void use_recipe_palette();

// Draws rows 1 to 13 of the current (main) window: the title "PANTRIX - "
// and `subtitle` (at most 23 characters) on row 1 between blanks, all in
// attribute 2; the box of rows 2 to 13 in attribute 5 with the column
// labels "No.", "Name", "Catagory" and "PrepTime" on its top line and
// " Ingredients " on the dividing line of row 4.
void draw_recipe_frame(const char* subtitle);

// One line of the frame across the whole main window, in attribute 5.
enum class FrameLine {
  kBottom,   // bottom-left corner, line, bottom-right corner
  kDivider,  // left tee, line, right tee: the box goes on below it
};
void draw_frame_line(std::int16_t row, FrameLine kind);
// The frame's vertical lines at columns 1 and 80 of `row`.
void draw_frame_sides(std::int16_t row);

}  // namespace recipe_screen
