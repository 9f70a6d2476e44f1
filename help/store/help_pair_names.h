// The names of the four files of a help pair, and how a name becomes the
// Linux path of a file whatever the case of its letters.
#pragma once

#include <string>
#include <string_view>

namespace help {

// The files of the pair of a base name. The store creates them with these
// lower-case extensions; an existing file is found whatever its case.
struct PairNames {
  std::string text;       // base + ".hlp": the help text file
  std::string index;      // base + ".ndx": the help index file
  std::string new_text;   // base + ".ohf": the help text file compaction writes
  std::string new_index;  // base + ".onf": the index compaction writes
};

PairNames pair_names(std::string_view base);

// The Linux path of `name` now: an existing file of that name whatever its
// case, else the name as spelled.
std::string path_of(std::string_view name);

}  // namespace help
