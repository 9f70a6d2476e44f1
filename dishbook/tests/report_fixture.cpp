/*
 * Points the platform services at the fixture's fake printer and clock after the base set-up, and
 * gives tests the screen rows and scratch files to compare.
 */
#include "report_fixture.h"

#include "platform/core/services.h"

namespace dishbook::testing {

void ReportTest::SetUp() {
  ProgramTest::SetUp();
  platform::services().printer = &printer;
  platform::services().clock = &clock;
}

std::vector<std::string> ReportTest::screen_rows() const {
  std::vector<std::string> rows;
  for (int row = 0; row < 24; ++row) rows.push_back(display->row_text(row));
  return rows;
}

std::string ReportTest::scratch_file(const std::string& name) const {
  return platform::testing::read_file(scratch / name);
}

}  // namespace dishbook::testing
