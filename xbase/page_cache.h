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
#include <unordered_map>
#include <vector>

#include "xbase/ntx_format.h"

namespace xbase {

class PagePool;

class PageCache {
 public:
  using Bytes = std::array<uint8_t, ntx::kPageSize>;

  struct Entry {
    PageCache* owner = nullptr;
    uint32_t offset = 0;
    Bytes data {};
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
  // Adds a page (its data to be filled by the caller).
  Entry* add(uint32_t offset);
  // Marks a page changed, keeping its original bytes once.
  void make_dirty(Entry* e);
  std::vector<Entry*> dirty_pages();
  // After a flush: the changed pages become clean.
  void mark_clean();
  // Forgets every page, changed or not.
  void clear();
  // Evicts clean pages, of any cache of the pool, beyond its capacity.
  void trim();
  size_t size() const { return map_.size(); }
  bool any_dirty() const { return !dirty_.empty(); }

 private:
  void evict(Entry* e);

  std::unique_ptr<PagePool> own_pool_;
  PagePool* pool_;
  std::unordered_map<uint32_t, Entry> map_;   // nodes: entries never move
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

  size_t capacity_;
  std::vector<PageCache::Entry*> ring_;   // every cache's pages, in no order
  size_t hand_ = 0;
};

}  // namespace xbase
