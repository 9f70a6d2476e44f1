/*
 * Hands out recipe numbers from two bitsets, one of numbers in use and one of reserved numbers.
 * Reservations steer only the take() calls that come after them, and take() marks its result as
 * used so that the next call passes over it. For a single recipe the last record of the index is
 * usually enough, and the full pass is the fallback.
 */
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
    use(recipe.NUMBER);
  }
  TBL_ULCKREC(table);
}

void FreeNumbers::use(std::int16_t number) {
  if (!in_range(number) || number == 0) return;
  used_.set(bit(number));
  highest_ = std::max(highest_, number);
}

void FreeNumbers::reserve(std::int16_t number) {
  if (in_range(number) && number != 0) reserved_.set(bit(number));
}

bool FreeNumbers::free(std::int16_t number) const {
  return in_range(number) && number != 0 && !used_.test(bit(number));
}

std::int16_t FreeNumbers::take(std::int16_t wanted) {
  std::int16_t number = 0;
  // Only the search heeds reservations; a recipe that asks for its own reserved number still gets
  // it through free().
  const auto open = [this](std::int16_t n) { return free(n) && !reserved_.test(bit(n)); };
  if (free(wanted)) {
    number = wanted;
  } else {
    // With 105 as the highest number the search starts at 106; with none above 0 it starts at 1.
    std::int16_t next = static_cast<std::int16_t>(std::max<int>(highest_ + 1, 1));
    while (next <= kHighestRecipeNumber && !open(next)) ++next;
    if (next <= kHighestRecipeNumber) {
      number = next;
    } else {
      while (lowest_unknown_ <= kHighestRecipeNumber && !open(lowest_unknown_)) ++lowest_unknown_;
      // The position is kept between calls, as neither bitset ever loses a bit.
      if (lowest_unknown_ <= kHighestRecipeNumber) number = lowest_unknown_;
    }
  }
  if (number != 0) use(number);
  return number;
}

std::int16_t next_free_number(std::int16_t table) {
  TBL_SELINX(table, kNumberIndex);
  RECIPE_REC last{};
  const std::int16_t result = TBL_LAST(table, &last);
  TBL_ULCKREC(table);
  if (result == data::kTblEnd) return 1;  // no recipe at all
  // A last number of -5 gives max(-4, 1) = 1.
  if (result == data::kTblOk && last.NUMBER < kHighestRecipeNumber) return static_cast<std::int16_t>(std::max(last.NUMBER + 1, 1));
  return FreeNumbers(table).take();
}

}  // namespace recipes
