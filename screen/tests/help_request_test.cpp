#include "screen/widgets/help_request.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "screen/core/screen_state.h"
#include "screen/testing/widget_fixture.h"

namespace screen::testing {
namespace {

struct Request {
  std::string name;
  int number;
  int cursor;  // the cursor state while the viewer runs
  friend bool operator==(const Request&, const Request&) = default;
};
std::vector<Request> requests;

std::int16_t record_request(const char* name, std::int16_t n) {
  // CURSOR returns the state it replaces, so reading the state also sets it to 0.
  const std::int16_t cursor = CURSOR(0);
  requests.push_back({name, n, cursor});
  return 1;
}

class HelpRequestTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    requests.clear();
  }
};

TEST_F(HelpRequestTest, WithoutHelpFileNameNothingHappens) {
  set_help_viewer(&record_request);
  CURSOR(1);
  HELP_MSG(5);
  EXPECT_TRUE(requests.empty());
  EXPECT_EQ(CURSOR(1), 1) << "the cursor was not touched";
}

TEST_F(HelpRequestTest, WithoutViewerNothingHappens) {
  TFN = "pantrix";
  HELP_MSG(5);
  EXPECT_TRUE(requests.empty());
}

TEST_F(HelpRequestTest, RunsTheViewerWithTheCursorHiddenAndBringsTheCursorBack) {
  TFN = "pantrix";
  set_help_viewer(&record_request);
  CURSOR(1);
  HELP_MSG(12);
  HELP_MSG(0);
  // The second entry shows that help number 0 is passed on like any other.
  EXPECT_EQ(requests, (std::vector<Request>{{"pantrix", 12, 0}, {"pantrix", 0, 0}}));
  EXPECT_EQ(CURSOR(1), 1);
}

TEST_F(HelpRequestTest, RemovedViewerIsNotRun) {
  TFN = "pantrix";
  set_help_viewer(&record_request);
  set_help_viewer(nullptr);
  HELP_MSG(3);
  EXPECT_TRUE(requests.empty());
}

}  // namespace
}  // namespace screen::testing
