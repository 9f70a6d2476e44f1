// Many records appended to an open table as one change, as a bulk import
// wants them: journalled once at the start, written with nothing flushed,
// every index built at the end from the keys collected on the way, and
// one flush of each file. Until finish() has returned, a crash or a kill
// leaves the table as it was before (put back at its next open); so do a
// failure and abandon(). Nothing else reads or changes the table meanwhile.
#pragma once

#include <cstdint>
#include <vector>

namespace data {

class BulkAppend {
 public:
  // Begins on the open table `handle`; result() tells whether it could.
  explicit BulkAppend(std::int16_t handle);
  // An append neither finished nor abandoned is abandoned.
  ~BulkAppend();
  BulkAppend(const BulkAppend&) = delete;
  BulkAppend& operator=(const BulkAppend&) = delete;

  // kTblOk, or the layer's result of what failed (the append is over then).
  std::int16_t result() const { return result_; }
  // Appends one record in the caller's in-memory form (as TBL_ADDREC takes it).
  std::int16_t add(const void* record);
  // Writes what is left, the header and every index: the records are the
  // table's now.
  std::int16_t finish();
  // Puts the table back as it was.
  void abandon();

 private:
  std::int16_t write_batch();
  std::int16_t failed(std::int16_t result);

  std::int16_t handle_;
  std::int16_t result_ = 0;
  bool open_ = false;
  std::vector<std::uint8_t> batch_;  // records in file layout, one after another
  std::uint32_t pending_ = 0;
  std::size_t record_length_ = 0;
};

}  // namespace data
