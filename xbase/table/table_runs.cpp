// Reading runs of records as the file holds them, for scans of the whole
// table: one read a run instead of one a record.
#include "xbase/table/table.h"

#include <algorithm>

namespace xbase {

Status Table::read_run(uint32_t first, std::span<uint8_t> into, uint32_t* read) {
  *read = 0;
  Status s = notice_changes();
  if (!s.ok()) return s;
  if (sharing_ == Sharing::kShared) {
    s = refresh_count();
    if (!s.ok()) return s;
  }
  if (first == 0 || first > count_) return Status();
  const size_t length = record_.size();
  const uint32_t n = uint32_t(std::min<uint64_t>(into.size() / length, uint64_t(count_) - first + 1));
  if (n == 0) return Status();
  const size_t bytes = size_t(n) * length;
  size_t got = 0;
  s = file_status(kReadFile, file_->read_at(record_offset(first), into.first(bytes), &got));
  if (s.ok() && got < bytes) s = Status(kDamagedRecord, "records of " + path_ + " cut short");
  if (s.ok()) *read = n;
  return s;
}

}  // namespace xbase
