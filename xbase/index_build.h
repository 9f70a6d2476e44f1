// Building a whole index tree at once from (key, record number) pairs:
// sorted stably (equal keys stay in record order), then written bottom-up as
// pages that are full but for an even spread that keeps every non-root page
// at least half full.
#pragma once

#include <cstdint>
#include <vector>

#include "xbase/file_system.h"
#include "xbase/index_header.h"
#include "xbase/status.h"

namespace xbase {

class KeyCollector {
 public:
  explicit KeyCollector(int key_size) : key_size_(key_size) {}
  void add(const uint8_t* key, uint32_t recno);
  size_t size() const { return recnos_.size(); }
  // Sorts in index order (descending when asked), stable.
  void sort(bool descending);
  const uint8_t* key(size_t i) const { return keys_.data() + size_t(order_[i]) * size_t(key_size_); }
  uint32_t recno(size_t i) const { return recnos_[order_[i]]; }

 private:
  int key_size_;
  std::vector<uint8_t> keys_;
  std::vector<uint32_t> recnos_;
  std::vector<uint32_t> order_;
};

// Writes the tree of the sorted keys into `file` from offset 1024 on (the
// header page is left alone); *root and *end give the root page and the new
// end of the file.
Status build_tree(File& file, const IndexHeader& header, const KeyCollector& keys, uint32_t* root, uint64_t* end);

}  // namespace xbase
