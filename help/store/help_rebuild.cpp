// Rebuilding a lost index from the help text file: every form feed ends a
// node, and the next node's 40-byte header follows it. Nodes are numbered
// in file order; bytes after the last form feed make no entry. A damaged
// index is mended the same way from the end of the nodes it still names.
#include <algorithm>
#include <array>
#include <cstdint>

#include "help/store/help_format.h"
#include "help/store/help_pair.h"
#include "platform/files/file_system.h"
#include "runtime/services/record_files.h"
#include "screen/core/drawing.h"
#include "screen/core/keyboard.h"
#include "screen/core/window_stack.h"

namespace help {
namespace {

using format::kHeaderLength;

// Walks the text file from the node at `node_offset` on and appends one
// entry per node to the index, after its first `entries` entries.
class IndexRebuilder {
 public:
  IndexRebuilder(std::int16_t text, std::int16_t index, std::uint64_t node_offset, std::int32_t entries)
      : text_(text), index_(index), node_offset_(static_cast<std::int64_t>(node_offset)), entries_(entries) {}

  void run() {
    platform::File* file = runtime::record_file(text_);
    if (file == nullptr || entries_ >= format::kHighestHelpNumber) return;
    std::int64_t position = node_offset_ + kHeaderLength;  // of the next byte read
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
  std::int64_t node_offset_;
  std::int64_t count_ = 0;
  int skip_ = 0;
  std::int32_t entries_;
};

// The "Building help index" window, shown at once, for the time of a walk.
class BuildingWindow {
 public:
  BuildingWindow() {
    CREATE_W(9, 24, 5, 32);
    CLRBOX_W(1, 1, 2, 5, 32);
    BORDER_W(3, 2);
    DISP_W(3, 4, 6, "Building help index . . . ");
    screen::bring_screen_up_to_date();
  }
  ~BuildingWindow() { DELETE_W(); }
  BuildingWindow(const BuildingWindow&) = delete;
  BuildingWindow& operator=(const BuildingWindow&) = delete;
};

}  // namespace

void index_nodes_from(std::uint64_t node_offset, std::int32_t entries) {
  const BuildingWindow shown;
  IndexRebuilder(open_pair.text, open_pair.index, node_offset, entries).run();
}

}  // namespace help

std::int16_t BUILD_NDXFILE() {
  const help::BuildingWindow shown;
  H_GARBAGE = 0;
  WRITE_GARBAGE();
  help::IndexRebuilder(help::open_pair.text, help::open_pair.index, 0, 0).run();
  return 1;
}
