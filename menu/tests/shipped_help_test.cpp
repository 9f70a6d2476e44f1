// The help pair the build makes from help/pantrix.txt: compact, with a text
// for every help number the menu and its help viewer ask for, shown on F1.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "help/store/help_pair_check.h"
#include "help/store/help_store.h"
#include "help/viewer/help_viewer.h"
#include "menu/main_menu.h"
#include "menu/prompt_table.h"
#include "menu_fixture.h"

namespace menu::testing {
namespace {

using platform::testing::read_file;
using platform::testing::write_file;

class ShippedHelpTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    for (const char* name : {"pantrix.hlp", "pantrix.ndx"}) {
      write_file(scratch / name, read_file(std::string(SUITE_HELP_DIR) + "/" + name));
    }
  }
  // The text of help number n as the store reads it, without its form feed.
  static std::string stored_text(std::int16_t n) {
    if (OPENHELP("pantrix", n) != 1) return "(no pair)";
    std::string text = "(no text)";
    if (READ_INDEX(n) == 1 && READ_HELP(H_NDX) == 1) text.assign(H_BUFFER, static_cast<std::size_t>(H_NDX.size - 1));
    EAT_GARBAGE("pantrix");
    return text;
  }
};

TEST_F(ShippedHelpTest, ThePairIsCompactAndSound) {
  EXPECT_EQ(help::check_compact_pair(read_file(scratch / "pantrix.hlp"), read_file(scratch / "pantrix.ndx")),
            std::vector<std::string>{});
}

TEST_F(ShippedHelpTest, EveryHelpNumberInUseHasARealText) {
  // 1: the main menu; 14: the editor selection of the help viewer.
  for (const auto& [n, heading] : {std::pair{1, " THE MAIN MENU\r\n"}, std::pair{14, " EDITOR SELECTION\r\n"}}) {
    const std::string text = stored_text(static_cast<std::int16_t>(n));
    EXPECT_TRUE(text.starts_with(heading)) << n << ": " << text;
    EXPECT_GT(text.size(), 200u) << n;
  }
}

// F1 on every line of the menu asks for help number 1, and in the editor
// selection window's name field for 14: each shows its text, not an empty
// window.
TEST_F(ShippedHelpTest, F1OnEveryMenuLineAndInTheEditorNameShowsItsText) {
  platform::testing::make_directory(scratch / "empty");
  ScopedVariable path("PATH", scratch / "empty");  // no editor found: Editor asks for one
  OPEN_HELP("VORNEX", "pantrix.hlp");
  std::vector<std::string> shown;
  at_each_wait([&](int) {
    std::string rows;
    for (int row = 0; row < 24; ++row) rows += screen_text(row) + "\n";
    shown.push_back(rows);
  });
  // Each line in turn: F1 (the help window waits), Esc closes it, Down.
  for (int choice = 0; choice < kChoiceCount; ++choice) press({kF1, kEsc, kDown});
  // Back on Recipes; E moves to Editor, Enter opens the name window.
  press({"e", kEnter, kF1, kEsc, kEsc, kEsc});
  DO_MENU0();
  constexpr std::size_t kLines = kChoiceCount;
  ASSERT_EQ(shown.size(), 3 * kLines + 6);
  for (std::size_t choice = 0; choice < kLines; ++choice) {
    const std::string& help_window = shown[3 * choice + 1];
    EXPECT_NE(help_window.find("THE MAIN MENU"), std::string::npos) << choice << ":\n" << help_window;
    EXPECT_NE(help_window.find("Pick a line with the arrow keys"), std::string::npos) << choice;
  }
  const std::string& name_help = shown[3 * kLines + 3];
  EXPECT_NE(name_help.find("EDITOR SELECTION"), std::string::npos) << name_help;
  EXPECT_NE(name_help.find(" Editor Selection "), std::string::npos) << "over the name window";
}

TEST_F(ShippedHelpTest, F1OnTheMenuShowsTheMenuText) {
  OPEN_HELP("VORNEX", "pantrix.hlp");
  std::string shown;
  at_each_wait([&](int wait) {
    if (wait != 2) return;
    for (int row = 0; row < 24; ++row) shown += screen_text(row) + "\n";
  });
  press({kF1, kEsc, kEsc});
  DO_MENU0();
  EXPECT_NE(shown.find("THE MAIN MENU"), std::string::npos) << shown;
  EXPECT_NE(shown.find("PANTRIX 1.0"), std::string::npos) << "over the menu";
}

}  // namespace
}  // namespace menu::testing
