// Writing MealMaster text: one recipe in Meal-Master's own layout, as the
// reader (mealmaster_reader.h) and other programs of the format read it.
#pragma once

#include <string>

#include "recipes/mealmaster/mealmaster_recipe.h"

namespace recipes {

// The header line every written recipe begins with.
inline constexpr const char* kHeaderLine = "MMMMM----- Recipe from pantrix in Meal-Master format";

// The recipe's lines, each ended by "\n": the header line; the title, the
// categories and the yield (the last two when there are any); the
// ingredients (amount right-aligned in columns 1-7, unit in 9-10, text
// from 12, a text longer than 28 characters going on in continuation
// lines; a run of short ones between headings in two columns, the right
// one from column 42); the directions as paragraphs between blank lines,
// wrapped at 75 characters and indented by two blanks, so that no line of
// them reads as a mark; the paragraphs `at_margin` from column 1; the end
// line "MMMMM". A text that would read as something else is written so
// that it reads back as itself: an ingredient text beginning with "-"
// from column 13, a ":" line before directions whose first line would
// read as an ingredient.
std::string mealmaster_text(const MealMasterRecipe& recipe);

}  // namespace recipes
