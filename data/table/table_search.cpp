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

// A record looked through only up to the first place a word stands leaves
// the rest of it unread, and the processor's own fetching of what comes
// next stops at each such gap: the record this many places ahead is asked
// for while the current one is looked through.
constexpr std::size_t kFetchedAhead = 2;

// Asks the processor to bring `bytes` into its cache; a hint that never
// faults.
void fetch_soon(std::span<const std::uint8_t> bytes) {
  constexpr std::size_t kLine = 64;
  for (std::size_t at = 0; at < bytes.size(); at += kLine) __builtin_prefetch(bytes.data() + at);
}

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

// The prefix of a file record that holds its first `fields` fields of
// the field table (with the deletion flag).
std::size_t prefix_of(const TBL_SLOT& slot, int fields) {
  std::size_t bytes = 1;
  for (int i = 0; i < std::min(fields, int(slot.field_count)); ++i) bytes += std::size_t(file_width(slot.fields[i]));
  return std::min(bytes, std::size_t(slot.file_record_length));
}

}  // namespace

std::int16_t find_records(std::int16_t handle, const WordSearch& words, void* record,
                          const std::function<bool(std::int32_t record_number)>& found, int fields_wanted) {
  const TBL_SLOT* slot = open_table(handle);
  if (slot == nullptr) return kTblNotDataFile;
  const std::vector<std::uint8_t> fields = text_fields(*slot);
  const std::size_t length = fields.size();
  const std::size_t per_run = std::max<std::size_t>(1, kRunBytes / length);
  const std::size_t prefix = prefix_of(*slot, fields_wanted);
  // The records of a run that hold the words: where they are in the run,
  // and the prefix of each, which is all the caller gets. Room for a whole
  // run, so that the look at the run allocates nothing.
  std::vector<std::size_t> holding;
  holding.reserve(per_run);
  std::vector<std::uint8_t> kept(per_run * prefix);
  const auto look = [&](std::span<const std::uint8_t> run) {
    const std::size_t records = run.size() / length;
    for (std::size_t k = 0; k < records; ++k) {
      if (k + kFetchedAhead < records) fetch_soon(run.subspan((k + kFetchedAhead) * length, length));
      const std::span<const std::uint8_t> file_record = run.subspan(k * length, length);
      if (file_record[0] == xbase::dbf::kDeleted || !words.found_in(file_record, fields)) continue;
      std::copy_n(file_record.begin(), prefix, kept.begin() + std::ptrdiff_t(holding.size() * prefix));
      holding.push_back(k);
    }
  };
  xbase::Kit& kit = data::kit();
  for (std::int32_t first = 1;;) {
    // The table lock for the look at the run, as every read takes it.
    const std::int16_t locked = TBL_LCKREC(handle);
    if (locked == kTblNoRecord) return kTblOk;   // no record 1: the table is empty
    if (locked != kTblOk) return locked;
    holding.clear();
    const long count = kit.look_at_run(first, long(per_run), look);
    const int error = kit.last_error();
    const std::int16_t unlocked = TBL_ULCKREC(handle);
    if (count == xbase::Kit::kFailed) return TBL_ERROR(handle, error, "FIND1");
    if (unlocked != kTblOk) return unlocked;
    if (count == 0) return kTblOk;
    for (std::size_t i = 0; i < holding.size(); ++i) {
      unpack_record(*slot, kept.data() + i * prefix, record, fields_wanted);
      if (!found(first + std::int32_t(holding[i]))) return kTblOk;
    }
    first += std::int32_t(count);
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
