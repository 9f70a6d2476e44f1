// The help pair the build makes from help/dishbook.txt: compact, with a
// text for every help number the report program and its help viewer ask
// for, shown on F1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dishbook/report_program.h"
#include "help/store/help_pair_check.h"
#include "help/store/help_store.h"
#include "help/viewer/help_viewer.h"
#include "report_fixture.h"

namespace dishbook::testing {
namespace {

using platform::testing::read_file;
using platform::testing::write_file;

class ShippedHelpTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    for (const char* name : {"dishbook.hlp", "dishbook.ndx"}) {
      write_file(scratch / name, read_file(std::string(SUITE_HELP_DIR) + "/" + name));
    }
  }
  // The text of help number n as the store reads it, without its form feed.
  static std::string stored_text(std::int16_t n) {
    if (OPENHELP("dishbook", n) != 1) return "(no pair)";
    std::string text = "(no text)";
    if (READ_INDEX(n) == 1 && READ_HELP(H_NDX) == 1) text.assign(H_BUFFER, static_cast<std::size_t>(H_NDX.size - 1));
    EAT_GARBAGE("dishbook");
    return text;
  }
};

TEST_F(ShippedHelpTest, ThePairIsCompactAndSound) {
  EXPECT_EQ(help::check_compact_pair(read_file(scratch / "dishbook.hlp"), read_file(scratch / "dishbook.ndx")),
            std::vector<std::string>{});
}

TEST_F(ShippedHelpTest, EveryHelpNumberInUseHasARealText) {
  const std::pair<int, const char*> texts[] = {
      {1, " THE REPORT MENU\r\n"},          // the menu
      {2, " REPORT KEY AND PAPER TEST\r\n"},  // the key window, the paper test's question
      {4, " OUTPUT AND RANGES\r\n"},        // the destination window, the Ranges menu
      {5, " OUTPUT FILE NAME\r\n"},         // the disk file's name
      {7, " PRINTING ERROR\r\n"},           // the question after a failed open
      {14, " EDITOR SELECTION\r\n"},        // the help viewer's editor field
      {26, " NUMBER RANGE: FROM\r\n"},      {27, " NUMBER RANGE: TO\r\n"},
      {28, " NAME RANGE: FROM\r\n"},        {29, " NAME RANGE: TO\r\n"},
      {30, " CATEGORY RANGE: FROM\r\n"},    {31, " CATEGORY RANGE: TO\r\n"},
      {32, " FIRST INGREDIENT RANGE: FROM\r\n"}, {33, " FIRST INGREDIENT RANGE: TO\r\n"},
      {34, " SECOND INGREDIENT RANGE: FROM\r\n"}, {35, " SECOND INGREDIENT RANGE: TO\r\n"},
  };
  for (const auto& [n, heading] : texts) {
    const std::string text = stored_text(static_cast<std::int16_t>(n));
    EXPECT_TRUE(text.starts_with(heading)) << n << ": " << text;
    EXPECT_GT(text.size(), 150u) << n;
  }
}

TEST_F(ShippedHelpTest, F1OnTheMenuShowsTheMenuText) {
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
