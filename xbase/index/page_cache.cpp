#include "xbase/index/page_cache.h"

#include <algorithm>

namespace xbase {

void PagePool::insert(PageCache::Entry* e) {
  e->slot = ring_.size();
  ring_.push_back(e);
}

void PagePool::remove(PageCache::Entry* e) {
  PageCache::Entry* moved = ring_.back();
  ring_[e->slot] = moved;
  moved->slot = e->slot;
  ring_.pop_back();
}

PageCache::Entry* PagePool::take_spare() {
  if (spares_.empty()) return new PageCache::Entry;
  PageCache::Entry* e = spares_.back().release();
  spares_.pop_back();
  return e;
}

void PagePool::keep_spare(PageCache::Entry* e) {
  // Spares beyond the capacity would only ever be needed by a long write.
  if (spares_.size() >= capacity_) {
    delete e;
    return;
  }
  e->owner = nullptr;
  e->dirty = false;
  e->is_new = false;
  e->used = true;
  e->original.reset();
  spares_.emplace_back(e);
}

PageCache::PageCache(size_t capacity) : own_pool_(std::make_unique<PagePool>(capacity)), pool_(own_pool_.get()) {}

PageCache::~PageCache() { clear(); }

void PageCache::share(PagePool& pool) {
  clear();
  pool_ = &pool;
  own_pool_.reset();
}

size_t PageCache::home_of(uint32_t offset) const {
  // Offsets are whole pages: the page number, spread by a multiplier.
  return size_t((uint64_t(offset / ntx::kPageSize) * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
}

size_t PageCache::slot_of(uint32_t offset) const {
  size_t at = home_of(offset);
  while (slots_[at].offset != 0 && slots_[at].offset != offset) at = (at + 1) & (slots_.size() - 1);
  return at;
}

PageCache::Entry* PageCache::find(uint32_t offset) {
  if (last_ == nullptr || last_->offset != offset) {
    if (count_ == 0) return nullptr;
    const Slot& slot = slots_[slot_of(offset)];
    if (slot.offset == 0) return nullptr;
    last_ = slot.entry;
  }
  last_->used = true;
  return last_;
}

void PageCache::grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(std::max<size_t>(64, old.size() * 2), Slot());
  for (const Slot& s : old)
    if (s.offset != 0) slots_[slot_of(s.offset)] = s;
}

PageCache::Entry* PageCache::add(uint32_t offset) {
  if (Entry* old = find(offset)) evict(old);   // added again: replaced
  if (2 * (count_ + 1) > slots_.size()) grow();
  Entry* e = pool_->take_spare();
  e->owner = this;
  e->offset = offset;
  slots_[slot_of(offset)] = Slot{offset, e};
  ++count_;
  pool_->insert(e);
  last_ = e;
  return e;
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
  for (Slot& s : slots_) {
    if (s.offset == 0) continue;
    pool_->remove(s.entry);
    pool_->keep_spare(s.entry);
    s = Slot();
  }
  count_ = 0;
  dirty_.clear();
}

// Backward-shift deletion: the entries after the freed slot that would no
// longer be found across it move into it, so that no probe stops early.
void PageCache::erase_slot(size_t at) {
  const size_t mask = slots_.size() - 1;
  for (size_t next = (at + 1) & mask; slots_[next].offset != 0; next = (next + 1) & mask) {
    const size_t home = home_of(slots_[next].offset);
    // The entry at `next` may move to `at` when its home does not lie in
    // the stretch (at, next] (which may wrap round the end).
    const bool home_between = at <= next ? (home > at && home <= next) : (home > at || home <= next);
    if (home_between) continue;
    slots_[at] = slots_[next];
    at = next;
  }
  slots_[at] = Slot();
}

void PageCache::evict(Entry* e) {
  if (e == last_) last_ = nullptr;
  pool_->remove(e);
  erase_slot(slot_of(e->offset));
  --count_;
  pool_->keep_spare(e);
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
