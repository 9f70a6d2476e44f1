// The usage screen of -h: the bar, the text under it, the underline.
#include "tagsheet/usage_screen.h"

#include "tagsheet/tests/tagsheet_fixture.h"

namespace tagsheet::testing {
namespace {

using UsageScreenTest = TagsheetTest;

TEST_F(UsageScreenTest, BarTextAndUnderline) {
  // Leaves text on a row that the usage screen later fills, so the last check can tell clearing
  // from mere overwriting.
  screen_.say(10, 10, "something before");
  show_usage_screen(screen_);
  // One blank, 77 bar characters and two blanks make up the 80 columns.
  EXPECT_EQ(row(2), " " + std::string(77, '\xDE') + "  ");
  EXPECT_EQ(row(5), "     TAGsheet  --   For Diskette Labels and Directory Printouts.                ");
  EXPECT_EQ(text_at(6, 0, 72), " " + std::string(70, '_') + " ");
  EXPECT_EQ(text_at(7, 0, 66), "     Usage: tagsheet [-h -spf -j -# -i -k -e -t -q]  C:\\DBF\\*.DOC ");
  EXPECT_EQ(text_at(12, 0, 77), "       -f   file      To direct to a filename.  Use \"PRN\" for other printers.");
  // Text starts on row 4, so row 12 shows entry 8 of the list and row 24 shows entry 20, the last.
  EXPECT_EQ(text_at(24, 0, 69), "     The default is tiny Epson 3 columns wide, without keep or eject.");
  EXPECT_EQ(row(10).find("something"), std::string::npos) << "the screen was cleared first";
}

}  // namespace
}  // namespace tagsheet::testing
