// Building a whole index tree at once from (key, record number) pairs:
// sorted stably (equal keys stay in record order) within a fixed memory
// budget, sorted runs spilling to a file beside the index and merged, then
// written bottom-up as pages that are full but for an even spread that
// keeps every non-root page at least half full.
#pragma once

#include <cstdint>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "xbase/files/files.h"
#include "xbase/files/progress.h"
#include "xbase/index/index_header.h"
#include "xbase/files/status.h"

namespace xbase {

// Memory all collectors of one build share.
constexpr size_t kSortMemory = 8u << 20;

class KeyCollector {
 public:
  // `spill_path` names the scratch file used when the keys outgrow
  // `memory_limit`; it is removed again.
  KeyCollector(int key_size, bool descending, size_t memory_limit, FileSystem& fs, std::string spill_path);
  ~KeyCollector();
  KeyCollector(KeyCollector&&) = default;

  // Keys must come in record order.
  Status add(const uint8_t* key, uint32_t recno);
  // Ends the input; then next() gives the pairs in index order (each key
  // stays readable until the following call).
  Status finish();
  uint64_t size() const { return total_; }
  Status next(const uint8_t** key, uint32_t* recno);

 private:
  struct Run {
    uint64_t offset = 0, count = 0, taken = 0;
    std::vector<uint8_t> buf;
    size_t at = 0, held = 0;
  };
  // An entry in memory to sort: its first eight key bytes as a number that
  // orders as the keys do, and its place in entries_.
  struct Sorted {
    uint64_t head;
    uint32_t entry;
  };
  static constexpr size_t kSortedBytes = sizeof(Sorted);
  Status spill();
  void sort_memory();
  uint64_t head_of(const uint8_t* key) const;
  Status refill(Run& run);
  bool less(const uint8_t* a, const uint8_t* b) const;
  // Whether run a's next key comes after run b's (on equal keys the later
  // run comes after: runs hold records in record order).
  bool comes_after(size_t a, size_t b) const;

  int key_size_;
  bool descending_;
  size_t entry_size_;
  size_t memory_limit_;
  FileSystem* fs_;
  std::string spill_path_;
  std::unique_ptr<File> spill_;
  uint64_t spill_end_ = 0;
  uint64_t total_ = 0;
  std::vector<uint8_t> entries_;     // key then record number, in record order
  std::vector<Sorted> order_;
  size_t next_in_memory_ = 0;
  std::vector<Run> runs_;            // sorted runs in the scratch file
  std::vector<size_t> heap_;         // the runs with keys left, the one whose key comes first on top
  size_t pending_refill_ = SIZE_MAX; // a run whose buffer the last key emptied
};

// Writes the tree of the collected keys into `file` from offset 1024 on
// (the header page is left alone); *root and *end give the root page and
// the new end of the file. `progress` is told the keys written of all,
// every few thousand and at the end.
Status build_tree(File& file, const IndexHeader& header, KeyCollector& keys, uint32_t* root, uint64_t* end,
                  const PassProgress& progress = {});

// Writes a whole index file from the collected keys: the tree after the
// header page, the file cut at its end, then `header` (with the tree's
// root and no free page) over a copy of `header_page` (so other bytes of
// a header, such as a tag name, stay); the disk is set to write it, but
// only a sync of the file makes it sure (a pack waits for all its files
// together).
// With `start_writing` false (a scratch table) the disk is not set to it.
Status write_index_pages(File& file, std::span<const uint8_t> header_page, IndexHeader header, KeyCollector& keys,
                         const PassProgress& progress = {}, bool start_writing = true);

// write_index_pages, then flushes the file.
Status write_index_file(File& file, std::span<const uint8_t> header_page, IndexHeader header, KeyCollector& keys,
                        const PassProgress& progress = {});

}  // namespace xbase
