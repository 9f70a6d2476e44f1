// Moving the cursor of an index: descents from the root, steps to the next
// and previous key, seeks and lookups of an entry.
#include "xbase/index/index.h"

#include <algorithm>

namespace xbase {

// Binary search for the first item not below `key`, or with `past_equals` the first above it. For
// keys 10 20 20 30 and key 20 it gives 1, or 3 past equals. The result equals the count when no
// item qualifies, which on an interior page names the rightmost child.
int Index::search_page(const uint8_t* p, const uint8_t* key, size_t length, bool past_equals) const {
  int lo = 0, hi = page::count(p);
  while (lo < hi) {
    const int mid = (lo + hi) / 2;
    const int c = compare(page::key(p, mid), key, length);
    if (c < 0 || (past_equals && c == 0)) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}

int Index::step_on(const uint8_t* p, Toward toward, const uint8_t* key, size_t length) const {
  switch (toward) {
    case Toward::kFirst:
      return 0;
    case Toward::kLast:
      // On an interior page the index names a child, and the one after the last key is the
      // rightmost. On a leaf it names a key, so an empty leaf gives -1, which callers must check.
      return page::is_leaf(p) ? page::count(p) - 1 : page::count(p);
    case Toward::kFirstNotBelow:
    case Toward::kFirstAbove:
      break;
  }
  return search_page(p, key, length, toward == Toward::kFirstAbove);
}

// Appends to path_steps_ without clearing it, so a caller starting at the root clears it first,
// while one entering a subtree keeps the pages above. The depth limit ends a loop of links even
// when walked pages are not marked.
Status Index::descend(uint32_t offset, Toward toward, const uint8_t* key, size_t length) {
  for (;;) {
    if (path_steps_.size() >= size_t(ntx::kMaxDepth)) return damaged("pages linked in a loop");
    PageCache::Entry* e;
    Status s = fetch(offset, &e);
    if (!s.ok()) return s;
    if (walk_direction_ != 0) s = mark_walked(offset);
    if (!s.ok()) return s;
    const uint8_t* p = e->data.data();
    const int index = step_on(p, toward, key, length);
    path_steps_.push_back({offset, index});
    if (page::is_leaf(p)) return Status();
    offset = page::child(p, index);
  }
}

// Each walk has its own number, and a page counts as walked only if walked_ holds the current one.
// A new walk thus forgets all old marks without clearing them. Direction 0 means descents do not
// mark pages.
void Index::start_walk(int direction) {
  walk_direction_ = direction;
  if (++walk_ == 0) {   // numbers run out after four billion walks: start again
    std::fill(walked_.begin(), walked_.end(), 0);
    walk_ = 1;
  }
}

Status Index::mark_walked(uint32_t offset) {
  const size_t page = offset / ntx::kPageSize;
  if (page >= walked_.size()) walked_.resize(page + 1, 0);
  if (walked_[page] == walk_)
    return damaged("page " + std::to_string(offset) + " is reached twice (along two paths from the root)");
  walked_[page] = walk_;
  return Status();
}

// Going back leads over pages the walk already passed, so a change of direction needs a fresh
// number. The pages on the path are marked again because they are still being visited.
void Index::turn_walk(int direction) {
  start_walk(direction);
  for (const Step& step : path_steps_) mark_walked(step.page);   // distinct pages: a path has no loop
}

Status Index::descend_leftmost(uint32_t offset) {
  Status s = descend(offset, Toward::kFirst);
  return s.ok() ? settle_forward() : s;
}

Status Index::descend_rightmost(uint32_t offset) {
  Status s = descend(offset, Toward::kLast);
  return s.ok() ? settle_backward() : s;
}

Status Index::load_cursor() {
  PageCache::Entry* e;
  const Step& top = path_steps_.back();
  Status s = fetch(top.page, &e);
  if (!s.ok()) return s;
  cursor_recno_ = page::recno(e->data.data(), top.index);
  cursor_key_.assign(page::key(e->data.data(), top.index), page::key(e->data.data(), top.index) + header_.key_size);
  where_ = Where::kOn;
  cursor_epoch_ = tree_epoch_;
  return Status();
}

// Peeks at the following entry without moving the cursor or reading the file. It gives 0 when the
// answer is not at hand: a stale cursor, a page not in the cache, an interior key, or the last key
// of a leaf.
uint32_t Index::next_recno_on_page() {
  if (where_ != Where::kOn || path_steps_.empty() || cursor_epoch_ != tree_epoch_) return 0;
  const Step& top = path_steps_.back();
  PageCache::Entry* e = cache_.find(top.page);
  if (e == nullptr || !page::is_leaf(e->data.data()) || top.index + 1 >= page::count(e->data.data())) return 0;
  return page::recno(e->data.data(), top.index + 1);
}

// Turns a position past a page's last item into the next entry. After child k of a parent comes
// its key k, so the parent's index already is right once the child is popped. An emptied path
// means there is no further key.
Status Index::settle_forward() {
  while (!path_steps_.empty()) {
    PageCache::Entry* e;
    Status s = fetch(path_steps_.back().page, &e);
    if (!s.ok()) return s;
    if (path_steps_.back().index < page::count(e->data.data())) return load_cursor();
    path_steps_.pop_back();
  }
  where_ = Where::kAfterLast;
  return Status();
}

Status Index::settle_backward() {
  while (!path_steps_.empty()) {
    if (path_steps_.back().index >= 0) return load_cursor();
    path_steps_.pop_back();
    // Before child k of a parent comes its key k - 1. Coming out of child 0 gives -1, and the loop
    // climbs on.
    if (!path_steps_.empty()) path_steps_.back().index -= 1;
  }
  where_ = Where::kBeforeFirst;
  return Status();
}

// A move that fails may leave the path half changed: the cursor then counts
// as stale, and the next step finds its entry again by key.
Status Index::keep_cursor(Status s) {
  if (!s.ok()) cursor_epoch_ = UINT64_MAX;
  return s;
}

Status Index::first() { return keep_cursor(first_step()); }
Status Index::last() { return keep_cursor(last_step()); }
Status Index::next() { return keep_cursor(next_step()); }
Status Index::prev() { return keep_cursor(prev_step()); }
Status Index::seek(const uint8_t* key, size_t length, bool* equal) { return keep_cursor(seek_step(key, length, equal)); }
Status Index::locate(const uint8_t* key, uint32_t recno, bool* found) {
  return keep_cursor(locate_step(key, recno, found));
}
Status Index::locate_from_end(const uint8_t* key, uint32_t recno, bool* found) {
  return keep_cursor(locate_from_end_step(key, recno, found));
}

Status Index::first_step() {
  path_steps_.clear();
  start_walk(1);
  return descend_leftmost(header_.root);
}

Status Index::last_step() {
  path_steps_.clear();
  start_walk(-1);
  return descend_rightmost(header_.root);
}

// A length below the key size seeks by prefix: three bytes land on the first entry whose key does
// not sort below them, and `equal` tells whether those three bytes match.
Status Index::seek_step(const uint8_t* key, size_t length, bool* equal) {
  length = std::min(length, size_t(header_.key_size));
  path_steps_.clear();
  start_walk(1);
  Status s = descend(header_.root, Toward::kFirstNotBelow, key, length);
  if (s.ok()) s = settle_forward();
  if (!s.ok()) return s;
  *equal = where_ == Where::kOn && compare(cursor_key_.data(), key, length) == 0;
  return Status();
}

Status Index::next_step() {
  if (where_ == Where::kAfterLast) return Status();
  if (where_ == Where::kBeforeFirst) return first();
  if (cursor_epoch_ != tree_epoch_) {
    // locate loads entries into cursor_key_ as it goes, so the key sought must be a copy.
    std::vector<uint8_t> key = cursor_key_;
    bool found;
    Status s = locate(key.data(), cursor_recno_, &found);
    if (!s.ok() || !found) return s;   // not found: already on the next key
  }
  Step& top = path_steps_.back();
  PageCache::Entry* e;
  Status s = fetch(top.page, &e);
  if (!s.ok()) return s;
  if (top.index < 0 || top.index >= page::count(e->data.data())) return Status(kInternal, "index cursor off its page");
  if (walk_direction_ != 1) turn_walk(1);
  if (page::is_leaf(e->data.data())) {
    top.index += 1;
    return settle_forward();
  }
  top.index += 1;
  // After interior key k comes the smallest key of child k + 1. The raised index stays in the
  // path, so climbing out of that child later finds key k + 1.
  return descend_leftmost(page::child(e->data.data(), top.index));
}

Status Index::prev_step() {
  if (where_ == Where::kBeforeFirst) return Status();
  if (where_ == Where::kAfterLast) return last();
  if (cursor_epoch_ != tree_epoch_) {
    std::vector<uint8_t> key = cursor_key_;
    bool found;
    Status s = locate(key.data(), cursor_recno_, &found);
    if (!s.ok()) return s;
    if (!found) {
      // No key sorts above the lost one, so the step back lands on the last entry. If the cursor
      // instead stands on a following key, the ordinary step below goes back from there.
      if (where_ == Where::kAfterLast) return last();
    }
  }
  Step& top = path_steps_.back();
  PageCache::Entry* e;
  Status s = fetch(top.page, &e);
  if (!s.ok()) return s;
  if (top.index < 0 || top.index >= page::count(e->data.data())) return Status(kInternal, "index cursor off its page");
  if (walk_direction_ != -1) turn_walk(-1);
  if (page::is_leaf(e->data.data())) {
    top.index -= 1;
    return settle_backward();
  }
  // Before interior key k comes the largest key of child k, so the index stays as it is;
  // settle_backward lowers it on the way out.
  return descend_rightmost(page::child(e->data.data(), top.index));
}

// Walks the equal keys from the first one on, so the time grows with the number of duplicates
// before the record. When it fails to find the entry, the cursor is left on the first key after
// the equals, or after the last.
Status Index::locate_step(const uint8_t* key, uint32_t recno, bool* found) {
  *found = false;
  bool equal;
  Status s = seek(key, header_.key_size, &equal);
  while (s.ok() && where_ == Where::kOn && compare(cursor_key_.data(), key, header_.key_size) == 0) {
    if (cursor_recno_ == recno) {
      *found = true;
      return Status();
    }
    s = next();
  }
  return s;
}

// Finds the same entry as locate_step but starts behind the last equal key and walks back, which
// is shorter for a record near the end of many duplicates.
Status Index::locate_from_end_step(const uint8_t* key, uint32_t recno, bool* found) {
  *found = false;
  path_steps_.clear();
  start_walk(0);
  Status s = descend(header_.root, Toward::kFirstAbove, key, header_.key_size);
  if (s.ok()) s = settle_forward();
  // The walk back starts from the path left: the pages the settle climbed
  // out of lie ahead of it.
  if (s.ok()) turn_walk(-1);
  if (s.ok()) s = prev_step();
  while (s.ok() && where_ == Where::kOn && compare(cursor_key_.data(), key, header_.key_size) == 0) {
    if (cursor_recno_ == recno) {
      *found = true;
      return Status();
    }
    s = prev_step();
  }
  return s;
}

// Passes over an entry of `except_recno`, so a record's own key does not count as a duplicate. The
// cursor moves in the process.
Status Index::has_key(const uint8_t* key, uint32_t except_recno, bool* present) {
  *present = false;
  bool equal;
  Status s = seek(key, header_.key_size, &equal);
  while (s.ok() && equal && where_ == Where::kOn) {
    if (cursor_recno_ != except_recno) {
      *present = true;
      return Status();
    }
    s = next();
    equal = where_ == Where::kOn && compare(cursor_key_.data(), key, header_.key_size) == 0;
  }
  return s;
}

}  // namespace xbase
