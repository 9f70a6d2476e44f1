// Writing MealMaster text: one recipe in the one-column layout, as the
// reader (mealmaster_reader.h) and other programs of the format read it.
#pragma once

#include <string>

#include "recipes/mealmaster/mealmaster_recipe.h"

namespace recipes {

// The header line every written recipe begins with.
inline constexpr const char* kHeaderLine = "MMMMM----- Recipe from pantrix in Meal-Master format";

// The recipe's lines, each ended by "\n": the header line, the title,
// categories and yield lines, the ingredients (amount right-aligned in
// columns 1-7, unit in 9-10, text from 12, a text longer than 28
// characters going on in continuation lines), the directions as
// paragraphs between blank lines, and the end line "MMMMM".
std::string mealmaster_text(const MealMasterRecipe& recipe);

}  // namespace recipes
