// Synthetic recipes for the benchmark: the same rows go into both engines.
// Names repeat (groups of equal names) and share prefixes, about 30
// categories, numbers with duplicates and negatives; every text field
// carries text of a realistic length.
#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace bench {

struct Recipe {
  int number = 0;
  std::string name, catagory;
  std::array<std::string, 15> items, hows;
  std::string hint1, hint2;
  int preptime = 0;
  std::string remarks;
};

// The in-memory record both engines read into: fixed fields of the file
// widths, NUL-padded, as the programs keep them.
struct RecipeRow {
  int16_t number;
  char name[30], catagory[20];
  char items[15][30], hows[15][70];
  char hint1[32], hint2[32];
  int16_t preptime;
  char remarks[70];
};

// Makes the rows one at a time (a table of them would outweigh either
// engine's memory).
class RecipeGenerator {
 public:
  RecipeGenerator(size_t count, uint32_t seed);
  void next(Recipe* recipe);
  // The names rows are drawn from (each used about three times).
  const std::vector<std::string>& names() const { return names_; }
  // Where in names() the name of the row made last is.
  size_t last_name_index() const { return name_index_; }

 private:
  std::mt19937 rng_;
  std::vector<std::string> names_;
  size_t name_index_ = 0;
};

}  // namespace bench
