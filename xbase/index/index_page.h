// Reading and changing one index page in place. A page holds a key count,
// an offset table naming the item slot of each position, and the item slots
// (child offset, record number, key); item n holds only the rightmost child.
// Inserting and erasing permute the table; item bytes never move.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "xbase/files/endian.h"
#include "xbase/files/status.h"

namespace xbase {

struct PageGeometry {
  int max_items = 0;
  int key_size = 0;
  int item_size() const { return key_size + 8; }
  int first_slot() const { return (max_items + 2) * 2; }
};

namespace page {

inline int count(const uint8_t* p) { return get_le16(p); }
inline const uint8_t* item(const uint8_t* p, int i) { return p + get_le16(p + 2 + 2 * i); }
inline uint8_t* item(uint8_t* p, int i) { return p + get_le16(p + 2 + 2 * i); }
inline uint32_t child(const uint8_t* p, int i) { return get_le32(item(p, i)); }
inline uint32_t recno(const uint8_t* p, int i) { return get_le32(item(p, i) + 4); }
inline const uint8_t* key(const uint8_t* p, int i) { return item(p, i) + 8; }
inline bool is_leaf(const uint8_t* p) { return child(p, 0) == 0; }
inline void set_child(uint8_t* p, int i, uint32_t c) { put_le32(item(p, i), c); }

// An empty page with its table in slot order.
void init(uint8_t* p, const PageGeometry& g);
// Inserts an item at position `pos` (0..n); the items from pos move up one.
void insert(uint8_t* p, const PageGeometry& g, int pos, uint32_t child, uint32_t recno, const uint8_t* key);
// Adds an item after the last on a page filled only by appends (its table
// still in slot order), so item i sits in slot i as a fresh page has it.
void append(uint8_t* p, const PageGeometry& g, uint32_t child, uint32_t recno, const uint8_t* key);
// Removes item `pos` (0..n-1) with its child pointer.
void erase(uint8_t* p, int pos);
// Checks the count, offset table and child pointers of a page read from a
// file of `file_size` bytes; a finding describes the first fault.
Status check(const uint8_t* p, const PageGeometry& g, uint64_t file_size, uint32_t offset);

}  // namespace page

// A page decoded into items, for splits, merges and rotations.
struct PageItem {
  uint32_t child = 0;
  uint32_t recno = 0;
  std::string key;
};
struct PageNode {
  std::vector<PageItem> items;
  uint32_t rightmost = 0;

  static PageNode decode(const uint8_t* p, const PageGeometry& g);
  void encode(uint8_t* p, const PageGeometry& g) const;
};

}  // namespace xbase
