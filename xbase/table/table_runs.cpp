// Runs of records as the file holds them, for scans of the whole table:
// looked at where they lie in the view of the data file, or read a run at
// a time where there is no view, instead of loaded one record at a time.
#include "xbase/table/table.h"

#include <algorithm>

namespace xbase {

Status Table::look_at_run(uint32_t first, uint32_t most, const std::function<void(std::span<const uint8_t>)>& look,
                          uint32_t* count) {
  *count = 0;
  Status s = notice_changes();
  if (!s.ok()) return s;
  if (sharing_ == Sharing::kShared) {
    s = refresh_count();
    if (!s.ok()) return s;
  }
  if (first == 0 || first > count_ || most == 0) return Status();
  const uint32_t n = uint32_t(std::min<uint64_t>(most, uint64_t(count_) - first + 1));
  const size_t bytes = size_t(n) * record_.size();
  const uint64_t at = record_offset(first);
  if (view_covers(at + bytes)) {
    s = file_status(kReadFile, records_view_->look_at(at, bytes, look));
    if (!s.ok()) {
      records_view_.reset();   // the file was cut short: made again from the new count
      refresh_count();
      return s;
    }
    *count = n;
    return Status();
  }
  run_buffer_.resize(bytes);
  size_t got = 0;
  s = file_status(kReadFile, file_->read_at(at, run_buffer_, &got));
  if (s.ok() && got < bytes) s = Status(kDamagedRecord, "records of " + path_ + " cut short");
  if (!s.ok()) return s;
  look(run_buffer_);
  *count = n;
  return Status();
}

}  // namespace xbase
