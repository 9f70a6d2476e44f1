// Writing records: appending, rewriting the record read last, deleting it
// (with the offer to pack), and the duplicate-key check.
#include <vector>

#include "data/table/pack_offer.h"
#include "data/table/table_internal.h"

namespace {

std::int16_t select_again(std::int16_t handle, TBL_SLOT** slot) {
  *slot = data::open_table(handle);
  if (*slot == nullptr) return data::kTblNotDataFile;
  return TBL_SELINX(handle, std::int16_t((*slot)->current_index + 1));
}

// Converts `record` into a blank record buffer and writes it as record
// `number` (0 appends), keeping every open index up to date; then releases
// the locks.
std::int16_t write_record(std::int16_t handle, const void* record, long number, const char* tag) {
  xbase::Kit& kit = data::kit();
  std::int16_t result = data::kTblOk;
  if (kit.go(0) == xbase::Kit::kFailed) {
    result = TBL_ERROR(handle, kit.last_error(), tag);
  } else {
    TBL_PACK(handle, record);
    const int written = kit.write(number);
    if (written == xbase::Kit::kNotUnique) result = data::kTblDuplicate;
    if (written == xbase::Kit::kFailed) result = TBL_ERROR(handle, kit.last_error(), tag);
  }
  const std::int16_t unlocked = TBL_ULCKREC(handle);
  return result != data::kTblOk ? result : unlocked;
}

}  // namespace

std::int16_t TBL_ADDREC(std::int16_t handle, const void* record) {
  TBL_SLOT* slot = nullptr;
  if (const std::int16_t selected = select_again(handle, &slot)) return selected;
  return write_record(handle, record, 0, "ADDREC1");
}

std::int16_t TBL_UPDREC(std::int16_t handle, const void* record) {
  TBL_SLOT* slot = nullptr;
  if (const std::int16_t selected = select_again(handle, &slot)) return selected;
  // Without a record read there is nothing to write over (0 would append).
  if (slot->current_record <= 0) return data::kTblNoRecord;
  return write_record(handle, record, slot->current_record, "UPDREC1");
}

std::int16_t TBL_DELREC(std::int16_t handle) {
  TBL_SLOT* slot = nullptr;
  if (const std::int16_t selected = select_again(handle, &slot)) return selected;
  xbase::Kit& kit = data::kit();
  const int removed = kit.remove(slot->current_record);
  if (removed == xbase::Kit::kFailed) return TBL_ERROR(handle, kit.last_error(), "DELREC1");
  if (removed == xbase::Kit::kNoSuchRecord) return data::kTblNoRecord;
  if (const std::int16_t unlocked = TBL_ULCKREC(handle)) return unlocked;
  if (!data::offer_pack()) return data::kTblOk;
  const int packed = kit.pack();
  // Packing moves records to other numbers: the one read last is gone.
  slot->current_record = 0;
  if (packed != xbase::Kit::kDone) return TBL_ERROR(handle, kit.last_error(), "DELREC1");
  return TBL_ULCKREC(handle);
}

std::int16_t TBL_DUPCHK(std::int16_t handle, const void* record, std::int16_t index) {
  TBL_SLOT* slot = data::open_table(handle);
  if (slot == nullptr) return data::kTblNotDataFile;
  const auto* bytes = static_cast<const std::uint8_t*>(record);
  std::vector<std::uint8_t> copy(bytes, bytes + slot->record_length);
  const std::int32_t read_last = slot->current_record;
  if (const std::int16_t selected = TBL_SELINX(handle, index)) return selected;
  const std::int16_t found = TBL_EXACT(handle, copy.data());
  // The search is the check's own: update and delete still mean the record
  // the caller read last.
  slot->current_record = read_last;
  const std::int16_t unlocked = TBL_ULCKREC(handle);
  if (found == data::kTblOk) return data::kTblDuplicate;
  if (found == data::kTblNoRecord) return unlocked;
  return found;
}
