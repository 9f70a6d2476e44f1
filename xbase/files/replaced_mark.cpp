#include "xbase/files/replaced_mark.h"

#include <algorithm>
#include <cstring>

namespace xbase {
namespace {

constexpr uint8_t kMark[kMarkSize] = {'R', 'E', 'P', 'L', 'A', 'C', 'E', 'D'};

}  // namespace

bool is_replaced_mark(std::span<const uint8_t> bytes) {
  return bytes.size() >= kMarkSize && std::memcmp(bytes.data(), kMark, kMarkSize) == 0;
}

Status mark_replaced(File& file, uint64_t at) { return file_status(kWriteFile, file.write_at(at, kMark)); }

Status clear_replaced_mark(File& file, uint64_t at) {
  static const uint8_t zeros[kMarkSize] = {};
  return file_status(kWriteFile, file.write_at(at, zeros));
}

Status read_replaced_mark(File& file, uint64_t at, bool* marked) {
  uint8_t bytes[kMarkSize] = {};
  size_t got = 0;
  Status s = file_status(kReadFile, file.read_at(at, bytes, &got));
  *marked = s.ok() && got == kMarkSize && is_replaced_mark(bytes);
  return s;
}

Status settle_mark_at_open(FileSystem& fs, const std::string& aside, File& file, uint64_t at, bool* in_progress) {
  *in_progress = false;
  if (fs.exists(aside)) {
    std::unique_ptr<File> beside;
    bool free = true;
    if (open_file(fs, aside, OpenMode::kReadWrite, &beside).ok() && beside->lock_file(LockKind::kExclusive, &free).ok() &&
        !free) {
      *in_progress = true;
      return Status();
    }
  }
  return clear_replaced_mark(file, at);
}

}  // namespace xbase
