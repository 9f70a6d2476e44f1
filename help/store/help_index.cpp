// The help index file: record 0 the free-space count, record n the entry of
// help number n, read and written through the record files. An entry exists
// only when the file holds the whole record, so that reading it never runs
// past the end of the file (which would end the program).
#include "help/store/help_format.h"
#include "help/store/help_pair.h"
#include "runtime/services/message_line.h"
#include "runtime/services/record_files.h"

namespace help {
namespace {

using format::kIndexRecordLength;

// Whether the open index holds the whole record n, without a message.
bool holds_record(std::int16_t index, int n) {
  if (index < 0) return false;
  return file_size(index) >= std::int64_t{kIndexRecordLength} * (n + 1);
}

}  // namespace

std::int64_t file_size(std::int16_t handle) {
  platform::File* file = runtime::record_file(handle);
  std::uint64_t size = 0;
  if (file == nullptr || !file->size(&size).ok()) return -1;
  return static_cast<std::int64_t>(size);
}

std::int32_t entry_count(std::int16_t index) {
  const std::int32_t size = fsize(index);
  if (size < 0) return -1;
  return size / kIndexRecordLength - 1;
}

bool read_entry(std::int16_t index, std::int16_t n, HELP_ENTRY& entry) {
  if (n < 1 || n > format::kHighestHelpNumber) return false;
  const std::int32_t size = fsize(index);
  if (size < std::int32_t{kIndexRecordLength} * (n + 1)) return false;
  format::IndexRecord record{};
  GET_REC(index, n, record.data());
  entry = format::decode_entry(record);
  return true;
}

void write_entry(std::int16_t index, std::int16_t n, const HELP_ENTRY& entry) {
  if (n < 1 || n > format::kHighestHelpNumber) return;
  const format::IndexRecord record = format::encode_entry(entry);
  PUT_REC(index, n, record.data());
}

std::int16_t read_count(std::int16_t index) {
  if (!holds_record(index, 0)) return 0;
  format::IndexRecord record{};
  GET_REC(index, 0, record.data());
  return format::decode_count(record);
}

void write_count(std::int16_t index, std::int16_t count) {
  const format::IndexRecord record = format::encode_count(count);
  PUT_REC(index, 0, record.data());
}

}  // namespace help

std::int32_t fsize(std::int16_t handle) {
  const std::int64_t size = help::file_size(handle);
  if (size < 0) {
    ERRMSG("fsize() : Error getting status on index file");
    return -1;
  }
  return size > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(size);
}

std::int32_t READ_TOTAL() { return help::entry_count(help::open_pair.index); }

std::int16_t READ_GARBAGE() {
  H_GARBAGE = help::read_count(help::open_pair.index);
  return H_GARBAGE;
}

// A read-only index is never written (the pair's changes are refused with a
// message before they come here).
void WRITE_GARBAGE() {
  if (help::open_pair.index_writable) help::write_count(help::open_pair.index, H_GARBAGE);
}

std::int16_t READ_INDEX(std::int16_t n) { return help::read_entry(help::open_pair.index, n, H_NDX) ? 1 : 0; }

void WRITE_INDEX(std::int16_t n) {
  if (help::open_pair.index_writable) help::write_entry(help::open_pair.index, n, H_NDX);
}
