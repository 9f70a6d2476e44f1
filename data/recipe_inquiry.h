// Finding recipes on the recipe screen by a chosen key, and paging through
// them from the one found (the grocery-list program's Inquire mode).
#pragma once

#include <cstdint>

#include "data/recipe_table.h"

namespace recipe_screen {

// The legends of paging.
inline constexpr const char* kInquireLegend = "^F1^ Help  ^Enter^ Select  ^Esc^ Exit> INQUIRE ";
inline constexpr const char* kBrowseLegend = "^F1^ Help  ^Enter^ Next  ^Tab^ Prev  ^Esc^ Exit > INQUIRE ";

// The search for the value in the key fields of `recipe`: TBL_EXACT for
// data::kExactMatch, else TBL_PART. A layer result code.
std::int16_t find_recipe(std::int16_t table, RECIPE_REC& recipe, std::int16_t match);

// Asks for the key and match type (KEY_SELECT) and, unless the user gives
// up, pages through `table` by that key: the key is entered over the
// recipe last shown; Enter there searches; while a recipe is shown, Enter
// shows the next one and Tab the previous one (the lock released after
// each read); a failure is told with SCRN_STATUS and the key is entered
// again. Esc in the key field or on a shown recipe clears the fields and
// returns.
void inquire(std::int16_t table, RECIPE_REC& recipe);

}  // namespace recipe_screen
