// Storing the recipe of the form: the checks before it is written (a name;
// a number, given when left 0 for a new recipe; a warning when another
// recipe has the number), then TBL_ADDREC or TBL_UPDREC.
#pragma once

#include <cstdint>

#include "data/table/recipe_table.h"

namespace recipes {

// Adds `recipe` as a new record. A number of 0 becomes the next free one
// (shown in its field). True when it was written; false after telling why
// not, with `field` set to the form field to go on with.
bool store_new(std::int16_t table, RECIPE_REC& recipe, int& field);

// Writes `recipe` over the record read last (the one the form shows);
// `number_before` is the number it had when read: only a changed number is
// checked against the other recipes. The index selected before is selected
// again. True when it was written; false as for store_new.
bool store_changed(std::int16_t table, RECIPE_REC& recipe, std::int16_t number_before, std::int16_t index,
                   int& field);

}  // namespace recipes
