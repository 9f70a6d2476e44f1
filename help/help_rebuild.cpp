// Rebuilding a lost index from the help text file: every form feed ends a
// node, and the next node's 40-byte header follows it. Nodes are numbered
// in file order; bytes after the last form feed make no entry.
#include <algorithm>
#include <array>
#include <cstdint>

#include "help/help_format.h"
#include "help/help_pair.h"
#include "platform/file_system.h"
#include "runtime/record_files.h"
#include "screen/drawing.h"
#include "screen/window_stack.h"

namespace help {
namespace {

using format::kHeaderLength;

// Walks the text file and appends one entry per node to the index.
class IndexRebuilder {
 public:
  IndexRebuilder(std::int16_t text, std::int16_t index) : text_(text), index_(index) {}

  void run() {
    platform::File* file = runtime::record_file(text_);
    if (file == nullptr) return;
    std::int64_t position = kHeaderLength;  // of the next byte read
    std::array<std::uint8_t, 4096> block{};
    for (;;) {
      std::size_t got = 0;
      if (!file->read_at(static_cast<std::uint64_t>(position), block, &got).ok() || got == 0) return;
      for (std::size_t i = 0; i < got; ++i, ++position) {
        if (!take(static_cast<char>(block[i]), position)) return;
      }
    }
  }

 private:
  // One byte of the file at `position`; false when no more entries fit.
  bool take(char byte, std::int64_t position) {
    if (skip_ > 0) {
      --skip_;  // the next node's header
      return true;
    }
    if (byte != format::kFormFeed) {
      ++count_;
      return true;
    }
    HELP_ENTRY entry;
    entry.offset = static_cast<std::uint32_t>(node_offset_);
    entry.size = static_cast<std::int16_t>(std::min<std::int64_t>(count_ + 1, INT16_MAX));
    write_entry(index_, static_cast<std::int16_t>(++entries_), entry);
    node_offset_ = position + 1;
    skip_ = kHeaderLength;
    count_ = 0;
    return entries_ < format::kHighestHelpNumber;
  }

  std::int16_t text_;
  std::int16_t index_;
  std::int64_t node_offset_ = 0;
  std::int64_t count_ = 0;
  int skip_ = 0;
  int entries_ = 0;
};

}  // namespace
}  // namespace help

std::int16_t BUILD_NDXFILE() {
  CREATE_W(9, 24, 5, 32);
  CLRBOX_W(1, 1, 2, 5, 32);
  BORDER_W(3, 2);
  DISP_W(3, 4, 6, "Building help index . . . ");
  FLUSHSCR();
  H_GARBAGE = 0;
  WRITE_GARBAGE();
  help::IndexRebuilder(help::open_pair.text, help::open_pair.index).run();
  DELETE_W();
  return 1;
}
