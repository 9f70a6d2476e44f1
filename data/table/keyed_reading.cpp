// Reading records in the order of a table's current index: first, last,
// partial and exact search, next and previous. Every read locks the table
// and leaves the lock held for the caller to release; records marked
// deleted are passed over.
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "data/table/table_internal.h"
#include "xbase/data_file/dbf_format.h"

namespace {

enum class Direction { kForwards = 1, kBackwards = -1 };

// Every read starts by making the table and its current index the kit's
// current ones again.
std::int16_t select_again(std::int16_t handle, TBL_SLOT** slot) {
  *slot = data::open_table(handle);
  if (*slot == nullptr) return data::kTblNotDataFile;
  return TBL_SELINX(handle, std::int16_t((*slot)->current_index + 1));
}

// The common tail of the reads: lock, fetch the record the kit is on and
// hand it to the caller; kRecordDeleted (the record untouched) when it is
// deleted.
std::int16_t take_positioned(std::int16_t handle, TBL_SLOT& slot, void* record) {
  const std::int16_t locked = TBL_LCKREC(handle);
  if (locked != data::kTblOk) return locked;
  const std::int16_t fetched = TBL_GETREC(handle);
  if (fetched != 0) return fetched;
  slot.current_record = std::int32_t(data::kit().record_number());
  TBL_UNPACK(handle, record);
  return data::kTblOk;
}

// The common tail, passing over a deleted record by going on in `direction`.
std::int16_t read_positioned(std::int16_t handle, TBL_SLOT& slot, void* record, Direction direction) {
  const std::int16_t taken = take_positioned(handle, slot, record);
  if (taken != data::kRecordDeleted) return taken;
  return direction == Direction::kForwards ? TBL_NEXT(handle, record) : TBL_PREV(handle, record);
}

// Seeks the key text of `record` in the current index: a number for a
// numeric index, else the text. The kit's answer: kEqual, kBeginsWith,
// kNextGreater, kNotFound or kFailed.
int seek_key(std::int16_t handle, const TBL_SLOT& slot, const void* record) {
  char key[data::kKeyTextSize];
  const std::int16_t length = TBL_KEY(handle, record, key);
  const std::string text(key, std::size_t(length));
  if (slot.indexes[slot.current_index].numeric != data::kCharacterKey)
    return data::kit().seek(std::strtod(text.c_str(), nullptr));
  return data::kit().seek(std::string_view(text));
}

std::int16_t move(std::int16_t handle, void* record, Direction direction) {
  TBL_SLOT* slot = nullptr;
  if (const std::int16_t selected = select_again(handle, &slot)) return selected;
  xbase::Kit& kit = data::kit();
  // Only an exact search compares keys (to stop at the end of its group).
  const bool exact = slot->exact != 0;
  char current_key[data::kKeyTextSize];
  char next_key[data::kKeyTextSize];
  const std::int16_t length = exact ? TBL_KEY(handle, record, current_key) : 0;
  for (;;) {
    if (const std::int16_t unlocked = TBL_ULCKREC(handle)) return unlocked;
    const int moved = kit.skip(int(direction));
    if (moved == xbase::Kit::kFailed)
      return TBL_ERROR(handle, kit.last_error(), direction == Direction::kForwards ? "NEXT1" : "PREV1");
    if (moved == xbase::Kit::kPastEnd) return data::kTblEnd;
    if (moved == xbase::Kit::kOnFirst) return data::kTblTop;
    if (const std::int16_t locked = TBL_LCKREC(handle)) return locked;
    const std::int16_t fetched = TBL_GETREC(handle);
    if (fetched < 0) return fetched;
    if (fetched == data::kRecordDeleted) continue;  // on to the one after it
    std::uint8_t* work = data::work_area();
    TBL_UNPACK(handle, work);
    if (exact) {
      TBL_KEY(handle, work, next_key);
      if (std::memcmp(current_key, next_key, std::size_t(length)) != 0) return data::kTblNoMoreMatches;
    }
    slot->current_record = std::int32_t(kit.record_number());
    std::memcpy(record, work, std::size_t(slot->record_length));
    return data::kTblOk;
  }
}

}  // namespace

std::int16_t TBL_GETREC(std::int16_t handle) {
  const std::uint8_t* buffer = data::kit().record_buffer();
  if (buffer == nullptr || buffer[0] == 0) return TBL_ERROR(handle, data::kit().last_error(), "GETREC");
  return buffer[0] == xbase::dbf::kDeleted ? data::kRecordDeleted : std::int16_t(data::kTblOk);
}

std::int16_t TBL_RESET(std::int16_t handle, void* record) {
  TBL_SLOT* slot = nullptr;
  if (const std::int16_t selected = select_again(handle, &slot)) return selected;
  slot->exact = 0;
  const int found = data::kit().first();
  if (found == xbase::Kit::kNoRecords) return data::kTblNoRecord;
  if (found != xbase::Kit::kDone) return TBL_ERROR(handle, data::kit().last_error(), "RESET1");
  return read_positioned(handle, *slot, record, Direction::kForwards);
}

std::int16_t TBL_LAST(std::int16_t handle, void* record) {
  TBL_SLOT* slot = nullptr;
  if (const std::int16_t selected = select_again(handle, &slot)) return selected;
  slot->exact = 0;  // the group of an earlier exact search ends here too
  xbase::Kit& kit = data::kit();
  const long count = kit.record_count();
  if (count == xbase::Kit::kFailed) return TBL_ERROR(handle, kit.last_error(), "LAST1");
  if (count == 0) return data::kTblEnd;
  const int found = kit.last();
  if (found == xbase::Kit::kNoRecords) return data::kTblNoRecord;
  if (found != xbase::Kit::kDone) return TBL_ERROR(handle, kit.last_error(), "LAST1");
  return read_positioned(handle, *slot, record, Direction::kBackwards);
}

std::int16_t TBL_PART(std::int16_t handle, void* record) {
  TBL_SLOT* slot = nullptr;
  if (const std::int16_t selected = select_again(handle, &slot)) return selected;
  slot->exact = 0;
  const int found = seek_key(handle, *slot, record);
  if (found == xbase::Kit::kNotFound) return data::kTblNoRecord;
  if (found == xbase::Kit::kFailed) return TBL_ERROR(handle, data::kit().last_error(), "PART1");
  return read_positioned(handle, *slot, record, Direction::kForwards);
}

std::int16_t TBL_EXACT(std::int16_t handle, void* record) {
  TBL_SLOT* slot = nullptr;
  if (const std::int16_t selected = select_again(handle, &slot)) return selected;
  slot->exact = 0;
  const int found = seek_key(handle, *slot, record);
  if (found == xbase::Kit::kFailed) return TBL_ERROR(handle, data::kit().last_error(), "EXACT1");
  if (found != xbase::Kit::kEqual) return data::kTblNoRecord;
  const std::int16_t taken = take_positioned(handle, *slot, record);
  if (taken != data::kRecordDeleted) {
    if (taken == data::kTblOk) slot->exact = 1;
    return taken;
  }
  // The first record with the key is deleted: the group goes on with the
  // next one that has the key (the record still holds the value sought).
  slot->exact = 1;
  std::int16_t next = TBL_NEXT(handle, record);
  if (next == data::kTblEnd || next == data::kTblNoMoreMatches) next = data::kTblNoRecord;
  if (next != data::kTblOk) slot->exact = 0;
  return next;
}

std::int16_t TBL_NEXT(std::int16_t handle, void* record) { return move(handle, record, Direction::kForwards); }

std::int16_t TBL_PREV(std::int16_t handle, void* record) { return move(handle, record, Direction::kBackwards); }
