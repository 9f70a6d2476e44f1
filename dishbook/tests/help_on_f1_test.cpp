// F1 in the report program shows the shipped help text of the place it is pressed
// in, over the screen (the shipped pairs themselves are held to their
// sources by help/tests/shipped_pairs_test.cpp).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dishbook/report_program.h"
#include "help/store/help_store.h"
#include "help/viewer/help_viewer.h"
#include "report_fixture.h"

namespace dishbook::testing {
namespace {

using platform::testing::read_file;
using platform::testing::write_file;

class HelpOnF1Test : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    for (const char* name : {"dishbook.hlp", "dishbook.ndx"}) {
      write_file(scratch / name, read_file(std::string(SUITE_HELP_DIR) + "/" + name));
    }
  }
};

TEST_F(HelpOnF1Test, F1OnTheMenuShowsTheMenuText) {
  REPORT_START();
  std::string shown;
  at_each_wait([&](int wait) {
    if (wait != 2) return;
    for (const std::string& row : screen_rows()) shown += row + "\n";
  });
  press({kF1, kEsc, kEsc});
  REPORT_MENU();
  EXPECT_NE(shown.find("THE REPORT MENU"), std::string::npos) << shown;
  EXPECT_NE(shown.find("PANTRIX Recipes"), std::string::npos) << "over the program's screen";
}

}  // namespace
}  // namespace dishbook::testing
