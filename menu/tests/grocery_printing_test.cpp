// Printing the grocery list: the file reaches the PRN file byte for byte as
// one job, whatever the case of its name; a missing file leaves the console
// messages on row 8, which stay until the menu repaints their cells.
#include "menu/grocery_printing.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "menu/main_menu.h"
#include "menu/prompt_table.h"
#include "menu_fixture.h"
#include "platform/core/services.h"
#include "runtime/services/printer_device.h"

namespace menu::testing {
namespace {

using platform::testing::read_file;
using platform::testing::write_file;

// A list longer than one read, with CR LF and a bare LF, tabs, a Ctrl+Z,
// code page 437 letters and no line end at the end.
std::string awkward_list() {
  std::string list = "\t*> \t\t\t Today's Grocery List \r\n\t*" + std::string(66, '-') + "\r\n";
  for (int n = 1; n <= 30; ++n) list += "\n\t" + std::to_string(n) + ":  " + std::string(90, 'a' + n % 26) + "\r";
  list += "\n\t31:  Cr\x8A" "me fra\x8C" "che\x1A after the Ctrl+Z\nlast line without an end";
  return list;
}

class PrintingTest : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    platform::services().printer = nullptr;
    show_title_screen();
  }
  ScopedVariable prn{"PRN", scratch / "printer.prn"};
};

TEST_F(PrintingTest, TheListReachesThePrnFileByteForByte) {
  for (const char* name : {"GROCERY.LST", "grocery.lst", "Grocery.Lst"}) {
    SCOPED_TRACE(name);
    write_file(scratch / "printer.prn", "earlier job\f");
    write_file(scratch / name, awkward_list());
    PRINT_SHOPLIST();
    EXPECT_EQ(read_file(scratch / "printer.prn"), "earlier job\f" + awkward_list()) << "appended, nothing added";
    std::remove((scratch / name).c_str());
  }
}

TEST_F(PrintingTest, AnEmptyListPrintsAnEmptyJob) {
  write_file(scratch / "grocery.lst", "");
  platform::services().printer = &printer;
  PRINT_SHOPLIST();
  EXPECT_EQ(printer.jobs(), std::vector<std::string>{""});
}

TEST_F(PrintingTest, FormfeedIsOneCharacterTwelve) {
  menu::eject_page();
  menu::eject_page();
  EXPECT_EQ(read_file(scratch / "printer.prn"), "\f\f");
}

TEST_F(PrintingTest, AJobThatDoesNotArriveIsReportedAsAPrinterNotReady) {
  write_file(scratch / "grocery.lst", "milk\r\n");
  platform::services().printer = &printer;
  std::vector<std::string> lines;
  at_each_wait([&](int) { lines.push_back(screen_text(23, 0, 80)); });
  press({kEnter, kEnter, kEnter});
  printer.fail_next_open(platform::Error{5, "no printer"});
  PRINT_SHOPLIST();
  printer.fail_writes(platform::Error{28, "out of paper"});
  PRINT_SHOPLIST();
  menu::eject_page();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].substr(0, 26), " PRN not ready: no printer");
  EXPECT_EQ(lines[1].substr(0, 28), " PRN not ready: out of paper");
  EXPECT_EQ(lines[2].substr(0, 28), " PRN not ready: out of paper") << "Formfeed too";
  EXPECT_EQ(lines[0].substr(65), "CR to Continue ") << "waiting for Enter";
  EXPECT_EQ(display->bells(), 3);
}

// The menu around it: Print with PRN naming a folder that is not there
// tells it and waits for Enter; the menu stands as it was.
TEST_F(PrintingTest, APrnInAMissingFolderIsToldAndTheMenuGoesOn) {
  ScopedVariable missing{"PRN", scratch / "missing/printer.prn"};
  write_file(scratch / "grocery.lst", "milk\r\n");
  std::vector<std::string> screens;
  at_each_wait([&](int) {
    std::string screen;
    for (int row = 0; row < 24; ++row) screen += screen_text(row, 0, 80) + "\n";
    screens.push_back(screen);
  });
  press({"p", kEnter, kEnter, kEsc});
  DO_MENU0();
  ASSERT_EQ(screens.size(), 4u);
  const std::string told = screens[2].substr(screens[2].rfind('\n', screens[2].size() - 2) + 1, 80);
  std::string message = " PRN not ready: .../printer.prn: No such file or directory";
  message.resize(65, ' ');
  EXPECT_EQ(told, message + "CR to Continue ");
  EXPECT_EQ(screens[3], screens[1]) << "nothing else changed";
  EXPECT_FALSE(std::filesystem::exists(scratch / "missing"));
}

TEST_F(PrintingTest, AMissingListIsReportedOnTheConsoleOverThePrintPrompt) {
  PRINT_SHOPLIST();
  EXPECT_EQ(display->bells(), 1);
  EXPECT_EQ(screen_text(7, 23, 31), "\xBA GROCERY.LST is NOT available\xBA");
  EXPECT_EQ(screen_text(7, 54, 19), "<- Create it first ");
  EXPECT_FALSE(std::ifstream(scratch / "printer.prn")) << "nothing printed";
}

TEST_F(PrintingTest, TheMessagesStayUntilTheMenuRepaintsTheirCells) {
  std::vector<std::string> rows;
  at_each_wait([&](int) { rows.push_back(screen_text(7, 0, 80)); });
  press({"p", kEnter, kDown, kEsc});
  DO_MENU0();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[2].substr(24, 29), " GROCERY.LST is NOT available") << "after Print";
  EXPECT_EQ(rows[2].substr(54, 19), "<- Create it first ");
  EXPECT_EQ(rows[3].substr(24, 29), kMainPrompts[kPrint].text) << "Down repaints the Print prompt";
  EXPECT_EQ(rows[3].substr(54, 19), "<- Create it first ") << "no window cell changed there";
}

}  // namespace
}  // namespace menu::testing
