/*
 * Writes, reads and clears a twelve-byte mark inside a file: four fixed bytes, then the process
 * number and a hash of the system start, both little-endian. settle_mark_at_open builds on the
 * others: it reads the mark, leaves a live one alone and clears a stale one.
 */
#include "xbase/files/replaced_mark.h"

#include <cstring>

#include "xbase/files/endian.h"

namespace xbase {
namespace {

constexpr uint8_t kMark[4] = {'X', 'B', 'R', 'P'};

uint32_t start_hash(const std::string& start) {   // FNV-1a
  uint32_t h = 2166136261u;
  for (unsigned char c : start) h = (h ^ c) * 16777619u;
  return h;
}

}  // namespace

bool is_replaced_mark(std::span<const uint8_t> bytes) {
  return bytes.size() >= kMarkSize && std::memcmp(bytes.data(), kMark, sizeof kMark) == 0;
}

Status mark_replaced(FileSystem& fs, File& file, uint64_t at) {
  uint8_t mark[kMarkSize];
  std::memcpy(mark, kMark, sizeof kMark);
  put_le32(mark + 4, uint32_t(platform::this_process()));
  put_le32(mark + 8, start_hash(fs.system_start()));
  return file_status(kWriteFile, file.write_at(at, mark));
}

Status clear_replaced_mark(File& file, uint64_t at) {
  static const uint8_t zeros[kMarkSize] = {};
  return file_status(kWriteFile, file.write_at(at, zeros));
}

Status read_replaced_mark(FileSystem& fs, File& file, uint64_t at, bool* marked, bool* live) {
  uint8_t bytes[kMarkSize] = {};
  size_t got = 0;
  // A file that ends before the twelve bytes are complete counts as unmarked, not as a read error.
  Status s = file_status(kReadFile, file.read_at(at, bytes, &got));
  *marked = s.ok() && got == kMarkSize && is_replaced_mark(bytes);
  // The system start must match too, because after a restart the same process number may belong to
  // an unrelated process.
  if (live)
    *live = *marked && get_le32(bytes + 8) == start_hash(fs.system_start()) &&
            platform::process_running(int(get_le32(bytes + 4)));
  return s;
}

Status read_mark_bytes(File& file, uint64_t at, std::span<uint8_t, kMarkSize> bytes) {
  size_t got = 0;
  Status s = file_status(kReadFile, file.read_at(at, bytes, &got));
  if (s.ok() && got < kMarkSize) std::memset(bytes.data(), 0, kMarkSize);
  return s;
}

Status settle_mark_at_open(FileSystem& fs, File& file, uint64_t at, bool* in_progress) {
  bool marked = false;
  Status s = read_replaced_mark(fs, file, at, &marked, in_progress);
  // in_progress must not be null here, unlike `live` in read_replaced_mark; a failed read has
  // already set it to false.
  if (!s.ok() || !marked || *in_progress) return s;
  return clear_replaced_mark(file, at);
}

}  // namespace xbase
