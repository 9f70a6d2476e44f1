// A bounded cache of whole records of one data file. It knows nothing of
// other programs: the table keeps it only while a change watch vouches that
// the file was not written since the records were read, and empties it at
// every change the watch reports.
//
// Records sit in sets of four slots chosen by record number, the least
// recently used of a set giving way. A record is kept when it is read a
// second time within a while, so that one pass over a large table copies
// nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace xbase {

class RecordCache {
 public:
  static constexpr size_t kBytes = 4u << 20;   // record bytes kept at most

  // Empties the cache for records of `length` bytes (0: keeps nothing).
  void reset(size_t length);
  void clear();
  // The kept bytes of record r, or nullptr.
  const uint8_t* find(uint32_t r);
  // Record r as just read from the file; kept at its second offer.
  void offer(uint32_t r, const uint8_t* bytes);

 private:
  static constexpr size_t kWays = 4;
  static constexpr size_t kMaxSets = 2048;
  static constexpr size_t kSeen = 4096;   // records read once, by number

  struct Slot {
    uint32_t record = 0;   // 0: free
    uint32_t used = 0;     // the use count when last used
  };
  size_t set_of(uint32_t r) const { return (r * 2654435761u >> 8) & (sets_ - 1); }

  size_t length_ = 0;
  size_t sets_ = 0;                  // a power of two
  size_t kept_ = 0;                  // slots in use
  uint32_t uses_ = 0;
  std::vector<Slot> slots_;          // sets_ * kWays
  std::vector<uint8_t> bytes_;       // a record per slot, allocated at the first keep
  std::vector<uint32_t> seen_;
};

}  // namespace xbase
