// The free pages of an index: taken for new pages before the file grows,
// freed pages pushed on the chain; a chain is checked before its first use.
#include "xbase/index/index.h"

#include "xbase/files/endian.h"

namespace xbase {

// Gives an initialized, dirty page, from the free chain if it has one, else from the end of the
// file. The chain check may drop the chain, so free_head is tested again after it.
Status Index::allocate(uint32_t* offset, uint8_t** p) {
  const PageGeometry g = header_.geometry();
  if (header_.free_head != 0 && !free_chain_checked_) {
    Status s = check_free_chain();
    if (!s.ok()) return s;
  }
  if (header_.free_head != 0) {
    const uint32_t off = header_.free_head;
    uint32_t next = 0;
    // The link to the next free page lies in the page itself and must be read before page::init
    // overwrites it.
    Status s = next_free(off, &next);
    if (!s.ok()) return s;
    PageCache::Entry* e = cache_.find(off);
    if (e == nullptr) {
      PageCache::Bytes buf;
      size_t got = 0;
      // Read into a local buffer first, so that a failed or short read leaves no entry in the
      // cache.
      s = file_status(kReadFile, file_->read_at(off, buf, &got));
      if (!s.ok()) return s;
      if (got < buf.size()) return damaged("free page outside the file");
      e = cache_.add(off);
      e->data = buf;
    }
    cache_.make_dirty(e);
    header_.free_head = next;
    header_changed_ = true;
    page::init(e->data.data(), g);
    *offset = off;
    *p = e->data.data();
    return Status();
  }
  // Rounds up to a page boundary: with pages of 1024 bytes, a size of 2500 puts the new page at
  // 3072 and makes the size 4096. Page links are 32 bits wide, which sets the limit tested next.
  uint64_t end = (file_size_ + ntx::kPageSize - 1) / ntx::kPageSize * ntx::kPageSize;
  if (end + ntx::kPageSize > 0xFFFFFFFFull) return Status(kWriteFile, "index " + path_ + " is full (4 GiB)");
  file_size_ = end + ntx::kPageSize;
  PageCache::Entry* e = cache_.add(uint32_t(end));
  e->is_new = true;
  cache_.make_dirty(e);
  page::init(e->data.data(), g);
  *offset = uint32_t(end);
  *p = e->data.data();
  return Status();
}

// Pushes the page on the front of the chain, with the old head stored as its child 0. The link is
// set after page::init, which lays out the page anew.
Status Index::release(uint32_t offset) {
  uint8_t* p;
  Status s = fetch_dirty(offset, &p);
  if (!s.ok()) return s;
  page::init(p, header_.geometry());
  page::set_child(p, 0, header_.free_head);
  header_.free_head = offset;
  header_changed_ = true;
  return Status();
}

Status Index::next_free(uint32_t offset, uint32_t* next) {
  PageCache::Bytes buf;
  const uint8_t* d = nullptr;
  if (PageCache::Entry* e = cache_.find(offset)) {
    d = e->data.data();
  } else {
    size_t got = 0;
    Status s = file_status(kReadFile, file_->read_at(offset, buf, &got));
    if (!s.ok()) return s;
    if (got < buf.size()) return damaged("free page " + std::to_string(offset) + " outside the file");
    d = buf.data();
  }
  // Bytes 2 and 3 hold the place of the first item, whose child field is the link. A place that
  // would reach outside the page ends the chain, as 0 does.
  const int slot = get_le16(d + 2);
  *next = (slot >= 2 && slot + 4 <= ntx::kPageSize) ? get_le32(d + slot) : 0;
  return Status();
}

// Marks the tree's pages by number (offset / page size) and fails on a link outside the file, to
// the header page, or to a page already marked. Pages at leaf depth are marked from their parents'
// links and not read.
Status Index::tree_pages(std::vector<bool>* reachable) {
  const size_t pages = size_t(file_size_ / ntx::kPageSize) + 1;
  reachable->assign(pages, false);
  // The leaves need no reading: every leaf lies as deep as the first one.
  int leaf_depth = 0;
  for (uint32_t at = header_.root;; ++leaf_depth) {
    PageCache::Entry* e;
    Status s = fetch(at, &e);
    if (!s.ok()) return s;
    // The depth limit ends this descent if the links form a loop; the marking below then meets a
    // page twice and reports it.
    if (page::is_leaf(e->data.data()) || leaf_depth > ntx::kMaxDepth) break;
    at = page::child(e->data.data(), 0);
  }
  std::vector<std::pair<uint32_t, int>> todo = {{header_.root, 0}};
  while (!todo.empty()) {
    const auto [at, depth] = todo.back();
    todo.pop_back();
    const size_t n = at / ntx::kPageSize;
    if (at % ntx::kPageSize != 0 || n == 0 || n >= pages) return damaged("page " + std::to_string(at) + " outside the file");
    if ((*reachable)[n]) return damaged("page " + std::to_string(at) + " is reached twice (along two paths from the root)");
    (*reachable)[n] = true;
    if (depth >= leaf_depth) continue;
    PageCache::Entry* e;
    Status s = fetch(at, &e);
    if (!s.ok()) return s;
    const uint8_t* p = e->data.data();
    if (page::is_leaf(p)) continue;
    for (int i = 0; i <= page::count(p); ++i) todo.push_back({page::child(p, i), depth + 1});
  }
  return Status();
}

// Chain pages are marked in the same table as tree pages, so one test catches both a page in use
// and a chain that loops. A bad link drops the chain and still returns success, with the reason
// kept in free_chain_damage_; a damaged tree or a failed read is returned as an error.
Status Index::check_free_chain() {
  std::vector<bool> in_use;
  Status s = tree_pages(&in_use);
  if (!s.ok()) return s;
  std::string fault;
  for (uint32_t at = header_.free_head; at != 0 && fault.empty();) {
    const size_t n = at / ntx::kPageSize;
    if (at % ntx::kPageSize != 0 || n == 0 || n >= in_use.size())
      fault = "leads to page " + std::to_string(at) + ", outside the file";
    else if (in_use[n])
      fault = "leads to page " + std::to_string(at) + ", which is in the tree or met twice on the chain";
    if (!fault.empty()) break;
    in_use[n] = true;
    s = next_free(at, &at);
    if (!s.ok()) return s;
  }
  if (!fault.empty()) {
    // The pages of the chain are left unused; the file grows instead.
    free_chain_damage_ = "index " + path_ + ": the free page chain " + fault + "; it was dropped";
    header_.free_head = 0;
    header_changed_ = true;
  }
  free_chain_checked_ = true;
  return Status();
}

}  // namespace xbase
