// The table lock: record 1 of the data file, held by the kit's real record
// lock so that two programs on one table keep apart. A lock another program
// holds is asked for again 500 times, spaced so that all of them together
// wait about two seconds: longer than another program keeps it for one
// read or one durable write, so a reader does not report a lock that is
// about to go.
#include <chrono>

#include "data/table/table_internal.h"
#include "platform/core/clock.h"
#include "runtime/services/message_line.h"

namespace {

constexpr int kLockAttempts = 501;
constexpr std::chrono::microseconds kBetweenAttempts{4000};  // 500 x 4 ms = 2 s

}  // namespace

std::int16_t TBL_LCKREC(std::int16_t handle) {
  const TBL_SLOT* slot = data::open_table(handle);
  if (slot == nullptr) return data::kTblNotDataFile;
  xbase::Kit& kit = data::kit();
  if (kit.select_data(slot->data_handle) != xbase::Kit::kDone) return TBL_ERROR(handle, kit.last_error(), "LCKREC1");
  for (int attempt = 1;; ++attempt) {
    const int answer = kit.lock_record(1);
    if (answer == xbase::Kit::kHeldByAnother) {
      if (attempt == kLockAttempts) {
        ERRMSG("Required record locked, timeout exceeded");
        return data::kTblReported;
      }
      platform::pause().wait(kBetweenAttempts);
      continue;
    }
    if (answer == xbase::Kit::kFailed) return TBL_ERROR(handle, kit.last_error(), "LCKREC1");
    return answer == xbase::Kit::kNoSuchRecord ? data::kTblNoRecord : data::kTblOk;
  }
}

std::int16_t TBL_ULCKREC(std::int16_t handle) {
  const TBL_SLOT* slot = data::open_table(handle);
  if (slot == nullptr) return data::kTblNotDataFile;
  xbase::Kit& kit = data::kit();
  if (kit.select_data(slot->data_handle) != xbase::Kit::kDone || kit.unlock_all() != xbase::Kit::kDone)
    return TBL_ERROR(handle, kit.last_error(), "ULCKREC");
  return data::kTblOk;
}
