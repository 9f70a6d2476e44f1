// A MealMaster recipe fitted into one record of the recipe table, and the
// record turned back into a MealMaster recipe for export.
//
// Into the record go the title (NAME), the first category (CATAGORY), the
// ingredient lines (ingredient_lines.h), the directions wrapped into the
// 70-character instruction lines (each paragraph from a new line, one that
// fits a line kept as it is), and the yield (REMARKS). Headings among the
// ingredients are no ingredient lines, so that the grocery list's walk
// through the lines goes on past them: they go into the first instruction
// line as "Headings: 1 CRUST; 4 FILLING" (each with the ingredient line it
// stands before). Paragraphs of the directions that begin in column 1 and
// read "Hint: TEXT" (at most 32 characters of text, two of them),
// "Preparation time: N minutes" (N from 0 to 999, as the form takes it),
// "Recipe number: N" (N from -99 to 999) or "Category: TEXT" fill the
// hints, PREPTIME, the number wanted and CATAGORY; the export writes them
// so, and writes instruction text indented, where it is never taken so.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/table/recipe_table.h"
#include "recipes/mealmaster/mealmaster_recipe.h"

namespace recipes {

struct FittedRecipe {
  std::string title;              // as the file has it
  int line = 0;                   // where it begins in its file
  RECIPE_REC record{};            // every field cut to its width; NUMBER 0
  std::int16_t wanted_number = 0; // from "Recipe number: N", else 0
  // What did not fit, one entry each ("title: 44 characters, 30 fit");
  // empty when nothing was cut.
  std::vector<std::string> shortfalls;
};

FittedRecipe fit_recipe(const MealMasterRecipe& recipe);
// The same into `fitted`, whose storage is used again (an import fits
// recipe after recipe).
void fit_recipe(const MealMasterRecipe& recipe, FittedRecipe& fitted);

// `text` as a report quotes it: in double quotes, cut after 100
// characters with "..." (a title or a line may be as long as a line of the
// file, and the report of an import holds hundreds of recipes).
std::string quoted(std::string_view text);

// The record as a MealMaster recipe: every field but the empty ones,
// instruction lines that wrapping a paragraph gives joined into that
// paragraph, so that reading and fitting it again gives the same record.
MealMasterRecipe mealmaster_of(const RECIPE_REC& record);

}  // namespace recipes
