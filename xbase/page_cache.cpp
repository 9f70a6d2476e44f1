#include "xbase/page_cache.h"

#include <algorithm>

namespace xbase {

PageCache::Entry* PageCache::find(uint32_t offset) {
  if (last_ != nullptr && last_->offset == offset) return last_;   // already first in line
  auto it = map_.find(offset);
  if (it == map_.end()) return nullptr;
  Entry* e = it->second.get();
  lru_.splice(lru_.begin(), lru_, e->lru);
  last_ = e;
  return e;
}

PageCache::Entry* PageCache::add(uint32_t offset) {
  auto e = std::make_unique<Entry>();
  e->offset = offset;
  lru_.push_front(e.get());
  e->lru = lru_.begin();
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
  map_.clear();
  lru_.clear();
  dirty_.clear();
}

void PageCache::trim() {
  while (map_.size() > capacity_) {
    auto it = std::find_if(lru_.rbegin(), lru_.rend(), [](Entry* e) { return !e->dirty; });
    if (it == lru_.rend()) return;
    Entry* victim = *it;
    if (victim == last_) last_ = nullptr;
    lru_.erase(std::next(it).base());
    map_.erase(victim->offset);
  }
}

}  // namespace xbase
