// One recipe of a MealMaster text file as the file has it, before it is
// fitted into the recipe table's record (recipe_fitting.h). The format
// (docs/formats/mealmaster.md): a header line of at least five "M" or "-"
// characters naming Meal-Master; the lines "Title:", "Categories:" and
// "Yield:" (or "Servings:"); the ingredients in columns (amount in 1-7,
// unit code in 9-10, text from 12; a right column from 42), with headings
// of their own and continuation lines that begin with "-"; the directions
// as free text in paragraphs; an end line of "MMMMM" or of dashes alone.
#pragma once

#include <string>
#include <vector>

namespace recipes {

struct MealMasterIngredient {
  std::string amount;    // "1 1/2", "3/4", "" (as written)
  std::string unit;      // unit code, "c", "ts", "" (as written)
  std::string text;      // with its continuation lines joined by blanks
  bool heading = false;  // a heading inside the ingredients: `text` is its title
};

struct MealMasterParagraph {
  std::string text;        // its lines joined by blanks
  bool at_margin = false;  // its first line begins in column 1, where direction text is not written
};

struct MealMasterRecipe {
  int line = 0;  // line of the file (from 1) where the recipe begins
  std::string title;
  std::vector<std::string> categories;
  std::string yield;  // after "Yield:"; "4 servings" for "Servings: 4"
  std::vector<MealMasterIngredient> ingredients;
  std::vector<MealMasterParagraph> directions;
  // Characters not kept past the reader's bounds on the text of a recipe
  // and on a line: a recipe whose end line is missing, a run of
  // continuation lines or a file without line ends could take in a whole
  // file.
  long dropped = 0;
};

}  // namespace recipes
