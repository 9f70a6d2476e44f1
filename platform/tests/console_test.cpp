// The console: text at the cursor straight into video memory, keeping the
// attributes of the cells or in an ink of its own, the bell, line ends,
// tabs, wrapping and scrolling.
#include "platform/video/console.h"

#include <gtest/gtest.h>

#include "platform/video/headless_display.h"
#include "platform/video/video.h"

namespace platform {
namespace {

TEST(ConsoleTest, TextLandsAtTheCursorKeepingTheAttributesOfItsCells) {
  HeadlessDisplay& display = use_headless();
  // Two different attributes under the text show that they are kept cell by cell; column 26 is
  // left alone and stays at 0x07.
  write_cell(7, 24, Cell{'P', 0x6F});
  write_cell(7, 25, Cell{'r', 0x03});
  bios_set_cursor_position(0, 7, 24);
  const int presents = display.presents();
  // The bell takes up no cell: the eight characters of " GROCERY" fill columns 24 to 31 and leave
  // the cursor at 32.
  console_write("\a GROCERY");
  EXPECT_EQ(display.bells(), 1);
  EXPECT_EQ(display.row_text(7).substr(24, 9), " GROCERY ");
  EXPECT_EQ(display.attribute_at(7, 24), 0x6F);
  EXPECT_EQ(display.attribute_at(7, 25), 0x03);
  EXPECT_EQ(display.attribute_at(7, 26), 0x07);
  EXPECT_EQ(bios_read_cursor(0).row, 7);
  EXPECT_EQ(bios_read_cursor(0).column, 32) << "the cursor follows the text";
  EXPECT_EQ(display.presents(), presents) << "the text reaches the terminal with the next present, not line by line";
}

TEST(ConsoleTest, LineEndsAndTheRightEdgeMoveToTheNextRow) {
  HeadlessDisplay& display = use_headless();
  bios_set_cursor_position(0, 2, 78);
  // a and b take columns 78 and 79, c wraps to the start of row 3, and the line end then leads to
  // row 4, where d lands.
  console_write("abc\r\nd");
  EXPECT_EQ(display.row_text(2).substr(78), "ab");
  EXPECT_EQ(display.row_text(3).substr(0, 2), "c ");
  EXPECT_EQ(display.row_text(4).substr(0, 2), "d ");
}

TEST(ConsoleTest, BelowTheLastRowTheScreenScrollsUp) {
  HeadlessDisplay& display = use_headless();
  write_cell(0, 0, Cell{'t', 0x1F});
  write_cell(24, 0, Cell{'b', 0x1F});
  bios_set_cursor_position(0, 24, 1);
  // A bare \n moves down without going back to column 0. x lands in column 1, the line feed on the
  // last row scrolls the screen, and y follows in column 2 of the new bottom row.
  console_write("x\ny");
  EXPECT_EQ(display.row_text(0)[0], ' ') << "the top row scrolled away";
  EXPECT_EQ(display.row_text(23).substr(0, 2), "bx");
  EXPECT_EQ(display.attribute_at(23, 0), 0x1F);
  EXPECT_EQ(display.row_text(24).substr(0, 3), "  y");
  EXPECT_EQ(display.attribute_at(24, 0), 0x07);
}

TEST(ConsoleTest, PrintedLineEndsAreCrLfTabsReachTheNextStopAndInkColoursTheText) {
  HeadlessDisplay& display = use_headless();
  write_cell(1, 0, Cell{'x', 0x1F});
  console_move_to(0, 3);
  // The tab runs from column 4 to the stop at column 8, where b lands. Unlike in console_write,
  // the \n here also returns to column 0, so the next print starts at the left edge.
  console_print("a\tb\n", kConsoleBright);
  console_print("c\n");
  EXPECT_EQ(display.row_text(0).substr(0, 10), "   a    b ");
  EXPECT_EQ(display.attribute_at(0, 3), kConsoleBright);
  EXPECT_EQ(display.attribute_at(0, 5), kConsoleBright) << "the blanks of a tab are written in the ink";
  EXPECT_EQ(display.row_text(1)[0], 'c') << "the line end went back to column 0";
  EXPECT_EQ(display.attribute_at(1, 0), 0x1F) << "without an ink the cell keeps its attribute";
  EXPECT_EQ(bios_read_cursor(0).row, 2);
  EXPECT_EQ(bios_read_cursor(0).column, 0);
}

TEST(ConsoleTest, ClearingBlanksEverythingInNormalInkAndHomesTheCursor) {
  HeadlessDisplay& display = use_headless();
  // The bottom right cell gets a letter and an unusual attribute, so a clear that stopped short or
  // kept the attributes would show here.
  write_cell(24, 79, Cell{'z', 0x4E});
  console_move_to(12, 40);
  console_clear();
  EXPECT_EQ(display.row_text(24), std::string(80, ' '));
  EXPECT_EQ(display.attribute_at(24, 79), kConsoleNormal);
  EXPECT_EQ(bios_read_cursor(0).row, 0);
  EXPECT_EQ(bios_read_cursor(0).column, 0);
}

}  // namespace
}  // namespace platform
