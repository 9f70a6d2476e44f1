// The mark a table's file gets when another file is about to take its name
// (a pack, a load put in place, an index built over an old one): eight
// bytes in a reserved part of its header, written into the file itself, so
// that every program still holding it learns, before its next read or
// write and through whatever path it reached the file, that its table was
// replaced and it must open it again. Name and inode checks cannot tell
// that on every file system (a user-space mount may report the new file's
// inode for an old descriptor); the old file's own bytes always reach its
// holders. A mark on a file that still is its table (a replacement that
// was killed or cut off by a power cut) is cleared at the next open.
#pragma once

#include <cstdint>
#include <span>

#include "xbase/files/files.h"
#include "xbase/files/status.h"

namespace xbase {

constexpr uint64_t kDataMarkAt = 20;     // in the data file's 32-byte header (reserved bytes 12-31)
constexpr uint64_t kIndexMarkAt = 1016;  // at the end of the index header page (unused from 550)
constexpr size_t kMarkSize = 8;

// Whether `bytes`, read at the mark's place, are the mark.
bool is_replaced_mark(std::span<const uint8_t> bytes);
// Writes or clears the mark at `at`.
Status mark_replaced(File& file, uint64_t at);
Status clear_replaced_mark(File& file, uint64_t at);
// Reads the mark's place with a read call.
Status read_replaced_mark(File& file, uint64_t at, bool* marked);
// At an open of a marked file that its name still leads to: the mark is
// stale (its replacement was killed, or cut off by a power cut) unless the
// new file beside the name, `aside`, is held by the program making it;
// then *in_progress is set, else the mark is cleared.
Status settle_mark_at_open(FileSystem& fs, const std::string& aside, File& file, uint64_t at, bool* in_progress);

}  // namespace xbase
