// A cache of 1024-byte index pages of one file. Its pages count against a
// page pool, its own or one shared by the indexes of a table; when the pool
// is over its capacity, clean pages of whichever cache go, second-chance
// (the clock: a page used since the hand last passed it is passed over
// once). Pages changed by the write in progress are kept (with the bytes
// they had before, for the journal) until the write is flushed or dropped.
// Pages handed out stay valid until the next trim() of a cache of the
// pool, which the indexes call between operations.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "xbase/index/ntx_format.h"

namespace xbase {

class PagePool;

class PageCache {
 public:
  using Bytes = std::array<uint8_t, ntx::kPageSize>;

  struct Entry {
    PageCache* owner = nullptr;
    uint32_t offset = 0;
    Bytes data;                        // filled by whoever adds the page
    bool dirty = false;
    bool is_new = false;               // allocated past the old end of the file
    bool used = true;                  // since the clock hand last passed
    size_t slot = 0;                   // its place in the pool's ring
    std::unique_ptr<Bytes> original;   // the bytes before this write
  };

  // A cache with a pool of its own of `capacity` pages.
  explicit PageCache(size_t capacity);
  ~PageCache();
  PageCache(const PageCache&) = delete;
  PageCache& operator=(const PageCache&) = delete;
  // Forgets every page and counts from now on against `pool`, which must
  // outlive the cache; outside write sessions only.
  void share(PagePool& pool);

  Entry* find(uint32_t offset);
  // Adds a page; its data is left for the caller to fill, all of it.
  Entry* add(uint32_t offset);
  // Drops a clean page just added whose data could not be filled.
  void forget(Entry* e) { evict(e); }
  // Marks a page changed, keeping its original bytes once.
  void make_dirty(Entry* e);
  std::vector<Entry*> dirty_pages();
  // After a flush: the changed pages become clean.
  void mark_clean();
  // Forgets every page, changed or not.
  void clear();
  // Evicts clean pages, of any cache of the pool, beyond its capacity.
  void trim();
  size_t size() const { return count_; }
  bool any_dirty() const { return !dirty_.empty(); }

 private:
  void evict(Entry* e);
  // The table of pages by offset: open addressing with linear probing, the
  // offsets beside the entries so that a probe reads no entry (page
  // offsets are never 0, which marks a free slot). Entries never move.
  struct Slot {
    uint32_t offset = 0;
    Entry* entry = nullptr;
  };
  size_t home_of(uint32_t offset) const;
  size_t slot_of(uint32_t offset) const;   // its slot, or the free one where it would go
  void grow();
  void erase_slot(size_t at);

  std::unique_ptr<PagePool> own_pool_;
  PagePool* pool_;
  std::vector<Slot> slots_;   // a power of two, never more than half full
  size_t count_ = 0;
  std::vector<Entry*> dirty_;
  Entry* last_ = nullptr;   // the page found or added last
};

// The capacity that the page caches sharing it count against.
class PagePool {
 public:
  explicit PagePool(size_t capacity) : capacity_(capacity) {}
  size_t size() const { return ring_.size(); }

 private:
  friend class PageCache;
  void insert(PageCache::Entry* e);
  void remove(PageCache::Entry* e);
  // A page's memory, kept for the next page added to any cache of the
  // pool instead of being given back and asked for again.
  PageCache::Entry* take_spare();
  void keep_spare(PageCache::Entry* e);

  size_t capacity_;
  std::vector<PageCache::Entry*> ring_;   // every cache's pages, in no order
  size_t hand_ = 0;
  std::vector<std::unique_ptr<PageCache::Entry>> spares_;
};

}  // namespace xbase
