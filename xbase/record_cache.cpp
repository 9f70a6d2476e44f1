/*
 * Serves repeated reads of records from a fixed grid of slots. offer() checks a record against a
 * filter of numbers seen before copying it in, and find() returns a pointer into that storage,
 * good until a later offer() overwrites the slot or reset() runs. Nothing is kept before reset()
 * sets a length.
 */
#include "xbase/record_cache.h"

#include <algorithm>
#include <cstring>

namespace xbase {

void RecordCache::reset(size_t length) {
  length_ = length;
  sets_ = 0;
  // Length 4000 gives 256 sets (4,096,000 bytes); length 100 stops at 2048 sets.
  if (length > 0)
    for (sets_ = 1; sets_ * 2 <= kMaxSets && sets_ * 2 * kWays * length <= kBytes;) sets_ *= 2;
  if (length > 0 && sets_ * kWays * length > kBytes) sets_ = 0;   // records longer than the whole budget
  slots_.assign(sets_ * kWays, Slot{});
  bytes_.clear();
  bytes_.shrink_to_fit();
  seen_.assign(sets_ > 0 ? kSeen : 0, 0);
  kept_ = 0;
  uses_ = 0;
}

void RecordCache::clear() {
  if (kept_ == 0) return;
  std::fill(slots_.begin(), slots_.end(), Slot{});
  kept_ = 0;
}

const uint8_t* RecordCache::find(uint32_t r) {
  // 0 marks free slots, so it must not be searched for.
  if (kept_ == 0 || r == 0) return nullptr;
  const size_t first = set_of(r) * kWays;
  for (size_t k = first; k < first + kWays; ++k)
    if (slots_[k].record == r) {
      slots_[k].used = ++uses_;
      return bytes_.data() + k * length_;
    }
  return nullptr;
}

void RecordCache::offer(uint32_t r, const uint8_t* bytes) {
  if (sets_ == 0 || r == 0) return;
  // Numbers 4096 apart share a place: offers of 5, 4101, 5 keep neither.
  uint32_t& seen = seen_[r % kSeen];
  if (seen != r) {
    seen = r;
    return;
  }
  if (bytes_.empty()) bytes_.resize(slots_.size() * length_);
  const size_t first = set_of(r) * kWays;
  size_t victim = first;
  for (size_t k = first; k < first + kWays; ++k) {
    if (slots_[k].record == r) {
      victim = k;
      break;
    }
    // A free slot, else the one used longest ago (counts wrap: compare ages).
    if (slots_[victim].record != 0 && (slots_[k].record == 0 || uses_ - slots_[k].used > uses_ - slots_[victim].used))
      victim = k;
  }
  if (slots_[victim].record == 0) ++kept_;
  slots_[victim] = Slot{r, ++uses_};
  std::memcpy(bytes_.data() + victim * length_, bytes, length_);
}

}  // namespace xbase
