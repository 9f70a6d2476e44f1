// The recipe form: all 37 fields of one recipe entered field by field, in
// the order of form_fields.h, until the user stores the recipe or leaves.
#pragma once

#include <cstdint>

#include "data/table/recipe_table.h"

namespace recipes {

// How the form was left.
enum class FormEnd {
  kStore,  // F10: store the recipe as it stands
  kLeave,  // Esc
};

// Edits `recipe` on the screen from field `field`, which follows the user:
// Enter (storing what was typed), Tab and Down go to the next field, Up to
// the one before (the last and the first follow each other); PgDn goes to
// the first instruction line of the pane's second page, PgUp to that of
// its first page. A field on the pane's other page turns the pane first.
// On return `field` is the field the user left the form in. `legend` is
// shown while the form runs.
FormEnd fill_in(RECIPE_REC& recipe, int& field, const char* legend);

}  // namespace recipes
