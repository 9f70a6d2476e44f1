// F1 in the menu shows the shipped help text of the place it is pressed
// in, over the screen (the shipped pairs themselves are held to their
// sources by help/tests/shipped_pairs_test.cpp).
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "help/store/help_store.h"
#include "help/viewer/help_viewer.h"
#include "menu/main_menu.h"
#include "menu/prompt_table.h"
#include "menu_fixture.h"

namespace menu::testing {
namespace {

using platform::testing::read_file;
using platform::testing::write_file;

class HelpOnF1Test : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    for (const char* name : {"pantrix.hlp", "pantrix.ndx"}) {
      write_file(scratch / name, read_file(std::string(SUITE_HELP_DIR) + "/" + name));
    }
  }
};

// F1 on every line of the menu asks for help number 1, and in the editor
// selection window's name field for 14: each shows its text, not an empty
// window.
TEST_F(HelpOnF1Test, F1OnEveryMenuLineAndInTheEditorNameShowsItsText) {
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

TEST_F(HelpOnF1Test, F1OnTheMenuShowsTheMenuText) {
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
