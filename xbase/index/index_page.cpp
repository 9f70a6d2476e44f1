/*
 * Edits index pages through their offset table and converts them to items and back. With n keys,
 * entries 0..n are in use and the rest name free slots: insert takes one of those and erase gives
 * one back. The editing functions rely on a valid table, so a page read from a file must pass
 * check() first, and n must be below max_items before insert or append.
 */
#include "xbase/index/index_page.h"

#include "xbase/index/ntx_format.h"

namespace xbase {
namespace page {

void init(uint8_t* p, const PageGeometry& g) {
  std::memset(p, 0, ntx::kPageSize);
  // One entry more than max_items, for the rightmost child. With max_items 50 and key_size 10,
  // slots start at 104 and step by 18, and the 51st ends at 1022.
  for (int i = 0; i <= g.max_items; ++i) put_le16(p + 2 + 2 * i, uint16_t(g.first_slot() + i * g.item_size()));
}

// Points the spare entries (after n) at the slots entries 0..n leave
// unused; a reader checks only the used entries, and other writers' spare
// entries need not be usable.
void renew_spares(uint8_t* p, const PageGeometry& g) {
  int n = count(p);
  bool used[ntx::kPageSize / 9 + 1] = {};
  for (int i = 0; i <= n; ++i) used[(get_le16(p + 2 + 2 * i) - g.first_slot()) / g.item_size()] = true;
  // With max_items 4, one key and slots 0 and 3 in use, entries 2..4 get slots 1, 2 and 4.
  int next = n + 1;
  for (int slot = 0; slot <= g.max_items && next <= g.max_items; ++slot)
    if (!used[slot]) put_le16(p + 2 + 2 * next++, uint16_t(g.first_slot() + slot * g.item_size()));
}

void insert(uint8_t* p, const PageGeometry& g, int pos, uint32_t child, uint32_t recno, const uint8_t* key) {
  renew_spares(p, g);
  int n = count(p);
  uint8_t* table = p + 2;
  uint16_t spare = get_le16(table + 2 * (n + 1));
  // Entries pos..n, the rightmost child's included, move up over entry n + 1, whose slot was saved
  // above. With n = 3 and pos = 1, entries 1..3 become 2..4.
  std::memmove(table + 2 * (pos + 1), table + 2 * pos, size_t(2 * (n + 1 - pos)));
  put_le16(table + 2 * pos, spare);
  uint8_t* it = p + spare;
  put_le32(it, child);
  put_le32(it + 4, recno);
  std::memcpy(it + 8, key, size_t(g.key_size));
  put_le16(p, uint16_t(n + 1));
}

void append(uint8_t* p, const PageGeometry& g, uint32_t child, uint32_t recno, const uint8_t* key) {
  int n = count(p);
  // This slot was the rightmost child's and is overwritten, so encode() sets that child after the
  // last append.
  uint8_t* it = item(p, n);
  put_le32(it, child);
  put_le32(it + 4, recno);
  std::memcpy(it + 8, key, size_t(g.key_size));
  put_le16(p, uint16_t(n + 1));
}

void erase(uint8_t* p, int pos) {
  int n = count(p);
  uint8_t* table = p + 2;
  uint16_t freed = get_le16(table + 2 * pos);
  std::memmove(table + 2 * pos, table + 2 * (pos + 1), size_t(2 * (n - pos)));
  // Entry n falls out of use with the new count, so the freed slot is kept there as a spare.
  put_le16(table + 2 * n, freed);
  put_le16(p, uint16_t(n - 1));
}

Status check(const uint8_t* p, const PageGeometry& g, uint64_t file_size, uint32_t offset) {
  auto bad = [offset](const std::string& why) {
    return Status(kDamagedIndex, "index page at " + std::to_string(offset) + ": " + why);
  };
  int n = count(p);
  if (n > g.max_items) return bad("key count " + std::to_string(n) + " above the maximum");
  uint8_t seen[(ntx::kPageSize / 9) + 1] = {};
  for (int i = 0; i <= n; ++i) {
    int slot = get_le16(p + 2 + 2 * i);
    int rel = slot - g.first_slot();
    if (rel < 0 || rel % g.item_size() != 0 || rel / g.item_size() > g.max_items)
      return bad("offset table entry " + std::to_string(i) + " names no item slot");
    if (seen[rel / g.item_size()]++) return bad("offset table names one slot twice");
  }
  // Item 0 decides for the whole page, and the rightmost child must agree with it.
  bool leaf = child(p, 0) == 0;
  for (int i = 0; i <= n; ++i) {
    uint32_t c = child(p, i);
    if ((c == 0) != leaf) return bad("mixes leaf and child pointers");
    if (c != 0 && (c % ntx::kPageSize != 0 || c >= file_size))
      return bad("child pointer " + std::to_string(c) + " outside the file");
    if (i < n && recno(p, i) == 0) return bad("record number 0");
  }
  return Status();
}

}  // namespace page

PageNode PageNode::decode(const uint8_t* p, const PageGeometry& g) {
  PageNode node;
  int n = page::count(p);
  node.items.resize(size_t(n));
  for (int i = 0; i < n; ++i) {
    node.items[size_t(i)].child = page::child(p, i);
    node.items[size_t(i)].recno = page::recno(p, i);
    node.items[size_t(i)].key.assign(reinterpret_cast<const char*>(page::key(p, i)), size_t(g.key_size));
  }
  node.rightmost = page::child(p, n);
  return node;
}

void PageNode::encode(uint8_t* p, const PageGeometry& g) const {
  page::init(p, g);
  for (const PageItem& it : items)
    page::append(p, g, it.child, it.recno, reinterpret_cast<const uint8_t*>(it.key.data()));
  page::set_child(p, int(items.size()), rightmost);
}

}  // namespace xbase
