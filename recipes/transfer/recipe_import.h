// Importing MealMaster files into the recipe table, in two passes over the
// files, each holding one recipe at a time: a survey fits every recipe
// into a record and keeps what the report of the recipes that do not fit
// needs; the user then chooses to cut them to fit or to skip them; the
// import reads the files again (on a thread of its own, a few batches of
// fitted recipes ahead) and adds every recipe as one bulk change of the
// table (data/table/bulk_append.h), so that a kill leaves the table as it
// was or with the whole import. A recipe is numbered by its "Recipe
// number:" when that is free, else by the next free number, else stored
// without a number (0); one that the table holds already (the same name
// and fields, whatever its number) is left out unless asked for.
#pragma once

#include <bitset>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/status.h"
#include "recipes/mealmaster/mealmaster_recipe.h"
#include "recipes/mealmaster/text_encoding.h"
#include "recipes/transfer/recipe_fitting.h"

namespace recipes {

// Hands each recipe of the MealMaster file `name` (a DOS-like name, found
// whatever its case) on as it is read; `recipe` returns false to stop. A
// file in UTF-8 or Latin-1 is converted to the table's code page;
// characters the code page lacks become "?" and are counted in `replaced`.
// When `encoding` holds the file's character set (from an earlier read),
// it is not guessed again; else it gets what was guessed. A pipe or a
// device is refused: an import reads its files twice.
platform::Status read_recipes(const std::string& name, int* replaced,
                              const std::function<bool(MealMasterRecipe&&)>& recipe,
                              std::optional<TextEncoding>* encoding = nullptr);

struct ImportedRecipe {
  std::string file;  // the name the file was given by
  FittedRecipe fitted;
};

// Every recipe of the file, fitted (for small files and tests).
platform::Result<std::vector<ImportedRecipe>> read_import_file(const std::string& name, int* replaced);

// What the survey keeps.
struct ImportSurvey {
  static constexpr int kReportedRecipes = 500;  // the report lists so many of those that do not fit
  int recipes = 0;
  int not_fitting = 0;
  int replaced = 0;
  // The report of what does not fit: for each such recipe a line with its
  // file, line and title, then one indented line for each field.
  std::vector<std::string> report;
  // The numbers that the recipes want, those that fit and those that do not.
  std::bitset<1099> wanted_fitting, wanted_not_fitting;
  std::map<std::string, TextEncoding> encodings;  // of each file surveyed
};

// Surveys the file `name` into `survey`: the number of its recipes, or why
// it cannot be read.
platform::Result<int> survey_import_file(const std::string& name, ImportSurvey& survey);

// What to do with the recipes that do not fit.
enum class Overflow { kCut, kSkip };

struct ImportChoice {
  Overflow overflow = Overflow::kCut;
  bool duplicates = false;  // add the recipes the table holds already all the same
};

struct ImportOutcome {
  int imported = 0;    // records added
  int cut = 0;         // of them, cut to fit
  int skipped = 0;     // not added: they did not fit (with kSkip)
  int duplicates = 0;  // not added: the table holds them already
  int unnumbered = 0;  // added without a number: every number was in use
  std::int16_t failure = 0;   // the layer's result that stopped the import (nothing was added), or 0
  std::string read_failure;   // why a file could not be read again (nothing was added), or empty
};

// A note on one recipe as the import goes ("FILE, line 16: \"Bread\":
// number 102 is taken, it became 105"); at most a few of each kind, and
// then how many more.
using ImportNotes = std::function<void(const std::string&)>;

// Adds the recipes of `files` to the open `table` as `survey` saw them.
ImportOutcome import_recipes(std::int16_t table, const std::vector<std::string>& files, const ImportSurvey& survey,
                             const ImportChoice& choice, const ImportNotes& note);

// One line that sums the outcome up: "47 recipes imported, 1 of them cut
// to fit" and the like.
std::string outcome_line(const ImportOutcome& outcome);

}  // namespace recipes
