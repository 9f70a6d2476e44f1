// The report key window: its layout for the six keys and for many, the
// choice it opens on, Esc and the shared trigger letter N.
#include "dishbook/report_key_selection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "report_fixture.h"
#include "screen/core/window_stack.h"

namespace dishbook::testing {
namespace {

class ReportKeyTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    CREATE_W(1, 1, 24, 80);
  }
  std::int16_t select() { return REPORT_KEY_SELECT(REPORT_KEY_LABELS, kReportKeyCount); }
};

TEST_F(ReportKeyTest, TheSixKeysStandInA24By10WindowAtRow8Column28) {
  std::vector<std::string> rows;
  // Screen rows and columns count from 0 here but from 1 in the layout, so a window at row 8,
  // column 28 is read from row 7, column 27.
  at_each_wait([&](int) {
    for (int row = 7; row < 17; ++row) rows.push_back(screen_text(row, 27, 24));
  });
  press({kEnter});
  EXPECT_EQ(select(), 1);
  ASSERT_EQ(rows.size(), 10u);
  EXPECT_EQ(rows[1], "\xb3 Report Key Selection \xb3");
  EXPECT_EQ(rows[2], "\xc3" + std::string(22, '\xc4') + "\xb4");
  // Border, title and rule take rows 0 to 2, so the six keys fill rows 3 to 8. The offered key is
  // told by its capitals.
  EXPECT_EQ(rows[3].substr(1, 14), "NO.           ") << "the first key offered";
  EXPECT_EQ(rows[4].substr(1, 14), "Name          ");
  EXPECT_EQ(rows[8].substr(1, 14), "3 Ingredient 3");
  EXPECT_EQ(rows[9], "\xc0" + std::string(22, '\xc4') + "\xd9");

  const ReportKeyLayout layout = report_key_layout(REPORT_KEY_LABELS, kReportKeyCount);
  EXPECT_EQ((std::vector<int>{layout.top, layout.left, layout.rows, layout.cols}), (std::vector<int>{8, 28, 10, 24}));
}

TEST_F(ReportKeyTest, ManyKeysGoTenToAColumnAndPast20TheyAreCutTo10Characters) {
  std::vector<std::string> labels;
  for (int i = 1; i <= 25; ++i) labels.push_back("Key number " + std::to_string(i));
  std::vector<const char*> pointers;
  for (const std::string& label : labels) pointers.push_back(label.c_str());
  const ReportKeyLayout many = report_key_layout(pointers.data(), 25);
  // Three columns of 10, two gaps and two borders make 34, and (80 - 34) / 2 = 23 centres the
  // window.
  EXPECT_EQ((std::vector<int>{many.rows, many.cols, many.left}), (std::vector<int>{14, 3 * 10 + 2 + 2, 23}));
  EXPECT_EQ(many.entries[24].label, "Key number");
  // Index 24 is in the third column (24 / 10 = 2), fifth from its top (24 % 10 = 4); columns start
  // in row 4, so 4 + 4 = 8.
  EXPECT_EQ((std::vector<int>{many.entries[24].row, many.entries[24].col}), (std::vector<int>{8, 2 * 11 + 2}));
  const ReportKeyLayout twelve = report_key_layout(pointers.data(), 12);
  EXPECT_EQ(twelve.entries[11].label, "Key number 12");
  EXPECT_EQ((std::vector<int>{twelve.rows, twelve.cols}), (std::vector<int>{14, 2 * 13 + 1 + 2}));
  EXPECT_EQ((std::vector<int>{twelve.entries[10].row, twelve.entries[10].col}), (std::vector<int>{4, 13 + 1 + 2}));
}

TEST_F(ReportKeyTest, TheLastChoiceIsOfferedNextAndEscGivesKey1) {
  std::vector<std::string> offered;
  // Screen row 11 holds the second key, Name, in capitals while it is offered. The first call
  // waits twice, before and after Down, the later calls once each.
  at_each_wait([&](int) { offered.push_back(screen_text(11, 28, 4)); });
  press({kDown, kEnter});
  EXPECT_EQ(select(), 2);
  press({kEsc});
  EXPECT_EQ(select(), 1) << "Esc chooses the first key";
  press({kEnter});
  EXPECT_EQ(select(), 1);
  EXPECT_EQ(offered, (std::vector<std::string>{"Name", "NAME", "NAME", "Name"}))
      << "after Name was chosen it is offered; after Esc the first key is";
}

TEST_F(ReportKeyTest, NChoosesNoAndNameIsReachedWithTheArrows) {
  press({kDown, kEnter});
  EXPECT_EQ(select(), 2);
  // The window opens on Name, chosen just before, and n still moves off it to No.
  press({"n"});
  EXPECT_EQ(select(), 1) << "N is the trigger of No., the first of the two";
  press({"C"});
  EXPECT_EQ(select(), 3);
  press({"3"});
  EXPECT_EQ(select(), 6);
}

}  // namespace
}  // namespace dishbook::testing
