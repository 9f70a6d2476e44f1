/*
 * Keeps pages by file offset in a map and lists the same entries in the ring of a pool that
 * several caches can share. find() sets the used mark and add() starts with it set; trim() clears
 * it as the hand passes and evicts, through the owner pointer, pages that are neither used nor
 * dirty. Entries must leave ring and map together, as evict() and clear() see to, or the ring
 * would hold dangling pointers.
 */
#include "xbase/page_cache.h"

#include <algorithm>

namespace xbase {

void PagePool::insert(PageCache::Entry* e) {
  e->slot = ring_.size();
  ring_.push_back(e);
}

// Fills the gap with the last entry, so removal costs the same at any ring size; when e is itself
// the last, it is moved onto itself and then popped.
void PagePool::remove(PageCache::Entry* e) {
  PageCache::Entry* moved = ring_.back();
  ring_[e->slot] = moved;
  moved->slot = e->slot;
  ring_.pop_back();
}

PageCache::PageCache(size_t capacity) : own_pool_(std::make_unique<PagePool>(capacity)), pool_(own_pool_.get()) {}

PageCache::~PageCache() { clear(); }

void PageCache::share(PagePool& pool) {
  clear();
  pool_ = &pool;
  own_pool_.reset();
}

PageCache::Entry* PageCache::find(uint32_t offset) {
  if (last_ == nullptr || last_->offset != offset) {
    auto it = map_.find(offset);
    if (it == map_.end()) return nullptr;
    last_ = &it->second;
  }
  last_->used = true;
  return last_;
}

PageCache::Entry* PageCache::add(uint32_t offset) {
  if (auto old = map_.find(offset); old != map_.end()) evict(&old->second);   // added again: replaced
  Entry* e = &map_.try_emplace(offset).first->second;
  e->owner = this;
  e->offset = offset;
  pool_->insert(e);
  last_ = e;
  return e;
}

void PageCache::make_dirty(Entry* e) {
  if (e->dirty) return;
  e->dirty = true;
  // A new page has no earlier bytes in the file to restore, so original stays null for it.
  if (!e->is_new) e->original = std::make_unique<Bytes>(e->data);
  dirty_.push_back(e);
}

std::vector<PageCache::Entry*> PageCache::dirty_pages() {
  std::vector<Entry*> out = dirty_;
  std::sort(out.begin(), out.end(), [](Entry* a, Entry* b) { return a->offset < b->offset; });
  return out;
}

void PageCache::mark_clean() {
  for (Entry* e : dirty_) {
    e->dirty = false;
    e->is_new = false;
    e->original.reset();
  }
  dirty_.clear();
}

void PageCache::clear() {
  last_ = nullptr;
  for (auto& [offset, e] : map_) pool_->remove(&e);
  map_.clear();
  dirty_.clear();
}

void PageCache::evict(Entry* e) {
  if (e == last_) last_ = nullptr;
  pool_->remove(e);
  map_.erase(e->offset);
}

void PageCache::trim() {
  PagePool& pool = *pool_;
  // Each page is looked at at most twice between evictions: a ring of
  // changed pages alone stops the hand.
  for (size_t looked = 0; pool.ring_.size() > pool.capacity_ && looked < 2 * pool.ring_.size();) {
    if (pool.hand_ >= pool.ring_.size()) pool.hand_ = 0;
    Entry* e = pool.ring_[pool.hand_];
    if (e->dirty || e->used) {
      e->used = false;
      ++pool.hand_;
      ++looked;
      continue;
    }
    e->owner->evict(e);   // the ring's last page now stands where the hand is
    looked = 0;
  }
}

}  // namespace xbase
