#include "xbase/page_cache.h"

#include <algorithm>

namespace xbase {

PageCache::PageCache(size_t capacity) : own_pool_(std::make_unique<PagePool>(capacity)), pool_(own_pool_.get()) {}

PageCache::~PageCache() { clear(); }

void PageCache::share(PagePool& pool) {
  clear();
  pool_ = &pool;
  own_pool_.reset();
}

PageCache::Entry* PageCache::find(uint32_t offset) {
  if (last_ != nullptr && last_->offset == offset) return last_;   // already first in line
  auto it = map_.find(offset);
  if (it == map_.end()) return nullptr;
  Entry* e = it->second.get();
  pool_->lru_.splice(pool_->lru_.begin(), pool_->lru_, e->lru);
  last_ = e;
  return e;
}

PageCache::Entry* PageCache::add(uint32_t offset) {
  if (auto old = map_.find(offset); old != map_.end()) evict(old->second.get());   // added again: replaced
  auto e = std::make_unique<Entry>();
  e->owner = this;
  e->offset = offset;
  pool_->lru_.push_front(e.get());
  e->lru = pool_->lru_.begin();
  Entry* raw = e.get();
  map_[offset] = std::move(e);
  last_ = raw;
  return raw;
}

void PageCache::make_dirty(Entry* e) {
  if (e->dirty) return;
  e->dirty = true;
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
  for (auto& [offset, e] : map_) pool_->lru_.erase(e->lru);
  map_.clear();
  dirty_.clear();
}

void PageCache::evict(Entry* e) {
  if (e == last_) last_ = nullptr;
  pool_->lru_.erase(e->lru);
  map_.erase(e->offset);
}

void PageCache::trim() {
  std::list<Entry*>& lru = pool_->lru_;
  while (lru.size() > pool_->capacity_) {
    auto it = std::find_if(lru.rbegin(), lru.rend(), [](Entry* e) { return !e->dirty; });
    if (it == lru.rend()) return;
    (*it)->owner->evict(*it);
  }
}

}  // namespace xbase
