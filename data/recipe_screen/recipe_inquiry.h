// Finding recipes on the recipe screen by a chosen key, and paging through
// them from the one found (the grocery-list program's Inquire mode).
#pragma once

#include <cstdint>

#include "data/recipe_screen/recipe_field_places.h"
#include "data/table/recipe_table.h"

namespace recipe_screen {

// The legends of paging.
inline constexpr const char* kInquireLegend = "^F1^ Help  ^Enter^ Select  ^Esc^ Exit> INQUIRE ";
inline constexpr const char* kBrowseLegend = "^F1^ Help  ^Enter^ Next  ^Tab^ Prev  ^Esc^ Exit > INQUIRE ";

// How a program shows recipes while paging: what is drawn for a recipe
// found and for none, the legends, the help number of F1 on a shown recipe
// (0: none), and what any other key on a shown recipe does (null: it is
// ignored). The defaults are the grocery-list program's.
struct InquiryScreen {
  void (*show)(const RECIPE_REC& recipe) = SHOW_RECIPE;
  void (*clear)() = CLEAR_RECIPE;
  const char* inquire_legend = kInquireLegend;
  const char* browse_legend = kBrowseLegend;
  std::int16_t browse_help = 0;
  void (*other_key)(std::int16_t key, const RECIPE_REC& shown) = nullptr;
};

// The search for the value in the key fields of `recipe`: TBL_EXACT for
// data::kExactMatch, else TBL_PART. A layer result code.
std::int16_t find_recipe(std::int16_t table, RECIPE_REC& recipe, std::int16_t match);

// Enters key `key` into an emptied `recipe` until a recipe is found: Enter
// searches by `match` (find_recipe), Tab reads the recipe before the
// table's position. What each read gives is shown (screen.show), a failure
// told with SCRN_STATUS, and the key is entered again from empty. True with
// the recipe found in `recipe` and on screen (the lock of its read still
// held); false when the user leaves with Esc.
bool find_one(std::int16_t table, RECIPE_REC& recipe, std::int16_t key, std::int16_t match,
              const InquiryScreen& screen = {});

// Asks for the key and match type (KEY_SELECT) and, unless the user gives
// up, pages through `table` by that key: the key is entered over the
// recipe last shown; Enter there searches; while a recipe is shown, Enter
// shows the next one and Tab the previous one (the lock released after
// each read); a failure is told with SCRN_STATUS and the key is entered
// again. Esc in the key field or on a shown recipe clears the fields and
// returns. `screen` tells how recipes are shown.
void inquire(std::int16_t table, RECIPE_REC& recipe, const InquiryScreen& screen = {});

}  // namespace recipe_screen
