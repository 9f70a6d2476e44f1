// The benchmark's two engines behind one shape: each runs the same phases
// on the same rows and reports seconds per phase.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "bench/kit/recipe_generator.h"

namespace bench {

struct Workload {
  size_t count = 0;
  uint32_t seed = 0;
  std::vector<std::string> exact_names;     // looked up with their whole group
  std::vector<std::string> prefixes;        // 3 letters: the first at or after and 20 more
  std::vector<std::pair<uint32_t, std::string>> updates;   // record number, new name
  std::vector<uint32_t> deletes;            // record numbers, 10% of the table
  std::string dir;
  std::string scan_output = "/dev/null";   // where the scan writes its text blocks
  bool exclusive = false;                 // the kit opens its files for itself alone
};

struct Figures {
  double load = 0, exact = 0, prefix = 0, scan = 0, update = 0, pack = 0;   // seconds
  uint64_t rows_exact = 0, rows_prefix = 0, rows_scan = 0, left_after_pack = 0;
};

// Each returns an empty string or what went wrong.
std::string run_kit(const Workload& w, Figures* f);
std::string run_sqlite(const Workload& w, Figures* f);

// Copies a field into a NUL-padded fixed field (trailing blanks cut).
void copy_field(char* to, size_t width, const char* from, size_t length);

}  // namespace bench
