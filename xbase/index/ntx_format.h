// Constants of the B-tree index file, shared by reader, writer and checker
// (docs/formats/ntx.md describes the layout).
#pragma once

#include <cstdint>

namespace xbase::ntx {

constexpr int kPageSize = 1024;
constexpr uint16_t kSignature = 0x0006;    // what we write
constexpr uint16_t kForCondition = 0x0001; // signature bit: index with a FOR condition
constexpr uint16_t kPartial = 0x0008;      // signature bit: partial or temporary index
constexpr uint16_t kExtendedLocks = 0x0010;// signature bit: the extended lock scheme

// Header offsets.
constexpr int kSignatureAt = 0;
constexpr int kVersionAt = 2;              // update counter, +1 per header rewrite
constexpr int kRootAt = 4;
constexpr int kFreeAt = 8;                 // head of the free-page chain, 0 = none
constexpr int kItemSizeAt = 12;
constexpr int kKeySizeAt = 14;
constexpr int kKeyDecimalsAt = 16;
constexpr int kMaxItemsAt = 18;
constexpr int kHalfPageAt = 20;
constexpr int kExpressionAt = 22;
constexpr int kExpressionSize = 256;
constexpr int kUniqueAt = 278;
constexpr int kDescendingAt = 280;
constexpr int kHeaderFieldsEnd = 24;       // the fields a reader re-reads to see changes

// An item: child page offset, record number, key.
constexpr int kItemOverhead = 8;
constexpr int kMaxKeySize = 256;
constexpr int kMaxDepth = 40;              // deeper than any real tree: a loop

// The index lock byte: shared for readers, exclusive for writers.
constexpr uint64_t kLockByte = 1000000000;

// Max items per page that other xBase writers use for a key size.
constexpr int max_items_for(int key_size) {
  int m = 1022 / (key_size + 10) - 1;
  return m % 2 ? m - 1 : m;
}

}  // namespace xbase::ntx
