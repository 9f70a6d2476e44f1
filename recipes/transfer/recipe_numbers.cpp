#include "recipes/transfer/recipe_numbers.h"

#include <algorithm>

#include "data/table/recipe_table.h"

namespace recipes {
namespace {

constexpr std::int16_t kNumberIndex = 1;

}  // namespace

FreeNumbers::FreeNumbers(std::int16_t table) {
  TBL_SELINX(table, kNumberIndex);
  RECIPE_REC recipe{};
  for (std::int16_t result = TBL_RESET(table, &recipe); result == data::kTblOk; result = TBL_NEXT(table, &recipe)) {
    used_.insert(recipe.NUMBER);
  }
  TBL_ULCKREC(table);
}

bool FreeNumbers::free(std::int16_t number) const {
  return number >= 1 && number <= kHighestRecipeNumber && !used_.contains(number);
}

std::int16_t FreeNumbers::take(std::int16_t wanted) {
  std::int16_t number = 0;
  if (free(wanted)) {
    number = wanted;
  } else {
    const std::int16_t highest = used_.empty() ? 0 : *used_.rbegin();
    if (highest < kHighestRecipeNumber) {
      number = static_cast<std::int16_t>(std::max<int>(highest + 1, 1));
    } else {
      for (std::int16_t candidate = 1; candidate <= kHighestRecipeNumber && number == 0; ++candidate) {
        if (free(candidate)) number = candidate;
      }
    }
  }
  if (number != 0) used_.insert(number);
  return number;
}

std::int16_t next_free_number(std::int16_t table) {
  TBL_SELINX(table, kNumberIndex);
  RECIPE_REC last{};
  const std::int16_t result = TBL_LAST(table, &last);
  TBL_ULCKREC(table);
  if (result == data::kTblEnd) return 1;  // no recipe at all
  if (result == data::kTblOk && last.NUMBER < kHighestRecipeNumber) return static_cast<std::int16_t>(std::max(last.NUMBER + 1, 1));
  return FreeNumbers(table).take();
}

}  // namespace recipes
