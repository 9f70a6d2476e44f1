// The index header page in memory: parsing with its layout checks, and
// encoding for a new or changed index.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "xbase/index/index_page.h"
#include "xbase/index/ntx_format.h"
#include "xbase/files/status.h"

namespace xbase {

struct IndexHeader {
  uint16_t signature = 0;
  uint16_t version = 0;
  uint32_t root = 0;
  uint32_t free_head = 0;
  uint16_t item_size = 0;   // as the page says (encoding writes key_size + 8)
  uint16_t key_size = 0;
  uint16_t key_decimals = 0;
  uint16_t max_items = 0;
  uint16_t half_page = 0;
  std::string expression;
  bool unique = false;
  bool descending = false;

  PageGeometry geometry() const { return PageGeometry{max_items, key_size}; }
  // The minimum fill of a non-root page that our writer keeps.
  int min_fill() const { return max_items / 2; }
};

// The fields of a 1024-byte header page as they stand, checked for nothing:
// what a tool reads of an index the kit would not open (its key
// expression, to build it again). An expression without its NUL in its
// 256 bytes is taken whole.
IndexHeader decode_index_header(std::span<const uint8_t, ntx::kPageSize> page);

// Parses a 1024-byte header of a file of `file_size` bytes. Fails with
// kNotIndexFile for a file that is not an index, kUnsupportedIndex for an
// index with a feature the kit does not handle.
Status parse_index_header(std::span<const uint8_t> bytes, uint64_t file_size, IndexHeader* header);

// Writes the header fields into a 1024-byte page (unused bytes kept).
void encode_index_header(const IndexHeader& header, uint8_t* page);

}  // namespace xbase
