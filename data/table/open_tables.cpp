// The open-table list, the kit every table lives in, the work area of next
// and previous, and the classification of the kit's failures.
#include <array>
#include <cstdio>
#include <cstring>
#include <vector>

#include "data/table/table_internal.h"
#include "platform/core/status.h"
#include "platform/dos/dos_file_names.h"
#include "runtime/services/message_line.h"

namespace data {
namespace {

// The list, cleared on first use: every entry free, every index empty.
std::array<TBL_SLOT, kMaxOpenTables>& slots() {
  static std::array<TBL_SLOT, kMaxOpenTables> list = [] {
    std::array<TBL_SLOT, kMaxOpenTables> cleared{};
    for (TBL_SLOT& slot : cleared) {
      slot.in_use = 0;
      for (TBL_INDEX& index : slot.indexes)
        for (TBL_INDEX::Segment& segment : index.segments) segment.length = 0;
    }
    return cleared;
  }();
  return list;
}

std::vector<std::uint8_t>& work() {
  static std::vector<std::uint8_t> area(2048);
  return area;
}

}  // namespace

std::span<TBL_SLOT, kMaxOpenTables> open_table_list() { return slots(); }

TBL_SLOT* open_table(std::int16_t handle) {
  if (handle < 0 || handle >= kMaxOpenTables) return nullptr;
  TBL_SLOT& slot = slots()[std::size_t(handle)];
  return slot.in_use ? &slot : nullptr;
}

xbase::Kit& kit() {
  static xbase::Kit the_kit(nullptr, xbase::Sharing::kShared);
  return the_kit;
}

void use_tables_for_reading_only(bool reading_only) {
  kit().set_access(reading_only ? xbase::Access::kReadOnly : xbase::Access::kReadWrite);
}

std::uint8_t* work_area() { return work().data(); }

void reserve_work_area(std::size_t bytes) {
  if (work().size() < bytes) work().resize(bytes);
}

std::string file_path(const std::string& name) {
  const platform::Result<std::string> path = platform::linux_path_of(name, platform::Settings());
  return path.ok() ? path.value() : name;
}

void forget_open_tables() {
  for (TBL_SLOT& slot : slots()) {
    if (slot.in_use && kit().select_data(slot.data_handle) == xbase::Kit::kDone) kit().close();
    slot = TBL_SLOT{};
  }
}

}  // namespace data

std::int16_t TBL_ERROR(std::int16_t handle, int error, const char* tag) {
  return TBL_ERROR(handle, xbase::Status(error, data::kit().last_status().reason()), tag);
}

std::int16_t TBL_ERROR(std::int16_t handle, const xbase::Status& failure, const char* tag) {
  const int error = failure.number();
  switch (error) {
    case xbase::kNotWritable:  // a write to a table this user may only read
    case xbase::kRecovery:     // a table a reader finds half changed
      ERRMSG("%s", runtime::message_with_reason("", failure.reason()).c_str());
      return data::kTblReported;
    case xbase::kOpenFile:
      return data::kTblCannotOpen;
    case xbase::kNotDataFile:
    case xbase::kNoDataFile:
    case xbase::kNotIndexFile:
      return data::kTblNotDataFile;
    case xbase::kIndexMissingKey:
    case xbase::kSeekWithoutIndex:
      return data::kTblNoRecord;
    case xbase::kLock:
      return data::kTblLocked;
    case xbase::kUnlock:
      return data::kTblUnlockFailed;
    default:
      break;
  }
  const TBL_SLOT* slot = (handle >= 0 && handle < data::kMaxOpenTables) ? &data::open_table_list()[std::size_t(handle)]
                                                                       : nullptr;
  char told[80];
  std::snprintf(told, sizeof told, "Database Error %d, %s, %s", error, slot != nullptr ? slot->name : "", tag);
  // A file the system would not create or write (a full disk, a file size
  // limit, no right to write) is told with the system's words for it after
  // the layer's, so that the user learns what to mend.
  const bool files_refused = error == xbase::kCreateFile || error == xbase::kWriteFile || error == xbase::kDiskFull ||
                             error == xbase::kReplaceFile;
  if (files_refused && !failure.reason().empty()) {
    ERRMSG("%s: %s", told, platform::bare_reason(failure.reason()).c_str());
  } else {
    ERRMSG("%s", told);
  }
  return data::kTblReported;
}
