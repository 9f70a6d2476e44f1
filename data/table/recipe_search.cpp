#include "data/table/recipe_search.h"

#include <cstring>
#include <utility>

#include "data/table/recipe_table.h"
#include "data/table/table_search.h"

namespace data {
namespace {

constexpr int kListedFields = 3;   // NUMBER, NAME and CATAGORY come first in the field table

// The recipes by their numbers, those of one number in the order they
// came in: a count of each number, then each recipe to its place (a pass
// over them, where a sort of many recipes would compare and move each
// many times).
std::vector<FoundRecipe> in_number_order(std::vector<FoundRecipe> recipes) {
  constexpr std::size_t kNumbers = 1 << 16;   // every std::int16_t
  const auto slot = [](std::int16_t number) { return std::size_t(std::int32_t(number) + 32768); };
  std::vector<std::uint32_t> place(kNumbers + 1, 0);
  for (const FoundRecipe& r : recipes) ++place[slot(r.number) + 1];
  for (std::size_t n = 1; n <= kNumbers; ++n) place[n] += place[n - 1];
  std::vector<FoundRecipe> ordered(recipes.size());
  for (const FoundRecipe& r : recipes) ordered[place[slot(r.number)]++] = r;
  return ordered;
}

}  // namespace

RecipesFound find_recipes(std::int16_t table, const WordSearch& words) {
  RecipesFound found;
  RECIPE_REC recipe{};
  found.result = find_records(table, words, &recipe, [&](std::int32_t record) {
    FoundRecipe& f = found.recipes.emplace_back();
    f.record = record;
    f.number = recipe.NUMBER;
    std::memcpy(f.name, recipe.NAME, sizeof f.name);
    std::memcpy(f.catagory, recipe.CATAGORY, sizeof f.catagory);
    return true;
  }, kListedFields);
  if (found.result != kTblOk) {
    found.recipes.clear();
    return found;
  }
  found.recipes = in_number_order(std::move(found.recipes));
  return found;
}

}  // namespace data
