// The recipe editor's screen: the recipe screen of the other programs
// (data/recipe_screen/recipe_frame.h, data/recipe_screen/recipe_field_places.h) on rows 1-12, and under it,
// in the same box, a pane of nine rows (14-22) for the fields the upper
// part has no room for. The pane shows one of two pages: the instruction
// lines 1-9, or the lines 10-15 with the two hints and the remarks. Row 13
// is the dividing line that names the page; row 23 closes the box and
// carries the top menu.
#pragma once

#include <cstdint>

#include "data/table/recipe_table.h"

namespace recipes {

inline constexpr const char* kSubtitle = " Keeping The Recipe Box";

// The pages of the pane.
inline constexpr std::int16_t kFirstPage = 1;   // instruction lines 1-9
inline constexpr std::int16_t kSecondPage = 2;  // instruction lines 10-15, hints, remarks

// Draws the whole frame into the current (main) window, the pane on its
// first page with its fields empty.
void draw_editor_frame();

// Shows page `page` of the pane: its labels, and the fields of `recipe`,
// or their empty look when it is null. The page stays the one shown until
// another is asked for.
void show_pane(std::int16_t page, const RECIPE_REC* recipe);
std::int16_t pane_page();
// Makes the first page the one the next showing or clearing of the form
// draws, as at program start (a new recipe starts there; tests start afresh).
void forget_pane();

// Every field of `recipe` on the screen: the upper part (SHOW_RECIPE) and
// the pane's page in view.
void show_form(const RECIPE_REC& recipe);
// The empty look of every field on the screen.
void clear_form();

}  // namespace recipes
