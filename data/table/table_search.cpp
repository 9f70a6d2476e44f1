// The search through every record of a table and the reading again of a
// record found.
#include "data/table/table_search.h"

#include <algorithm>
#include <vector>

#include "data/table/file_fields.h"
#include "data/table/table_internal.h"
#include "xbase/data_file/dbf_format.h"

namespace data {
namespace {

constexpr std::size_t kRunBytes = 256 * 1024;

// For each byte of the file record, the number of the character field of
// the field table it belongs to, else 0.
std::vector<std::uint8_t> text_fields(const TBL_SLOT& slot) {
  std::vector<std::uint8_t> fields(std::size_t(slot.file_record_length), 0);
  std::size_t at = 1;   // after the deletion flag
  for (int i = 0; i < slot.field_count; ++i) {
    const std::size_t width = std::size_t(file_width(slot.fields[i]));
    if (at + width > fields.size()) break;
    if (slot.fields[i].type == kCharacter) std::fill_n(fields.begin() + std::ptrdiff_t(at), width, std::uint8_t(i + 1));
    at += width;
  }
  return fields;
}

// Reads the run of records from `first` into `run` under the table lock:
// the number read (0 after the last), or a failure code.
long read_locked_run(std::int16_t handle, std::int32_t first, std::span<std::uint8_t> run) {
  const std::int16_t locked = TBL_LCKREC(handle);
  if (locked == kTblNoRecord) return 0;   // no record 1: the table is empty
  if (locked != kTblOk) return locked;
  xbase::Kit& kit = data::kit();
  const long read = kit.read_run(first, run);
  const int error = kit.last_error();
  const std::int16_t unlocked = TBL_ULCKREC(handle);
  if (read == xbase::Kit::kFailed) return TBL_ERROR(handle, error, "FIND1");
  if (unlocked != kTblOk) return unlocked;
  return read;
}

}  // namespace

std::int16_t find_records(std::int16_t handle, const WordSearch& words, void* record,
                          const std::function<bool(std::int32_t record_number)>& found, int fields_wanted) {
  const TBL_SLOT* slot = open_table(handle);
  if (slot == nullptr) return kTblNotDataFile;
  const std::vector<std::uint8_t> fields = text_fields(*slot);
  const std::size_t length = fields.size();
  std::vector<std::uint8_t> run(std::max<std::size_t>(1, kRunBytes / length) * length);
  std::vector<std::size_t> holding;   // the records of the run that hold the words
  for (std::int32_t first = 1;;) {
    const long read = read_locked_run(handle, first, run);
    if (read < 0) return std::int16_t(read);
    if (read == 0) return kTblOk;
    holding.clear();
    for (std::size_t k = 0; k < std::size_t(read); ++k) {
      const std::span<const std::uint8_t> file_record(run.data() + k * length, length);
      if (file_record[0] != xbase::dbf::kDeleted && words.found_in(file_record, fields)) holding.push_back(k);
    }
    for (const std::size_t k : holding) {
      unpack_record(*slot, run.data() + k * length, record, fields_wanted);
      if (!found(first + std::int32_t(k))) return kTblOk;
    }
    first += std::int32_t(read);
  }
}

std::int16_t read_record_number(std::int16_t handle, std::int32_t record_number, void* record) {
  TBL_SLOT* slot = open_table(handle);
  if (slot == nullptr) return kTblNotDataFile;
  if (const std::int16_t selected = TBL_SELINX(handle, std::int16_t(slot->current_index + 1))) return selected;
  if (const std::int16_t locked = TBL_LCKREC(handle)) return locked;
  xbase::Kit& kit = data::kit();
  const int went = kit.go(record_number);
  if (went == xbase::Kit::kNoSuchRecord) return kTblNoRecord;
  if (went != xbase::Kit::kDone) return TBL_ERROR(handle, kit.last_error(), "GOREC1");
  const std::int16_t fetched = TBL_GETREC(handle);
  if (fetched == kRecordDeleted) return kTblNoRecord;
  if (fetched != kTblOk) return fetched;
  slot->current_record = record_number;
  slot->exact = 0;
  TBL_UNPACK(handle, record);
  return kTblOk;
}

}  // namespace data
