// The benchmark's engines behind one shape: the kit, SQLite in each of its
// settings, and the in-memory floor; each runs the same phases on the same
// rows and queries and reports, per phase, its seconds and the rows it
// returned with their checksum.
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
  std::vector<std::pair<uint32_t, std::string>> more_updates;   // others, for a second setting's updates
  std::vector<uint32_t> deletes;          // record numbers, 10% of the table
  std::string dir;
  bool exclusive = false;                 // both engines keep their files to themselves
  bool cold = false;                      // each phase after the load starts with the files out of the cache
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
  Phase update_normal;       // SQLite WAL with synchronous=NORMAL (not durable at a power cut)
  uint64_t update_syncs = 0; // the kit's file flushes over the updates and their checkpoint
  uint64_t scan_bytes = 0;   // what the scan wrote to its file
  long own_kib = 0;          // the engine's peak resident memory, without the generator and the workload
  long own_private_kib = 0;  // the same less the pages of mapped files (the system's page cache)
};

// Each runs every phase and returns an empty string or what went wrong.
// The generator is made before the engine starts, so that its memory is
// not counted as the engine's.
std::string run_kit(const Workload& w, RecipeGenerator& generator, Figures* f);
// SQLite as it comes: rollback journal, synchronous=FULL, 2 MiB of cache,
// no memory map.
std::string run_sqlite_default(const Workload& w, RecipeGenerator& generator, Figures* f);
// SQLite set for speed: WAL with synchronous=FULL (as durable as the
// kit), 64 MiB of cache, the file memory-mapped; a second round of updates
// with synchronous=NORMAL.
std::string run_sqlite_fast(const Workload& w, RecipeGenerator& generator, Figures* f);
// The floor of each figure: the same per-row work on rows held in memory
// (a hash of names, a sorted list), the bytes written and flushed once.
std::string run_floor(const Workload& w, RecipeGenerator& generator, Figures* f);

}  // namespace bench
