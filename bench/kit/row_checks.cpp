#include "bench/kit/row_checks.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace bench {
namespace {

// The length of `from` without its trailing blanks, eight bytes at a time
// (the record fields are mostly blank padding).
size_t trimmed_length(const char* from, size_t length) {
  if constexpr (std::endian::native == std::endian::little) {
    constexpr uint64_t kBlanks = 0x2020202020202020ull;
    uint64_t word;
    if (length >= 8) {
      for (; length >= 8; length -= 8) {
        std::memcpy(&word, from + length - 8, 8);
        // The last byte of the word is its top byte: leading zero bytes of
        // the difference are trailing blanks.
        if (uint64_t other = word ^ kBlanks) return length - size_t(std::countl_zero(other) / 8);
      }
      if (length == 0) return 0;
      std::memcpy(&word, from, 8);   // the first bytes again; `length` of them count
      uint64_t other = (word ^ kBlanks) & (~uint64_t(0) >> (64 - 8 * length));
      return other ? 8 - size_t(std::countl_zero(other) / 8) : 0;
    }
  }
  while (length > 0 && from[length - 1] == ' ') --length;
  return length;
}

constexpr uint64_t kMix = 0x9E3779B97F4A7C15ull;

}  // namespace

void copy_field(char* to, size_t width, const char* from, size_t length) {
  length = trimmed_length(from, std::min(width, length));
  std::memcpy(to, from, length);
  std::memset(to + length, 0, width - length);
}

void RowSum::add(const RecipeRow& row) {
  static_assert(sizeof(RecipeRow) % 8 == 0, "the row is hashed in whole words");
  const auto* bytes = reinterpret_cast<const uint8_t*>(&row);
  uint64_t lane[4] = {1, 2, 3, 4};
  size_t at = 0;
  for (; at + 32 <= sizeof row; at += 32)
    for (int k = 0; k < 4; ++k) {
      uint64_t word;
      std::memcpy(&word, bytes + at + 8 * k, 8);
      lane[k] = std::rotl((lane[k] ^ word) * kMix, 29);
    }
  for (int k = 0; at < sizeof row; at += 8, ++k) {
    uint64_t word;
    std::memcpy(&word, bytes + at, 8);
    lane[k] = std::rotl((lane[k] ^ word) * kMix, 29);
  }
  const uint64_t row_hash = (lane[0] ^ std::rotl(lane[1], 16) ^ std::rotl(lane[2], 32) ^ std::rotl(lane[3], 48)) * kMix;
  sum_ = std::rotl(sum_, 7) * kMix + row_hash;   // the order of rows counts
  ++rows_;
}

double QueryTimes::median() {
  if (times_.empty()) return 0;
  auto middle = times_.begin() + ptrdiff_t(times_.size() / 2);
  std::nth_element(times_.begin(), middle, times_.end());
  return *middle;
}

}  // namespace bench
