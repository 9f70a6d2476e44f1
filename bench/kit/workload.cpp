#include <algorithm>
#include <cstddef>
#include <random>
#include <unordered_set>

#include "bench/kit/engines.h"

namespace bench {
namespace {

constexpr uint32_t kSeed = 20260101;

// The names the table's rows carry, each once, in a shuffled order.
std::vector<std::string> distinct_names(size_t count, std::mt19937& rng) {
  RecipeGenerator gen(count, kSeed);
  std::vector<bool> used(gen.names().size());
  Recipe r;
  for (size_t i = 0; i < count; ++i) {
    gen.next(&r);
    used[gen.last_name_index()] = true;
  }
  std::unordered_set<std::string> seen;
  std::vector<std::string> names;
  for (size_t i = 0; i < used.size(); ++i)
    if (used[i] && seen.insert(gen.names()[i]).second) names.push_back(gen.names()[i]);
  std::shuffle(names.begin(), names.end(), rng);
  return names;
}

// Prefixes of the names, at least three letters and not ending in a blank
// (where the engines' comparisons differ: the kit pads keys with blanks),
// each once; cut at random lengths, in as many passes over the names as it
// takes.
std::vector<std::string> distinct_prefixes(const std::vector<std::string>& names, size_t wanted, std::mt19937& rng) {
  std::unordered_set<std::string> seen;
  std::vector<std::string> prefixes;
  for (int pass = 0; pass < 8 && prefixes.size() < wanted; ++pass)
    for (const std::string& name : names) {
      if (prefixes.size() == wanted) break;
      if (name.size() < 3) continue;
      const size_t length = 3 + rng() % (name.size() - 2);
      std::string prefix = name.substr(0, length);
      if (prefix.back() != ' ' && seen.insert(prefix).second) prefixes.push_back(std::move(prefix));
    }
  std::shuffle(prefixes.begin(), prefixes.end(), rng);
  return prefixes;
}

}  // namespace

Workload make_workload(size_t count, size_t queries, const std::string& dir, bool exclusive) {
  Workload w;
  w.count = count;
  w.seed = kSeed;
  w.dir = dir;
  w.exclusive = exclusive;
  std::mt19937 rng(99);
  std::vector<std::string> names = distinct_names(count, rng);
  w.exact_names.assign(names.begin(), names.begin() + std::ptrdiff_t(std::min(queries, names.size())));
  w.prefixes = distinct_prefixes(names, queries, rng);
  std::vector<uint32_t> records(count);
  for (uint32_t r = 1; r <= count; ++r) records[r - 1] = r;
  std::shuffle(records.begin(), records.end(), rng);
  for (size_t i = 0; i < std::min<size_t>(200, count); ++i)
    w.updates.emplace_back(records[i], names[rng() % names.size()]);
  for (size_t i = 200; i < std::min<size_t>(400, count); ++i)
    w.more_updates.emplace_back(records[i], names[rng() % names.size()]);
  for (uint32_t r = 1; r <= count; ++r)
    if ((r * 2654435761u) % 10 == 3) w.deletes.push_back(r);
  return w;
}

}  // namespace bench
