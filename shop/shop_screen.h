// The grocery-list program's screen: the recipe screen (recipe_frame.h,
// recipe_field_places.h) with the box of the selection under it, where each line
// added to the list is shown.
#pragma once

namespace shop {

// The subtitle of the title row.
inline constexpr const char* kSubtitle = " Making A Shopping List";

// Draws the whole frame into the current (main) window: the recipe frame
// of rows 1-13, then the box of rows 14-23 in attribute 5 with "Your
// Selection - to be added to the list " on row 16 and a line of 27 "_" on
// row 18, both in attribute 2.
void draw_shop_frame();

}  // namespace shop
