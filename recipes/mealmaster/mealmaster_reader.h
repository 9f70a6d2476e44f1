// Reading MealMaster text: every recipe a file holds, in file order.
#pragma once

#include <string_view>
#include <vector>

#include "recipes/mealmaster/mealmaster_recipe.h"

namespace recipes {

// The recipes of `text` (code page 437; line ends LF, CR LF or CR; tabs at
// every 8th column; a Ctrl+Z ends the text). A recipe begins at a header
// line, or at a "Title:" line outside any recipe, and ends at its end
// line, at the next header line or at the end of the text. Lines outside
// recipes are passed over.
std::vector<MealMasterRecipe> read_mealmaster(std::string_view text);

}  // namespace recipes
