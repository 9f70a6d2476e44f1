// Printing the grocery list: the file reaches the PRN file byte for byte as
// one job, whatever the case of its name; a missing file leaves the console
// messages on row 8, which stay until the menu repaints their cells.
#include "menu/grocery_printing.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "menu/main_menu.h"
#include "menu/prompt_table.h"
#include "menu_fixture.h"
#include "runtime/printer_device.h"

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
    runtime::use_printer(nullptr);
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
  runtime::use_printer(&printer);
  PRINT_SHOPLIST();
  EXPECT_EQ(printer.jobs(), std::vector<std::string>{""});
}

TEST_F(PrintingTest, FormfeedIsOneCharacterTwelve) {
  menu::eject_page();
  menu::eject_page();
  EXPECT_EQ(read_file(scratch / "printer.prn"), "\f\f");
}

TEST_F(PrintingTest, AFailingPrinterIsNotReported) {
  write_file(scratch / "grocery.lst", "milk\r\n");
  runtime::use_printer(&printer);
  printer.fail_next_open(platform::Error{5, "no printer"});
  PRINT_SHOPLIST();
  printer.fail_writes(platform::Error{28, "out of paper"});
  PRINT_SHOPLIST();
  menu::eject_page();
  EXPECT_EQ(display->bells(), 0);
  EXPECT_EQ(screen_text(23, 0, 80), std::string(80, ' ')) << "no message";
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
