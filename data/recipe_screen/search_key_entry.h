// Entering a search key on the recipe screen: the field of the chosen key
// is edited in its place (recipe_field_places.h), in the recipe record that also
// carries the key to the table access layer.
#pragma once

#include <cstdint>

#include "data/table/recipe_table.h"

namespace recipe_screen {

// Key numbers of the recipe keys (RECIPE_KEYFIELDS): 1 "No.", 2 "nAme",
// 3 "Catagory", 4-6 ingredient lines 1-3.
inline constexpr std::int16_t kNumberKey = 1;
inline constexpr std::int16_t kNameKey = 2;
inline constexpr std::int16_t kCatagoryKey = 3;
inline constexpr std::int16_t kFirstIngredientKey = 4;
inline constexpr std::int16_t kLastIngredientKey = 6;

// Edits the field of key `key` (1-6) of `recipe` with INPUT_W, Esc and Tab
// as the extra exit keys, and shows it again. Only Enter stores the value
// (a number left empty is 0); after Tab or Esc the field keeps what it
// held. Returns 0 for Enter, 2 for Tab, 3 for Esc. Another key number is
// our bug: nothing is edited and Esc comes back.
std::int16_t enter_search_key(RECIPE_REC& recipe, std::int16_t key);

}  // namespace recipe_screen
