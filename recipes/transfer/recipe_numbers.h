// Numbers for new recipes. A recipe's number is its key in the first index;
// the file holds -99 to 999, and a new recipe gets one from 1 to 999.
#pragma once

#include <cstdint>
#include <set>

namespace recipes {

inline constexpr std::int16_t kHighestRecipeNumber = 999;

// The numbers of an open table, for numbering many new recipes at once.
class FreeNumbers {
 public:
  // Reads the number of every recipe of `table` (through index 1, which
  // stays selected, the lock released).
  explicit FreeNumbers(std::int16_t table);

  // Whether `number` (1-999) is neither in the table nor taken.
  bool free(std::int16_t number) const;
  // Takes `wanted` when it is free, else the next free number: one above
  // the highest in use, or when that is 999, the lowest free one from 1.
  // 0 when every number from 1 to 999 is in use.
  std::int16_t take(std::int16_t wanted = 0);

 private:
  std::set<std::int16_t> used_;
};

// The next free number for one new recipe of `table` (as FreeNumbers::take
// gives it), reading the whole table only when the highest number is 999.
// Index 1 stays selected and the lock released.
std::int16_t next_free_number(std::int16_t table);

}  // namespace recipes
