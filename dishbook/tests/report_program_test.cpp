// The report program from start to end: its start-up screen and settings,
// the menu offered again on its first choice, a report in the order of a
// key chosen in the menu, and the chain back to pantrix along PATH.
#include "dishbook/report_program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dishbook/recipe_report.h"
#include "dishbook/report_ranges.h"
#include "help/viewer/help_editor.h"
#include "platform/testing/fake_processes.h"
#include "recipe_fixture.h"
#include "report_fixture.h"
#include "screen/widgets/field_entry.h"
#include "screen/core/screen_state.h"

namespace dishbook::testing {
namespace {


// Screen rows and column of the menu's choices (window rows 9-17, column 30).
constexpr int kPrintRow = 8;
constexpr int kExitRow = 16;
constexpr int kChoiceColumn = 29;

class ReportProgramTest : public ReportTest {
 protected:
  // MAIN until it chains: the program it replaced itself with.
  std::string run_program() {
    try {
      MAIN();
    } catch (const platform::ProgramReplaced& replaced) {
      return replaced.path;
    }
    return "";
  }
};

TEST_F(ReportProgramTest, TheStartUpShowsTheFrameTitleAndMenu) {
  ScopedVariable ed("ED", "myeditor -x");
  INSTOS = 1;
  std::vector<std::string> rows;
  std::uint8_t title_attribute = 0;
  at_each_wait([&](int) {
    rows = screen_rows();
    title_attribute = display->attribute_at(0, 40);
  });
  press({kEsc});
  EXPECT_EQ(run_program(), scratch / "bin/pantrix");
  EXPECT_EQ(rows[0], std::string(31, ' ') + " PANTRIX Recipes " + std::string(32, ' '));
  EXPECT_EQ(title_attribute, COLOUR[2]);
  EXPECT_EQ(rows[1], "\xda" + std::string(78, '\xc4') + "\xbf");
  EXPECT_EQ(rows[2], "\xb3" + std::string(78, ' ') + "\xb3");
  EXPECT_EQ(rows[22], "\xc0" + std::string(78, '\xc4') + "\xd9");
  EXPECT_EQ(rows[kPrintRow].substr(kChoiceColumn, 17), "PRINT THE REPORT ");
  EXPECT_EQ(rows[10].substr(kChoiceColumn, 22), "Check paper alignment ");
  EXPECT_EQ(rows[12].substr(kChoiceColumn, 21), "Select alternate key ");
  EXPECT_EQ(rows[14].substr(kChoiceColumn, 17), "Range selections ");
  EXPECT_EQ(rows[kExitRow].substr(kChoiceColumn, 5), "eXit ");
  EXPECT_TRUE(rows[23].starts_with(" F1 Help  Arrows Select  Enter Accept  Esc Exit"));
  EXPECT_EQ(INSTOS, 0) << "typeover";
  EXPECT_EQ(EDITORNAME, "myeditor -x");
  EXPECT_EQ(COLOUR, screen::kColourPalette);
}

TEST_F(ReportProgramTest, AMonochromeDisplayGetsTheMonochromeTable) {
  display = &platform::use_headless(platform::HeadlessSetup{.mode = 7});
  press({"x"});
  EXPECT_EQ(run_program(), scratch / "bin/pantrix");
  EXPECT_EQ(COLOUR, screen::kMonochromePalette);
}

TEST_F(ReportProgramTest, AfterEachActionTheMenuOffersItsFirstChoiceAgain) {
  std::vector<std::string> print_choice;
  at_each_wait([&](int) { print_choice.push_back(screen_text(kPrintRow, kChoiceColumn, 16)); });
  // The key window, left with Esc; the ranges menu, left with Esc; the
  // paper test, answered No; then Down to eXit and Enter.
  press({"s", kEsc, "r", kEsc, "c", "n", kDown, kDown, kDown, kDown, kEnter});
  EXPECT_EQ(run_program(), scratch / "bin/pantrix");
  EXPECT_EQ(print_choice[2], "PRINT THE REPORT") << "after the key window";
  EXPECT_EQ(print_choice[4], "PRINT THE REPORT") << "after the ranges menu";
  EXPECT_EQ(print_choice[6], "PRINT THE REPORT") << "after the paper test";
  EXPECT_EQ(report_run().selected_key, 1) << "Esc in the key window chose No.";
}

TEST_F(ReportProgramTest, AKeyChosenInTheMenuOrdersTheNextReport) {
  make_recipe_table(fixture_recipes("three_recipes.tsv"));
  // The print run drops keys typed ahead: eXit is pressed once the menu is
  // back after the report.
  bool report_done = false;
  at_each_wait([&](int) {
    if (!report_done && std::filesystem::exists(scratch / "BYNAME.TXT")) {
      report_done = true;
      keys->push_bytes("x");
    }
  });
  press({"s", kDown, kEnter, "p", "d", "byname", kEnter});
  EXPECT_EQ(run_program(), scratch / "bin/pantrix");
  EXPECT_EQ(report_run().selected_key, 2);
  const std::string report = scratch_file("BYNAME.TXT");
  const std::size_t apple = report.find("Apple Pie"), lentil = report.find("Lentil Soup"),
                    pancakes = report.find("Pancakes");
  EXPECT_LT(apple, lentil);
  EXPECT_LT(lentil, pancakes);
}

TEST_F(ReportProgramTest, TheRangesStartInactive) {
  report_ranges().number = NumberRange{kRangeActive, 1, 1};
  report_ranges().texts[2].status = kRangeActive;
  press({kEsc});
  EXPECT_EQ(run_program(), scratch / "bin/pantrix");
  EXPECT_EQ(report_ranges().number.status, kRangeInactive);
  EXPECT_EQ(report_ranges().texts[2].status, kRangeInactive);
}

}  // namespace
}  // namespace dishbook::testing
