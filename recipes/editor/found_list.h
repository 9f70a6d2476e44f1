// The list of the recipes Find found, in a window over the form: a line
// each (number, name, category) in the order of the numbers, sixteen to a
// page, the chosen one highlighted.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "data/table/recipe_search.h"

namespace recipes {

// What the user wants of the chosen recipe.
enum class ListChoice { kReview, kEdit, kLeave };

inline constexpr std::size_t kFoundLinesPerPage = 16;

// Shows `found` (not empty) under a heading that names `words`, with
// `chosen` highlighted, until the user chooses: Up and Down move the
// highlight a line, PgUp and PgDn a page, Home and End to the first and the
// last recipe; Enter reviews the chosen recipe, E edits it, Esc leaves; F1
// shows the list's help. `chosen` is the line chosen at the end. The window
// is gone again afterwards.
ListChoice choose_found(const std::vector<data::FoundRecipe>& found, const std::string& words, std::size_t& chosen);

// The line of the list for `recipe`.
std::string found_line(const data::FoundRecipe& recipe);

}  // namespace recipes
