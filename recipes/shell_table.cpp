/*
 * Opens the recipe table for the shell commands and turns a failure into one line on the error
 * stream and an empty result.
 */
#include "recipes/shell_table.h"

#include <ostream>
#include <string>

#include "data/table/recipe_table.h"
#include "recipes/mealmaster/text_encoding.h"

namespace recipes {

void tell_error(std::ostream& errors, std::string_view line) { errors << "recipes: " << as_utf8(line) << '\n'; }

std::optional<std::int16_t> open_shell_table(bool reading_only, std::ostream& errors) {
  data::use_tables_for_reading_only(reading_only);
  const std::int16_t table = RECIPE_OPEN(reading_only ? data::kMustExist : data::kOpenOrCreate);
  // Turned off again before the result is looked at, so that no return below leaves later opens in
  // reading-only mode.
  data::use_tables_for_reading_only(false);
  if (table >= 0) return table;
  if (reading_only && table == data::kTblNotDataFile) {
    tell_error(errors, "there is no recipe table RECIPES.DBF in this directory");
  } else if (table != data::kTblReported) {
    tell_error(errors, data::recipe_open_failure(table));
  }
  return std::nullopt;
}

}  // namespace recipes
