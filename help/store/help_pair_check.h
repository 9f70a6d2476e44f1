// The checker of a help pair: what is wrong with the two files, in words,
// for tests and the dump tool. It reads the files' bytes and never changes
// them; a damaged pair gives findings, never a failure.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace help {

// Findings about a pair given as the bytes of its help text file and its
// index: records that do not fit, entries that point outside the text file
// or have impossible sizes, texts without their form feed, headers that are
// not lower-case hexadecimal digits followed by zeros, whole nodes after the
// last node the index names (texts an index cut short lost). Empty when
// sound.
std::vector<std::string> check_pair(std::string_view text, std::string_view index);

// check_pair, and what keeps the pair from being compact: a count other
// than 0, nodes not one after another in help-number order from offset 0,
// bytes after the last node.
std::vector<std::string> check_compact_pair(std::string_view text, std::string_view index);

}  // namespace help
