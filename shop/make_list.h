// MakeList: finding a recipe by a chosen key and picking its ingredient
// lines onto the grocery list, one recipe after another.
#pragma once

namespace shop {

inline constexpr const char* kSearchLegend = "^F1^ Help  ^Enter^ Select  ^Esc^ Exit> SEARCH ";

// Asks for the key and match type (KEY_SELECT; Esc returns at once), shows
// the ingredient numbers, then repeats: the key is entered into an empty
// record; Enter searches (partial or exact, by the match type), Tab shows
// the recipe before the table's current position, Esc clears the fields,
// blanks the numbers and returns. A failure is told with SCRN_STATUS and
// the key is entered again; a recipe found goes to PICK_ITEMS, and after
// it the lock is released and the fields cleared.
void make_list();

}  // namespace shop
