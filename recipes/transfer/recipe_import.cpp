#include "recipes/transfer/recipe_import.h"

#include "data/table/recipe_table.h"
#include "platform/dos/dos_file_names.h"
#include "platform/settings/settings.h"
#include "platform/files/whole_file.h"
#include "recipes/mealmaster/mealmaster_reader.h"
#include "recipes/transfer/recipe_numbers.h"
#include "recipes/mealmaster/text_encoding.h"

namespace recipes {
namespace {

std::string plural(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

bool fits(const ImportedRecipe& recipe) { return recipe.fitted.shortfalls.empty(); }

// The numbers the recipes to be added get, in their order: the wanted ones
// that are free first, then the next free ones; 0 where none is left.
std::vector<std::int16_t> numbers_for(std::int16_t table, const std::vector<const ImportedRecipe*>& adding) {
  FreeNumbers numbers(table);
  std::vector<std::int16_t> given(adding.size(), 0);
  for (std::size_t i = 0; i < adding.size(); ++i) {
    const std::int16_t wanted = adding[i]->fitted.wanted_number;
    if (numbers.free(wanted)) given[i] = numbers.take(wanted);
  }
  for (std::int16_t& number : given) {
    if (number == 0) number = numbers.take();
  }
  return given;
}

std::string where(const ImportedRecipe& recipe) {
  return recipe.file + ", line " + std::to_string(recipe.fitted.line) + ": \"" + recipe.fitted.title + "\"";
}

}  // namespace

platform::Result<std::vector<ImportedRecipe>> read_import_file(const std::string& name, int* replaced) {
  const platform::Result<std::string> path = platform::linux_path_of(name, platform::Settings());
  if (!path.ok()) return path.error();
  const platform::Result<std::string> bytes = platform::read_whole_file(path.value());
  if (!bytes.ok()) return bytes.error();
  const Cp437Text text = as_cp437(bytes.value());
  if (replaced != nullptr) *replaced += text.replaced;
  std::vector<ImportedRecipe> recipes;
  for (const MealMasterRecipe& recipe : read_mealmaster(text.text)) recipes.push_back({name, fit_recipe(recipe)});
  return recipes;
}

int count_not_fitting(const std::vector<ImportedRecipe>& recipes) {
  int count = 0;
  for (const ImportedRecipe& recipe : recipes) count += fits(recipe) ? 0 : 1;
  return count;
}

std::vector<std::string> cut_report(const std::vector<ImportedRecipe>& recipes) {
  std::vector<std::string> lines;
  for (const ImportedRecipe& recipe : recipes) {
    if (fits(recipe)) continue;
    lines.push_back(where(recipe));
    for (const std::string& shortfall : recipe.fitted.shortfalls) lines.push_back("    " + shortfall);
  }
  return lines;
}

ImportOutcome store_imported(std::int16_t table, const std::vector<ImportedRecipe>& recipes, Overflow overflow) {
  ImportOutcome outcome;
  std::vector<const ImportedRecipe*> adding;
  for (const ImportedRecipe& recipe : recipes) {
    if (fits(recipe) || overflow == Overflow::kCut) {
      adding.push_back(&recipe);
    } else {
      ++outcome.skipped;
    }
  }
  const std::vector<std::int16_t> numbers = numbers_for(table, adding);
  for (std::size_t i = 0; i < adding.size(); ++i) {
    const ImportedRecipe& recipe = *adding[i];
    if (numbers[i] == 0) {
      outcome.notes.push_back(where(recipe) + " not imported: every number from 1 to 999 is in use");
      ++outcome.skipped;
      continue;
    }
    const std::int16_t wanted = recipe.fitted.wanted_number;
    if (wanted != 0 && wanted != numbers[i]) {
      outcome.notes.push_back(where(recipe) + ": number " + std::to_string(wanted) + " is taken, it became " +
                              std::to_string(numbers[i]));
    }
    RECIPE_REC record = recipe.fitted.record;
    record.NUMBER = numbers[i];
    if (const std::int16_t result = TBL_ADDREC(table, &record)) {
      outcome.failure = result;
      break;
    }
    ++outcome.imported;
    if (!fits(recipe)) ++outcome.cut;
  }
  return outcome;
}

std::string outcome_line(const ImportOutcome& outcome) {
  std::string line = plural(outcome.imported, "recipe", "recipes") + " imported";
  if (outcome.cut > 0) line += ", " + std::to_string(outcome.cut) + " of them cut to fit";
  if (outcome.skipped > 0) line += "; " + std::to_string(outcome.skipped) + " skipped";
  return line;
}

}  // namespace recipes
