// The message of every result code, on the message line of a headless screen.
#include "data/table/status_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/table/table_access.h"
#include "screen/testing/widget_fixture.h"

namespace data::testing {
namespace {

struct StatusCase {
  std::int16_t code;
  const char* screen;  // what SCRN_STATUS shows; null: nothing
  const char* report;  // what RPT_STATUS shows; null: nothing
  // Kept apart from `report` because silence does not mean success: kTblNoRecord and kTblEnd show
  // nothing in a report and still give 1.
  std::int16_t report_result;
  // gtest finds this by argument lookup and names a failing case by its code instead of dumping
  // the struct's bytes.
  friend void PrintTo(const StatusCase& c, std::ostream* os) { *os << c.code; }
};

class StatusMessage : public screen::testing::WidgetTest, public ::testing::WithParamInterface<StatusCase> {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    program_screen();
  }
  // Runs `status` on the case's code, answering its message with Enter
  // (one call per test: the fixture sees two messages in a row as one).
  template <typename Status>
  std::int16_t run(Status status, const char* message) {
    // The key is queued first, since the message waits for it inside `status`. A case without a
    // message queues none.
    if (message != nullptr) press({screen::testing::kEnter});
    return status(GetParam().code);
  }
  // A null message becomes an empty list, so one comparison covers both a missing message and an
  // unexpected one.
  static std::vector<std::string> shown(const char* message) {
    return message != nullptr ? std::vector<std::string>{message} : std::vector<std::string>{};
  }
};

TEST_P(StatusMessage, OnScreen) {
  // Every code but 0 gives 1, the positive 7 as well as the negative ones.
  EXPECT_EQ(run(SCRN_STATUS, GetParam().screen), GetParam().code == 0 ? 0 : 1);
  EXPECT_EQ(messages, shown(GetParam().screen));
}

TEST_P(StatusMessage, InReports) {
  EXPECT_EQ(run(RPT_STATUS, GetParam().report), GetParam().report_result);
  EXPECT_EQ(messages, shown(GetParam().report));
}

// A code without words of its own is shown by number, after "Screen Error" or "Report Error". The
// two functions do not share their words: -6 has a text on screen but is "Report Error -6" in a
// report, while -20 reads the same in both.
INSTANTIATE_TEST_SUITE_P(
    Codes, StatusMessage,
    ::testing::Values(StatusCase{0, nullptr, nullptr, 0}, StatusCase{kTblReported, "I/O ERROR", "I/O ERROR", 1},
                      StatusCase{kTblNotDataFile, "Can't Find File", "Can't Find File", 1},
                      StatusCase{kTblCannotOpen, "Screen Error -3", "Report Error -3", 1},
                      StatusCase{-4, "Enter a Value of ESC to Exit", "Report Error -4", 1},
                      StatusCase{kTblNoRecord, "Record Does Not Exist", nullptr, 1},
                      StatusCase{kTblDuplicate, "Record Exists - Duplicate Key Value", "Report Error -6", 1},
                      StatusCase{kTblTop, "Top of File", "Report Error -7", 1},
                      StatusCase{kTblEnd, "End of File", nullptr, 1},
                      StatusCase{kTblLocked, "Record Locked by Another User", "Report Error -9", 1},
                      StatusCase{kTblUnlockFailed, "Screen Error -10", "Report Error -10", 1},
                      StatusCase{kTblNoMoreMatches, "No More Matching Records", "Report Error -11", 1},
                      StatusCase{-12, "Screen Error -12", "Report Error -12", 1},
                      StatusCase{-20, "Invalid Logon - Aborting", "Invalid Logon - Aborting", 1},
                      StatusCase{-90, "Enter a Value of ESC to Exit", "Report Error -90", 1},
                      StatusCase{7, "Screen Error 7", "Report Error 7", 1}),
    [](const ::testing::TestParamInfo<StatusCase>& info) {
      // Test names may hold only letters and digits here, so the sign is spelled out: -12 gives
      // "CodeMinus12" and 7 gives "Code7".
      const int code = info.param.code;
      return "Code" + (code < 0 ? "Minus" + std::to_string(-code) : std::to_string(code));
    });

}  // namespace
}  // namespace data::testing
