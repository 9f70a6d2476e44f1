/*
 * Fills in the recipe offsets before TBL_OPEN receives the tables holding them.
 */
#include "data/table/recipe_table.h"

std::int16_t RECIPE_OPEN(std::int16_t mode) {
  RECIPE_LAYOUT();
  return TBL_OPEN(data::kRecipeTable, data::kRecipeRecordLength, mode, RECIPE_KEYSEGS, data::kRecipeFieldCount,
                  RECIPE_FIELDS);
}
