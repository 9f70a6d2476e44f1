#include "recipes/transfer/recipe_fingerprints.h"

#include <cstring>
#include <string_view>

#include "runtime/core/fixed_field.h"

namespace recipes {
namespace {

constexpr std::uint64_t kSeed = 0xcbf29ce484222325ULL;
constexpr std::uint64_t kMultiplier = 0xc6a4a7935bd1e995ULL;
constexpr int kShift = 47;

// Mixes eight bytes into the hash at once: an import fingerprints every
// recipe it reads, a byte at a time would cost it more than its reading.
void mix_word(std::uint64_t& hash, std::uint64_t word) {
  word *= kMultiplier;
  word ^= word >> kShift;
  word *= kMultiplier;
  hash ^= word;
  hash *= kMultiplier;
}

// The bytes, then their count in the last word, which ends the field.
void mix(std::uint64_t& hash, std::string_view bytes) {
  std::size_t at = 0;
  for (; at + 8 <= bytes.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, bytes.data() + at, 8);
    mix_word(hash, word);
  }
  std::uint64_t last = 0;
  std::memcpy(&last, bytes.data() + at, bytes.size() - at);
  mix_word(hash, last ^ (static_cast<std::uint64_t>(bytes.size()) << 56));
}

void mix_field(std::uint64_t& hash, const char* field, std::size_t width) {
  std::string_view text(field, static_cast<std::size_t>(FSTRLEN(field, static_cast<std::int16_t>(width))));
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  mix(hash, text);
}

// The last steps of a 64-bit mixer, so that near keys spread over the slots.
std::uint64_t spread(std::uint64_t x) {
  x ^= x >> 30;
  x *= 0xbf58476d1ce4e5b9ULL;
  x ^= x >> 27;
  x *= 0x94d049bb133111ebULL;
  return x ^ (x >> 31);
}

}  // namespace

std::uint64_t fingerprint(const RECIPE_REC& r) {
  std::uint64_t hash = kSeed;
  mix_field(hash, r.NAME, sizeof r.NAME);
  mix_field(hash, r.CATAGORY, sizeof r.CATAGORY);
  for (const auto& item : r.ITEM) mix_field(hash, item, sizeof item);
  for (const auto& how : r.HOW) mix_field(hash, how, sizeof how);
  mix_field(hash, r.HINT1, sizeof r.HINT1);
  mix_field(hash, r.HINT2, sizeof r.HINT2);
  mix_word(hash, static_cast<std::uint16_t>(r.PREPTIME));
  mix_field(hash, r.REMARKS, sizeof r.REMARKS);
  return spread(hash);
}

bool FingerprintSet::insert(std::uint64_t print) {
  if (print == 0) {
    const bool added = !has_zero_;
    has_zero_ = true;
    return added;
  }
  if ((count_ + 1) * 2 > slots_.size()) grow();
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t at = print & mask;; at = (at + 1) & mask) {
    if (slots_[at] == print) return false;
    if (slots_[at] == 0) {
      slots_[at] = print;
      ++count_;
      return true;
    }
  }
}

void FingerprintSet::grow() {
  std::vector<std::uint64_t> old(slots_.size() * 2, 0);
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const std::uint64_t print : old) {
    if (print == 0) continue;
    std::size_t at = print & mask;
    while (slots_[at] != 0) at = (at + 1) & mask;
    slots_[at] = print;
  }
}

}  // namespace recipes
