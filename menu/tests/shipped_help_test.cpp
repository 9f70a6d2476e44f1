// The help pair the build makes from help/pantrix.txt: compact, with a text
// for every help number the menu and its help viewer ask for, shown on F1.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "help/help_pair_check.h"
#include "help/help_store.h"
#include "help/help_viewer.h"
#include "menu/main_menu.h"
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
