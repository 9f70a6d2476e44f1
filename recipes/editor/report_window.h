// The report of the recipes that do not fit, in a window over the screen,
// and the user's choice what to do with them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "recipes/transfer/recipe_import.h"

namespace recipes {

// Shows `heading` and the report `lines` in a framed window of rows 3-22;
// the arrows, PgUp, PgDn, Home and End scroll the lines; C cuts the
// recipes to fit, S skips them, Esc imports nothing (no answer); F1 shows
// the report's help. The window is gone again afterwards.
std::optional<Overflow> choose_overflow(const std::string& heading, const std::vector<std::string>& lines);

}  // namespace recipes
