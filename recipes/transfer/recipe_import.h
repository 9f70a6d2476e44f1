// Importing MealMaster files into the recipe table: the files are read and
// every recipe fitted into a record (recipe_fitting.h) before anything is
// written; the recipes that do not fit are listed in a report, and the user
// chooses to cut them to fit or to skip them; then each recipe is added as
// a record of its own, numbered by its "Recipe number:" when that is free,
// else by the next free number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/status.h"
#include "recipes/transfer/recipe_fitting.h"

namespace recipes {

struct ImportedRecipe {
  std::string file;  // the name the file was given by
  FittedRecipe fitted;
};

// The recipes of the MealMaster file `name` (a DOS-like name, found
// whatever its case), fitted; an error when it cannot be read. A file in
// UTF-8 is converted to the table's code page; characters the code page
// lacks become "?" and are counted in `replaced`.
platform::Result<std::vector<ImportedRecipe>> read_import_file(const std::string& name, int* replaced);

// The recipes that do not fit.
int count_not_fitting(const std::vector<ImportedRecipe>& recipes);

// The report of what does not fit: for each such recipe a line with its
// file, line and title, then one indented line for each field.
std::vector<std::string> cut_report(const std::vector<ImportedRecipe>& recipes);

// What to do with the recipes that do not fit.
enum class Overflow { kCut, kSkip };

struct ImportOutcome {
  int imported = 0;  // records added
  int cut = 0;       // of them, cut to fit
  int skipped = 0;   // not added: did not fit (with kSkip), or no number was free
  std::vector<std::string> notes;  // numbers given instead of the wanted ones, recipes without a number
  std::int16_t failure = 0;        // the result of the add that failed (nothing after it was added), or 0
};

// Adds the recipes to the open table: the wanted numbers that are free go
// to their recipes first, in file order; the others get the next free
// numbers. Stops at the first add that fails.
ImportOutcome store_imported(std::int16_t table, const std::vector<ImportedRecipe>& recipes, Overflow overflow);

// One line that sums the outcome up: "47 recipes imported, 1 of them cut
// to fit" and the like.
std::string outcome_line(const ImportOutcome& outcome);

}  // namespace recipes
