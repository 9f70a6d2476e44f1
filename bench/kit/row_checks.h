// What both engines do with the rows they return, the same on each side:
// copy them into the programs' in-memory record, add them to a checksum of
// content and order, and time each query.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "bench/kit/engines.h"
#include "bench/kit/recipe_generator.h"

namespace bench {

// Copies a field into a NUL-padded fixed field (trailing blanks cut).
void copy_field(char* to, size_t width, const char* from, size_t length);

// A checksum of rows that changes with any byte of a row and with their
// order; cheap next to reading a row (four lanes of word mixing).
class RowSum {
 public:
  void add(const RecipeRow& row);
  void put_into(Phase* phase) const {
    phase->rows = rows_;
    phase->checksum = sum_;
  }

 private:
  uint64_t sum_ = 0;
  uint64_t rows_ = 0;
};

using Clock = std::chrono::steady_clock;
inline double seconds_since(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The time of each query of a phase, for its median.
class QueryTimes {
 public:
  explicit QueryTimes(size_t queries) { times_.reserve(queries); }
  void add(double seconds) { times_.push_back(seconds); }
  double median();

 private:
  std::vector<double> times_;
};

}  // namespace bench
