// Numbers for new recipes. A recipe's number is its key in the first index;
// the file holds -99 to 999, and a new recipe gets one from 1 to 999. The
// table does not make numbers unique: when every number is in use, a new
// recipe is stored without one (0), and the editor and the report find
// those under number 0.
#pragma once

#include <bitset>
#include <cstdint>

namespace recipes {

inline constexpr std::int16_t kLowestRecipeNumber = -99;
inline constexpr std::int16_t kHighestRecipeNumber = 999;

// The numbers of an open table, for numbering many new recipes at once.
class FreeNumbers {
 public:
  FreeNumbers() = default;
  // Reads the number of every recipe of `table` (through index 1, which
  // stays selected, the lock released).
  explicit FreeNumbers(std::int16_t table);

  // A number a recipe of the table has.
  void use(std::int16_t number);
  // A number a recipe still to come wants: take() gives it to no other.
  void reserve(std::int16_t number);
  // Whether `number` (-99 to 999, not 0) is neither in the table nor taken.
  bool free(std::int16_t number) const;
  // Takes `wanted` when it is free, else the next free number that no
  // recipe to come wants: one above the highest in use, or when that is
  // 999, the lowest free one from 1. 0 when every number from 1 to 999 is
  // in use.
  std::int16_t take(std::int16_t wanted = 0);

 private:
  static std::size_t bit(std::int16_t number) { return static_cast<std::size_t>(number - kLowestRecipeNumber); }
  bool in_range(std::int16_t number) const { return number >= kLowestRecipeNumber && number <= kHighestRecipeNumber; }

  static constexpr std::size_t kNumbers = kHighestRecipeNumber - kLowestRecipeNumber + 1;
  std::bitset<kNumbers> used_;
  std::bitset<kNumbers> reserved_;
  std::int16_t highest_ = 0;  // the highest number in use, 0 for none above 0
  std::int16_t lowest_unknown_ = 1;  // below it, every number from 1 is taken
};

// The next free number for one new recipe of `table` (as FreeNumbers::take
// gives it), reading the whole table only when the highest number is 999.
// Index 1 stays selected and the lock released.
std::int16_t next_free_number(std::int16_t table);

}  // namespace recipes
