// Changing an index: inserting a key (splitting full pages upwards) and
// removing one (rebalancing pages that fall under half full).
#include "xbase/index/index.h"

#include <cstring>

namespace xbase {

// The descent leaves in path_steps_ each page from the root to a leaf with the index taken there,
// and split_up later climbs that list. Raising tree_epoch_ makes a loaded cursor stale, so its
// next step finds its entry again by key instead of trusting old positions.
Status Index::insert(const uint8_t* key, uint32_t recno) {
  ++tree_epoch_;
  start_walk(0);
  path_steps_.clear();
  Status s = descend(header_.root, Toward::kFirstAbove, key, header_.key_size);   // after its equals
  if (!s.ok()) return s;
  uint8_t* leaf;
  s = fetch_dirty(path_steps_.back().page, &leaf);
  if (!s.ok()) return s;
  const PageGeometry g = header_.geometry();
  const int at = path_steps_.back().index;
  if (page::count(leaf) < g.max_items) {
    page::insert(leaf, g, at, 0, recno, key);
    return Status();
  }
  // The full leaf is decoded so that it can hold one item more than a page takes. This oversized
  // node is never encoded whole; split_up divides it first.
  PageNode node = PageNode::decode(leaf, g);
  node.items.insert(node.items.begin() + at,
                    PageItem{0, recno, std::string(reinterpret_cast<const char*>(key), header_.key_size)});
  return split_up(path_steps_.size() - 1, std::move(node));
}

// `node` holds max_items + 1 items and belongs to the page at path_steps_[depth]. The middle item
// moves up and stays in neither half: with five items, 0 and 1 stay left, 2 goes to the parent, 3
// and 4 go right. The middle item's child holds keys below it, so it becomes the left half's
// rightmost child.
Status Index::split_up(size_t depth, PageNode node) {
  const PageGeometry g = header_.geometry();
  const size_t left_count = node.items.size() / 2;
  const PageItem middle = node.items[left_count];
  PageNode left, right;
  left.items.assign(node.items.begin(), node.items.begin() + long(left_count));
  left.rightmost = middle.child;
  right.items.assign(node.items.begin() + long(left_count) + 1, node.items.end());
  right.rightmost = node.rightmost;
  const uint32_t left_at = path_steps_[depth].page;
  uint8_t* left_page;
  Status s = fetch_dirty(left_at, &left_page);
  if (!s.ok()) return s;
  uint32_t right_at;
  uint8_t* right_page;
  // The new page is taken before either half is encoded, so a failed allocation leaves the items
  // of the page being split as they were.
  s = allocate(&right_at, &right_page);
  if (!s.ok()) return s;
  left.encode(left_page, g);
  right.encode(right_page, g);
  const PageItem separator{left_at, middle.recno, middle.key};
  if (depth == 0) return grow_root(separator, right_at);
  const Step& up = path_steps_[depth - 1];
  uint8_t* parent_page;
  s = fetch_dirty(up.page, &parent_page);
  if (!s.ok()) return s;
  if (page::count(parent_page) < g.max_items) {
    // The separator goes in at the index the descent followed, with the left half as its child.
    // The item that stood there moves up one place and still points at the left half, so the child
    // after the separator must be set to the right half.
    page::insert(parent_page, g, up.index, left_at, middle.recno, reinterpret_cast<const uint8_t*>(middle.key.data()));
    page::set_child(parent_page, up.index + 1, right_at);
    return Status();
  }
  PageNode parent = PageNode::decode(parent_page, g);
  parent.items.insert(parent.items.begin() + up.index, separator);
  if (size_t(up.index) + 1 < parent.items.size()) parent.items[size_t(up.index) + 1].child = right_at;
  else parent.rightmost = right_at;
  return split_up(depth - 1, std::move(parent));
}

// The old root keeps its page as the left half, and a new page above it holds the single
// separator. All leaves thus get one level deeper together, which keeps them at equal depth.
Status Index::grow_root(const PageItem& separator, uint32_t right_at) {
  uint32_t root_at;
  uint8_t* root;
  Status s = allocate(&root_at, &root);
  if (!s.ok()) return s;
  PageNode top;
  top.items.push_back(separator);
  top.rightmost = right_at;
  top.encode(root, header_.geometry());
  header_.root = root_at;
  header_changed_ = true;
  return Status();
}

Status Index::remove(const uint8_t* key, uint32_t recno) {
  bool found;
  Status s = locate(key, recno, &found);
  if (!s.ok()) return s;
  if (!found)
    return Status(kIndexMissingKey, "index " + path_ + " is missing the key of record " + std::to_string(recno));
  ++tree_epoch_;
  // locate may have climbed out of the left subtree of an interior key, marking its pages as
  // walked. The descent to the predecessor enters that subtree again, so marking is switched off.
  start_walk(0);
  return remove_at_cursor();
}

Status Index::remove_at_cursor() {
  // A copy, not a reference: descend appends to path_steps_, which may move its elements.
  const Step at = path_steps_.back();
  PageCache::Entry* e;
  Status s = fetch(at.page, &e);
  if (!s.ok()) return s;
  if (page::is_leaf(e->data.data())) {
    uint8_t* leaf;
    s = fetch_dirty(at.page, &leaf);
    if (!s.ok()) return s;
    page::erase(leaf, at.index);
    return fix_underflow(path_steps_.size() - 1);
  }
  // An interior key: the in-order predecessor (the last key of its left
  // subtree) takes its place, and that leaf loses one key.
  s = descend(page::child(e->data.data(), at.index), Toward::kLast);
  if (!s.ok()) return s;
  if (path_steps_.back().index < 0) return damaged("empty leaf page");
  uint8_t* leaf;
  s = fetch_dirty(path_steps_.back().page, &leaf);
  if (!s.ok()) return s;
  uint8_t* inner;
  s = fetch_dirty(at.page, &inner);
  if (!s.ok()) return s;
  const int last = page::count(leaf) - 1;
  // An item starts with its four-byte child, then record number and key. Skipping the child keeps
  // the interior item's link to its left subtree; with a key size of 10, 14 bytes are copied.
  std::memcpy(page::item(inner, at.index) + 4, page::item(leaf, last) + 4, size_t(4 + header_.key_size));
  page::erase(leaf, last);
  return fix_underflow(path_steps_.size() - 1);
}

// A page under half full with its parent, decoded for the steps that refill it.
struct Index::Underfull {
  uint8_t* page = nullptr;          // the page's bytes in the cache, changed
  PageNode node;
  uint8_t* parent_page = nullptr;
  PageNode parent;
  int child = 0;                    // which child of the parent the page is
  // The parent's child k: after its last key, the rightmost.
  uint32_t child_at(int k) const {
    return size_t(k) < parent.items.size() ? parent.items[size_t(k)].child : parent.rightmost;
  }
};

// Climbs from the changed page towards the root and stops at the first page that is full enough or
// gets refilled by a sibling, since only a merge takes a key from the parent. The root may be
// under half full, so at depth 0 only its collapse is considered.
Status Index::fix_underflow(size_t depth) {
  for (; depth > 0; --depth) {
    PageCache::Entry* e;
    Status s = fetch(path_steps_[depth].page, &e);
    if (!s.ok()) return s;
    if (page::count(e->data.data()) >= header_.min_fill()) return Status();
    Underfull u;
    s = take_underfull(depth, &u);
    bool refilled = false;
    if (s.ok()) s = borrow_from_left(u, &refilled);
    if (s.ok() && !refilled) s = borrow_from_right(u, &refilled);
    if (!s.ok() || refilled) return s;
    s = merge_siblings(u);   // the parent loses a key: next it may be under half full
    if (!s.ok()) return s;
  }
  return collapse_root();
}

Status Index::take_underfull(size_t depth, Underfull* u) {
  const PageGeometry g = header_.geometry();
  const Step up = path_steps_[depth - 1];
  Status s = fetch_dirty(up.page, &u->parent_page);
  if (!s.ok()) return s;
  u->parent = PageNode::decode(u->parent_page, g);
  s = fetch_dirty(path_steps_[depth].page, &u->page);
  if (!s.ok()) return s;
  u->node = PageNode::decode(u->page, g);
  u->child = up.index;
  return Status();
}

// Turns one key through the parent: with left 10 20 30, separator 40 and page 50, the result is
// left 10 20, separator 30 and page 40 50. The left page's rightmost child goes along under the
// old separator. With no left sibling, or one with no key to spare, `refilled` stays false and the
// caller tries the next way.
Status Index::borrow_from_left(Underfull& u, bool* refilled) {
  if (u.child == 0) return Status();
  const PageGeometry g = header_.geometry();
  uint8_t* left_page;
  Status s = fetch_dirty(u.child_at(u.child - 1), &left_page);
  if (!s.ok()) return s;
  PageNode left = PageNode::decode(left_page, g);
  if (int(left.items.size()) <= header_.min_fill()) return Status();
  PageItem& separator = u.parent.items[size_t(u.child - 1)];
  u.node.items.insert(u.node.items.begin(), PageItem{left.rightmost, separator.recno, separator.key});
  // Only record number and key are replaced; the separator's child still is the left page.
  separator.recno = left.items.back().recno;
  separator.key = left.items.back().key;
  left.rightmost = left.items.back().child;
  left.items.pop_back();
  left.encode(left_page, g);
  u.node.encode(u.page, g);
  u.parent.encode(u.parent_page, g);
  *refilled = true;
  return Status();
}

Status Index::borrow_from_right(Underfull& u, bool* refilled) {
  if (size_t(u.child) >= u.parent.items.size()) return Status();
  const PageGeometry g = header_.geometry();
  uint8_t* right_page;
  Status s = fetch_dirty(u.child_at(u.child + 1), &right_page);
  if (!s.ok()) return s;
  PageNode right = PageNode::decode(right_page, g);
  if (int(right.items.size()) <= header_.min_fill()) return Status();
  PageItem& separator = u.parent.items[size_t(u.child)];
  u.node.items.push_back(PageItem{u.node.rightmost, separator.recno, separator.key});
  // The right page's first child holds keys below its first key, which is now the separator, so
  // that subtree belongs at the end of this page.
  u.node.rightmost = right.items.front().child;
  separator.recno = right.items.front().recno;
  separator.key = right.items.front().key;
  right.items.erase(right.items.begin());
  right.encode(right_page, g);
  u.node.encode(u.page, g);
  u.parent.encode(u.parent_page, g);
  *refilled = true;
  return Status();
}

Status Index::merge_siblings(Underfull& u) {
  const PageGeometry g = header_.geometry();
  // Pairs the page with its left sibling, or with the right one if it is the first child: child 3
  // merges with child 2 around separator 2, child 0 with child 1 around separator 0.
  const int separator_at = u.child > 0 ? u.child - 1 : u.child;
  const uint32_t left_at = u.child_at(separator_at), right_at = u.child_at(separator_at + 1);
  uint8_t *left_page, *right_page;
  Status s = fetch_dirty(left_at, &left_page);
  if (!s.ok()) return s;
  s = fetch_dirty(right_at, &right_page);
  if (!s.ok()) return s;
  PageNode left = PageNode::decode(left_page, g), right = PageNode::decode(right_page, g);
  // The separator comes down into the merged page, hence the one more: pages of 1 and 2 keys make
  // 4.
  if (int(left.items.size() + right.items.size()) + 1 > g.max_items)
    return damaged("page under half full beside a full one");
  const PageItem& separator = u.parent.items[size_t(separator_at)];
  left.items.push_back(PageItem{left.rightmost, separator.recno, separator.key});
  left.items.insert(left.items.end(), right.items.begin(), right.items.end());
  left.rightmost = right.rightmost;
  left.encode(left_page, g);
  u.parent.items.erase(u.parent.items.begin() + separator_at);
  // Erasing the separator drops the link to the left page, and the link now in its place led to
  // the right page. It is pointed at the merged page before the right one is released.
  if (size_t(separator_at) < u.parent.items.size()) u.parent.items[size_t(separator_at)].child = left_at;
  else u.parent.rightmost = left_at;
  u.parent.encode(u.parent_page, g);
  return release(right_at);
}

// An interior root without keys has one child left, which becomes the root, so the tree loses a
// level. An empty leaf stays as root: that is the empty index.
Status Index::collapse_root() {
  PageCache::Entry* e;
  Status s = fetch(header_.root, &e);
  if (!s.ok()) return s;
  const uint8_t* root = e->data.data();
  if (page::count(root) != 0 || page::is_leaf(root)) return Status();
  const uint32_t old_root = header_.root;
  header_.root = page::child(root, 0);
  header_changed_ = true;
  return release(old_root);
}

}  // namespace xbase
