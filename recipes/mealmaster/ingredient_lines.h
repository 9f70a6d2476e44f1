// Ingredient lines between the recipe table and MealMaster text. The
// table's ingredient line puts the thing to buy first and the rest after a
// comma ("Flour, 2 cups sifted"), so that the grocery list takes what
// stands before the comma; a MealMaster line has the amount and the unit
// in columns of their own before the text ("2 c  Flour, sifted").
#pragma once

#include <string>
#include <string_view>

#include "recipes/mealmaster/mealmaster_recipe.h"

namespace recipes {

// The table's line for a MealMaster ingredient: "Name, amount unit rest",
// where Name is the text up to its first comma or semicolon and rest what
// follows it; the text alone when there is no amount and no unit.
// Headings are no ingredient lines of the table (recipe_fitting.h).
std::string table_line(const MealMasterIngredient& ingredient);
// The same into `line`, whose storage is used again (an import makes one
// for each ingredient of every recipe).
void table_line(const MealMasterIngredient& ingredient, std::string& line);

// The MealMaster ingredient for a line of the table: amount and unit in
// their columns when the line reads "Name, amount [unit] [rest]" (the unit
// one of the table's) and table_line gives the very same line back; else
// the whole line as text, so that reading it again gives it unchanged.
MealMasterIngredient file_ingredient(std::string_view line);

}  // namespace recipes
