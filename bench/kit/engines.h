// The benchmark's two engines behind one shape: each runs the same phases
// on the same rows and queries and reports, per phase, its seconds and the
// rows it returned with their checksum.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "bench/kit/recipe_generator.h"

namespace bench {

struct Workload {
  size_t count = 0;
  uint32_t seed = 0;
  std::vector<std::string> exact_names;   // distinct names, shuffled: each looked up with its whole group
  std::vector<std::string> prefixes;      // distinct prefixes, shuffled: the first name at or after, and 20 more
  std::vector<std::pair<uint32_t, std::string>> updates;   // distinct record numbers, each with a new name
  std::vector<uint32_t> deletes;          // record numbers, 10% of the table
  std::string dir;
  bool exclusive = false;                 // both engines keep their files to themselves
};

// The queries of a table of `count` recipes: the names in the table, each
// once, in a shuffled order (as many as `queries`), prefixes cut from them
// at random lengths, each once, updates and deletions. The same for both
// engines and every run.
Workload make_workload(size_t count, size_t queries, const std::string& dir, bool exclusive);

// One timed phase: its seconds, for lookups the median seconds of one
// query, and the rows it returned with the checksum of their content in
// the order returned.
struct Phase {
  double seconds = 0;
  double median_query = 0;
  uint64_t rows = 0;
  uint64_t checksum = 0;
};

struct Figures {
  Phase load, exact, prefix, scan, update, pack;
  uint64_t scan_bytes = 0;   // what the scan wrote to its file
  long own_kib = 0;          // the engine's peak resident memory, without the generator and the workload
  long own_private_kib = 0;  // the same less the pages of mapped files (the system's page cache)
};

// Each runs every phase and returns an empty string or what went wrong.
// The generator is made before the engine starts, so that its memory is
// not counted as the engine's.
std::string run_kit(const Workload& w, RecipeGenerator& generator, Figures* f);
std::string run_sqlite(const Workload& w, RecipeGenerator& generator, Figures* f);

}  // namespace bench
