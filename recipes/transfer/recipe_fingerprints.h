// Telling whether the table holds a recipe already: a fingerprint of a
// record's name and fields (not its number, which an import may change),
// and a set of them that costs 16 bytes a recipe at most.
#pragma once

#include <cstdint>
#include <vector>

#include "data/table/recipe_table.h"

namespace recipes {

// A 64-bit hash of every field but NUMBER, each taken as its text without
// the padding (so a record read back from the table and the one written
// give the same). Two different recipes share one by chance only: for an
// import of 100,000 recipes into a table as large, about once in 10^9.
std::uint64_t fingerprint(const RECIPE_REC& record);

class FingerprintSet {
 public:
  // Adds `print`; false when the set held it already.
  bool insert(std::uint64_t print);

 private:
  void grow();
  std::vector<std::uint64_t> slots_ = std::vector<std::uint64_t>(1024, 0);  // 0: empty
  std::size_t count_ = 0;
  bool has_zero_ = false;
};

}  // namespace recipes
