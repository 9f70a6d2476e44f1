// A bounded cache of 1024-byte index pages of one file, least recently used
// first out. Pages changed by the write in progress are kept (with the bytes
// they had before, for the journal) until the write is flushed or dropped.
// Pages handed out stay valid until the next trim(), which the index calls
// between operations.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "xbase/ntx_format.h"

namespace xbase {

class PageCache {
 public:
  using Bytes = std::array<uint8_t, ntx::kPageSize>;

  struct Entry {
    uint32_t offset = 0;
    Bytes data {};
    bool dirty = false;
    bool is_new = false;               // allocated past the old end of the file
    std::unique_ptr<Bytes> original;   // the bytes before this write
    std::list<Entry*>::iterator lru;
  };

  explicit PageCache(size_t capacity) : capacity_(capacity) {}

  Entry* find(uint32_t offset);
  // Adds a page (its data to be filled by the caller).
  Entry* add(uint32_t offset);
  // Marks a page changed, keeping its original bytes once.
  void make_dirty(Entry* e);
  std::vector<Entry*> dirty_pages();
  // After a flush: the changed pages become clean.
  void mark_clean();
  // Forgets every page, changed or not.
  void clear();
  // Evicts clean pages beyond the capacity.
  void trim();
  size_t size() const { return map_.size(); }
  bool any_dirty() const { return !dirty_.empty(); }

 private:
  size_t capacity_;
  std::unordered_map<uint32_t, std::unique_ptr<Entry>> map_;
  std::list<Entry*> lru_;   // most recent first
  std::vector<Entry*> dirty_;
  Entry* last_ = nullptr;   // the page found or added last (the front of lru_)
};

}  // namespace xbase
