// A MealMaster recipe fitted into one record of the recipe table, and the
// record turned back into a MealMaster recipe for export.
//
// Into the record go the title (NAME), the first category (CATAGORY), the
// ingredient lines (ingredient_lines.h), the directions wrapped into the
// 70-character instruction lines (each paragraph from a new line), and the
// yield (REMARKS). Paragraphs of the directions that read "Hint: TEXT" (at
// most 32 characters of text, two of them), "Preparation time: N minutes"
// and "Recipe number: N" (N from -99 to 999) fill the hints, PREPTIME and
// the number wanted; the export writes them so.
#pragma once

#include <cstdint>
#include <string>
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

// The record as a MealMaster recipe: every field but the empty ones, the
// instruction lines each a paragraph of its own, so that reading and
// fitting it again gives the same record.
MealMasterRecipe mealmaster_of(const RECIPE_REC& record);

}  // namespace recipes
