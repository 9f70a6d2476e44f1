// Help pairs as bytes, for fixtures: nodes, index records and whole compact
// pairs, built the way the layout in docs/formats/help-pair.md says.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "help/store/help_store.h"

namespace help::testing {

// The header of a new node: 0c01500c01104 and 27 zeros.
extern const std::string kDefaultHeaderText;
// The stored form of an empty text.
extern const std::string kEmptyText;

std::string entry_record(std::uint32_t offset, std::int16_t size);
std::string count_record(std::int16_t count);

struct PairBytes {
  std::string text;
  std::string index;
};

// A compact pair of these texts (each given with its form feed) under the
// default header, and the count.
PairBytes compact_pair(const std::vector<std::string>& texts, std::int16_t count = 0);

// Entry n (or the count in record 0) of index bytes.
HELP_ENTRY entry_in(const std::string& index, int n);
std::int16_t count_in(const std::string& index);

}  // namespace help::testing
