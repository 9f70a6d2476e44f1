/*
 * Translates the header page of an index file to and from an IndexHeader, field by field in
 * little-endian order. Decoding takes the bytes as they are; parsing decodes and then checks every
 * value that later page arithmetic or links depend on. Encoding writes into a page the caller
 * supplies and leaves the bytes between the known fields alone.
 */
#include "xbase/index/index_header.h"

#include <cstring>

#include "xbase/files/endian.h"
#include "xbase/index/ntx_format.h"

namespace xbase {

IndexHeader decode_index_header(std::span<const uint8_t, ntx::kPageSize> page) {
  using namespace ntx;
  const uint8_t* p = page.data();
  IndexHeader h;
  h.signature = get_le16(p + kSignatureAt);
  h.version = get_le16(p + kVersionAt);
  h.root = get_le32(p + kRootAt);
  h.free_head = get_le32(p + kFreeAt);
  h.item_size = get_le16(p + kItemSizeAt);
  h.key_size = get_le16(p + kKeySizeAt);
  h.key_decimals = get_le16(p + kKeyDecimalsAt);
  h.max_items = get_le16(p + kMaxItemsAt);
  h.half_page = get_le16(p + kHalfPageAt);
  const char* expression = reinterpret_cast<const char*>(p + kExpressionAt);
  // The length is bounded because the field may lack a terminating zero; it then comes out at full
  // size, which parse_index_header refuses.
  h.expression.assign(expression, strnlen(expression, kExpressionSize));
  h.unique = p[kUniqueAt] != 0;
  h.descending = p[kDescendingAt] != 0;
  return h;
}

// `*header` is set only after all checks pass, so on failure the caller's value is unchanged.
Status parse_index_header(std::span<const uint8_t> bytes, uint64_t file_size, IndexHeader* header) {
  using namespace ntx;
  auto bad = [](const std::string& why) { return Status(kNotIndexFile, "not an index file: " + why); };
  if (bytes.size() < size_t(kPageSize) || file_size < uint64_t(kPageSize)) return bad("shorter than a header page");
  IndexHeader h = decode_index_header(bytes.first<kPageSize>());
  bool summer87 = h.signature == 3;
  int core = h.signature & ~(kForCondition | kPartial | kExtendedLocks);
  if (!summer87 && core != kSignature) {
    // A matching low byte means an index with further flags set, reported as unsupported rather
    // than as no index at all.
    if ((core & 0x00FF) == kSignature)
      return Status(kUnsupportedIndex, "index uses extensions of signature " + std::to_string(h.signature));
    return bad("signature " + std::to_string(h.signature));
  }
  if (h.key_size < 1 || h.key_size > kMaxKeySize) return bad("key size " + std::to_string(h.key_size));
  if (h.item_size != h.key_size + kItemOverhead) return bad("item size does not match the key size");
  // A page holds a two-byte count, then max_items + 1 two-byte places and as many items, the extra
  // one for the rightmost child. With items of 18 bytes, 50 fit (2 + 102 + 918 = 1022) and 51 do
  // not (1042).
  if (h.max_items < 2 || 2 + 2 * (h.max_items + 1) + (h.max_items + 1) * h.item_size > kPageSize)
    return bad("max items " + std::to_string(h.max_items) + " do not fit a page");
  if (h.root < uint32_t(kPageSize) || h.root % kPageSize != 0 || h.root >= file_size)
    return bad("root page " + std::to_string(h.root) + " outside the file");
  if (h.free_head % kPageSize != 0 || (h.free_head != 0 && (h.free_head < uint32_t(kPageSize) || h.free_head >= file_size)))
    return bad("free page " + std::to_string(h.free_head) + " outside the file");
  if (h.expression.empty() || h.expression.size() == size_t(kExpressionSize)) return bad("no key expression");
  if (!summer87 && (h.signature & (kForCondition | kPartial)))
    return Status(kUnsupportedIndex, "index with a FOR condition or partial index is not handled");
  *header = std::move(h);
  return Status();
}

void encode_index_header(const IndexHeader& h, uint8_t* p) {
  using namespace ntx;
  put_le16(p + kSignatureAt, h.signature);
  put_le16(p + kVersionAt, h.version);
  put_le32(p + kRootAt, h.root);
  put_le32(p + kFreeAt, h.free_head);
  // Computed from the key size; the item_size in `h` is not used.
  put_le16(p + kItemSizeAt, uint16_t(h.key_size + kItemOverhead));
  put_le16(p + kKeySizeAt, h.key_size);
  put_le16(p + kKeyDecimalsAt, h.key_decimals);
  put_le16(p + kMaxItemsAt, h.max_items);
  put_le16(p + kHalfPageAt, h.half_page);
  std::memset(p + kExpressionAt, 0, kExpressionSize);
  // One byte less than the field is copied at most, so the cleared last byte ends the text; a
  // longer expression is cut.
  std::memcpy(p + kExpressionAt, h.expression.data(), std::min<size_t>(h.expression.size(), kExpressionSize - 1));
  p[kUniqueAt] = h.unique ? 1 : 0;
  p[kDescendingAt] = h.descending ? 1 : 0;
}

}  // namespace xbase
