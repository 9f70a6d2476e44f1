// The mark a table's file gets when another file is about to take its name
// (a pack, a load put in place, an index built over an old one), written
// into the file itself before the new file is begun: twelve bytes in a
// reserved part of its header (the text "XBRP", the marking process's
// number, its system start), so that every program still holding the file
// learns, before its next read or write and through whatever path it
// reached it, that its table is replaced and it must open it again. Name
// and inode checks cannot tell that on every file system (a user-space
// mount reports the new file's inode for an old descriptor, and its locks
// do not meet those taken beside it); the old file's own bytes always reach
// its holders. A mark whose process no longer runs (it was killed, or the
// system stopped) on a file that is still its table is cleared at the next
// open; a live one makes the open fail until the replacement is done.
#pragma once

#include <cstdint>
#include <span>

#include "xbase/files/files.h"
#include "xbase/files/status.h"

namespace xbase {

constexpr uint64_t kDataMarkAt = 16;     // in the data file's 32-byte header (reserved for multi-user use, 16-27)
constexpr uint64_t kIndexMarkAt = 1012;  // at the end of the index header page (unused from 550)
constexpr size_t kMarkSize = 12;

// Whether `bytes`, read at the mark's place, are a mark.
bool is_replaced_mark(std::span<const uint8_t> bytes);
// Writes (as this process, on `fs`'s system) or clears the mark at `at`.
Status mark_replaced(FileSystem& fs, File& file, uint64_t at);
Status clear_replaced_mark(File& file, uint64_t at);
// Reads the mark's place with a read call; *live tells that its process
// still runs (a replacement under way).
Status read_replaced_mark(FileSystem& fs, File& file, uint64_t at, bool* marked, bool* live = nullptr);
// The mark's bytes as they are (zeros where there is none), for holders
// that compare them with what they saw at their open.
Status read_mark_bytes(File& file, uint64_t at, std::span<uint8_t, kMarkSize> bytes);
// At an open of the file a name leads to: a mark whose process no longer
// runs is cleared; *in_progress tells of a live one.
Status settle_mark_at_open(FileSystem& fs, File& file, uint64_t at, bool* in_progress);

}  // namespace xbase
