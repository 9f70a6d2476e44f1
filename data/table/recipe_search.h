// Finding recipes by words in any of their text fields: the name, the
// category, the ingredient lines, the instruction lines, the hints and the
// remarks (data/table/word_search.h), for lists in the order of the
// recipe numbers.
#pragma once

#include <cstdint>
#include <vector>

#include "data/table/word_search.h"

namespace data {

// A recipe found: what a list of them shows, and where to read it again.
struct FoundRecipe {
  std::int32_t record;  // its record number (read_record_number)
  std::int16_t number;
  char name[30];        // NUL-padded, no terminator when full, as in RECIPE_REC
  char catagory[20];
};

// The recipes found, or the layer's code of the failure that ended the
// search (-1 after a message) with none.
struct RecipesFound {
  std::int16_t result = 0;
  std::vector<FoundRecipe> recipes;
};

// The recipes of the recipe table `table` that hold every word of
// `words`, in the order of their numbers, those of one number in the order
// of the file (find_records). Memory: a run of records and the list.
RecipesFound find_recipes(std::int16_t table, const WordSearch& words);

}  // namespace data
