/*
 * Exercises the drawing primitives by drawing into a small window set away from the screen's
 * corner and reading characters and attributes back from the headless display. The readers flush
 * first and turn window cells into screen positions, so an offset mistake shows up as a wrong
 * cell. Return values are checked beside the picture, since they may count text, written cells or
 * the requested width. Tests that stack further windows delete them again before they end.
 */
#include "screen/core/drawing.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/video/video.h"
#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"
#include "screen/testing/screen_fixture.h"

namespace screen::testing {
namespace {

// A window of 6 rows by 20 columns whose cell (1, 1) is screen (2, 4), with
// its first picture on the screen, so that later drawing shows line by line.
class DrawingTest : public ScreenTest {
 protected:
  static constexpr int kTop = 2, kLeft = 4, kRows = 6, kCols = 20;

  void SetUp() override {
    ScreenTest::SetUp();
    // CREATE_W takes 1-based screen positions, hence the + 1 on the 0-based constants.
    CREATE_W(kTop + 1, kLeft + 1, kRows, kCols);
    FLUSHSCR();
  }

  // What window cell (row, col) shows on the screen, after the line is shown.
  std::uint8_t character(int row, int col) {
    FLUSHSCR();
    // Both coordinates lose one: window cell (2, 3) is read at screen (3, 6).
    return display->character_at(kTop + row - 1, kLeft + col - 1);
  }
  std::uint8_t attribute(int row, int col) {
    FLUSHSCR();
    return display->attribute_at(kTop + row - 1, kLeft + col - 1);
  }
  std::string text(int row, int col, int count) {
    FLUSHSCR();
    return screen_text(kTop + row - 1, kLeft + col - 1, count);
  }
};

TEST_F(DrawingTest, DispReturnsTheLengthOfTheExpandedText) {
  EXPECT_EQ(DISP_W(2, 3, 2, "%d", 123), 3);
  // The fourth character is still blank, which shows that nothing was written after the three
  // digits in columns 3-5.
  EXPECT_EQ(text(2, 3, 4), "123 ");
  EXPECT_EQ(attribute(2, 5), COLOUR[2]);
  EXPECT_STREQ(VDISPBUFF, "123");
}

TEST_F(DrawingTest, FormattedTextIsCutAt81Characters) {
  const std::string long_text(100, 'x');
  // The result counts the formatted characters, not the cells that fit: the window has only 20
  // columns, yet 81 comes back.
  EXPECT_EQ(DISP_W(1, 1, 1, "%s", long_text.c_str()), 81);
  EXPECT_EQ(std::string(VDISPBUFF), std::string(81, 'x'));
}

TEST_F(DrawingTest, VdispbuffMayBeAnArgumentOfItsOwnFormat) {
  DISP_W(1, 1, 1, "abc");
  // Expanding straight into VDISPBUFF would overwrite "abc" with '<' before %s had read it. The
  // result is 3 characters plus the 2 brackets.
  EXPECT_EQ(DISP_W(1, 1, 1, "<%s>", VDISPBUFF), 5);
  EXPECT_EQ(text(1, 1, 5), "<abc>");
}

TEST_F(DrawingTest, FdispStopsAtMaxOrAtTheNul) {
  // The text is longer than the limit here, so max ends the copy; in the next call the NUL does,
  // and the result is 2 rather than 10.
  EXPECT_EQ(FDISP_W(1, 1, 1, 3, "abcdef"), 3);
  EXPECT_EQ(FDISP_W(2, 1, 1, 10, "ab"), 2);
  EXPECT_EQ(text(1, 1, 4), "abc ");
  EXPECT_EQ(text(2, 1, 3), "ab ");
}

TEST_F(DrawingTest, NdispPadsTheWidthInItsOwnAttribute) {
  EXPECT_EQ(NDISP_W(1, 1, 1, 10, "XXXXXXXXXXXX"), 10);  // a line in attr 1 to be overwritten
  EXPECT_EQ(NDISP_W(1, 1, 3, 10, "abcd"), 10);
  EXPECT_EQ(text(1, 1, 11), "abcd       ");
  for (int col = 1; col <= 10; ++col) EXPECT_EQ(attribute(1, col), COLOUR[3]) << col;
  // Column 11 lies just past the field and must keep the attribute it had.
  EXPECT_NE(attribute(1, 11), COLOUR[3]) << "nothing past the width";

  EXPECT_EQ(NDISP_W(2, 1, 3, 10, "abcdefghijkl"), 10);
  EXPECT_EQ(text(2, 1, 12), "abcdefghij  ");
}

TEST_F(DrawingTest, BdispPadsInAttributeOneWhateverAttrIs) {
  // The '#' background in attribute 4 makes both edges of the field visible, as untouched cells
  // differ from padding in character and attribute.
  SET_W(4, '#');
  // The field is columns 2-9: the text takes 2 and 3 in attribute 3, and the padding takes 4-9 in
  // attribute 1. The result is the text's length, unlike NDISP_W, which returns the width.
  EXPECT_EQ(BDISP_W(2, 2, 3, 8, "%s", "ab"), 2);
  EXPECT_EQ(text(2, 1, 11), "#ab      ##");
  EXPECT_EQ(attribute(2, 2), COLOUR[3]);
  EXPECT_EQ(attribute(2, 3), COLOUR[3]);
  for (int col = 4; col <= 9; ++col) EXPECT_EQ(attribute(2, col), COLOUR[1]) << col;
  EXPECT_EQ(attribute(2, 10), COLOUR[4]);
}

TEST_F(DrawingTest, BdispWritesAtMostTheWidth) {
  EXPECT_EQ(BDISP_W(1, 1, 2, 4, "%s", "abcdefg"), 4);
  EXPECT_EQ(text(1, 1, 6), "abcd  ");
}

struct CenterCase {
  const char* name;
  int width;
  const char* text;
  int first_column;  // where the text starts, for col = 5
};

class CenterTest : public DrawingTest, public ::testing::WithParamInterface<CenterCase> {};

// Slack is the width less the text length, and half of it, rounded toward zero, is added to the
// column. Width 20 with 5 characters gives 15 / 2 = 7, so column 12; 13 characters in 10 give -3 /
// 2 = -1, so column 4. Rounding down would turn the -1 case into column 4 instead of 5.
TEST_P(CenterTest, StartsWhereTheSignedHalfOfTheSlackSays) {
  const CenterCase& c = GetParam();
  // The width is returned even when the text is longer than it.
  EXPECT_EQ(CENTER_W(3, 5, 1, static_cast<std::int16_t>(c.width), "%s", c.text), c.width);
  const std::string shown(c.text);
  EXPECT_EQ(text(3, c.first_column, static_cast<int>(shown.size())), shown);
  // A blank just left of the text rules out an earlier start.
  EXPECT_EQ(character(3, c.first_column - 1), ' ');
}

INSTANTIATE_TEST_SUITE_P(Widths, CenterTest,
                         ::testing::Values(CenterCase{"SlackOf15", 20, "abcde", 5 + 7},            // 7
                                           CenterCase{"ThreeTooLong", 10, "abcdefghijklm", 4},  // slack -3: -1
                                           CenterCase{"OneTooLong", 10, "abcdefghijk", 5},      // slack -1: 0, toward zero
                                           CenterCase{"NoSlack", 6, "abcdef", 5}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawingTest, RepeatsGoRightAndDown) {
  REPHORIZ_W(1, 2, 1, 3, '-');
  REPVERT_W(2, 2, 1, 3, '|');
  // The count of 3 covers columns 2-4, with the cells on both sides still blank.
  EXPECT_EQ(text(1, 1, 5), " --- ");
  for (int row = 2; row <= 4; ++row) EXPECT_EQ(character(row, 2), '|');
  EXPECT_EQ(character(5, 2), ' ');
}

TEST_F(DrawingTest, SetFillsTheWindowAndClrboxFillsWithBlanksAgain) {
  SET_W(2, '*');
  for (int row = 1; row <= kRows; ++row) EXPECT_EQ(text(row, 1, kCols), std::string(kCols, '*'));
  // The window covers screen columns 4-23, so column 24 is the first one outside.
  EXPECT_EQ(display->character_at(kTop, kLeft + kCols), ' ') << "nothing right of the window";
  // The last two arguments are rows and columns: rows 2-3, columns 3-6 turn blank, and row 4 keeps
  // its stars.
  CLRBOX_W(2, 3, 1, 2, 4);
  EXPECT_EQ(text(2, 1, 8), "**    **");
  EXPECT_EQ(text(3, 1, 8), "**    **");
  EXPECT_EQ(text(4, 1, 8), "********");
}

// The glyphs of one box set, as code page 437 bytes.
struct BoxSetCase {
  int set;
  std::uint8_t top_left, horizontal, top_right, vertical, bottom_left, bottom_right;
  std::uint8_t left_tee, right_tee, top_tee, bottom_tee;
};

class FrameTest : public DrawingTest, public ::testing::WithParamInterface<BoxSetCase> {};

// Corners, edges and interior are checked separately, and rows 1 and 6 must stay blank because the
// box covers only rows 2-5.
TEST_P(FrameTest, BoxDrawsTheSetsGlyphsOnTheRectanglesEdge) {
  const BoxSetCase& c = GetParam();
  BOXSET = static_cast<std::int16_t>(c.set);
  BOX_W(2, 3, 5, 4, 6);  // rows 2-5, columns 3-8
  EXPECT_EQ(character(2, 3), c.top_left);
  for (int col = 4; col <= 7; ++col) EXPECT_EQ(character(2, col), c.horizontal) << col;
  EXPECT_EQ(character(2, 8), c.top_right);
  for (int row = 3; row <= 4; ++row) {
    EXPECT_EQ(character(row, 3), c.vertical) << row;
    EXPECT_EQ(character(row, 8), c.vertical) << row;
    EXPECT_EQ(text(row, 4, 4), "    ") << "inside is left alone";
  }
  EXPECT_EQ(character(5, 3), c.bottom_left);
  for (int col = 4; col <= 7; ++col) EXPECT_EQ(character(5, col), c.horizontal) << col;
  EXPECT_EQ(character(5, 8), c.bottom_right);
  EXPECT_EQ(attribute(2, 3), COLOUR[5]);
  EXPECT_EQ(text(1, 1, kCols), std::string(kCols, ' '));
  EXPECT_EQ(text(6, 1, kCols), std::string(kCols, ' '));
}

TEST_P(FrameTest, DividersJoinTheBorderOfTheirSet) {
  const BoxSetCase& c = GetParam();
  BOXSET = 0;
  // BORDER_W receives its set as an argument, so BOXSET starts at 0 to show that the call leaves
  // the current set as it was.
  BORDER_W(static_cast<std::int16_t>(c.set), 1);
  EXPECT_EQ(BOXSET, 0) << "BORDER_W restores the current set";
  EXPECT_EQ(character(1, 1), c.top_left);
  EXPECT_EQ(character(kRows, kCols), c.bottom_right);

  // The dividers take their glyphs from BOXSET, so it must match the border's set for the tees to
  // join it.
  BOXSET = static_cast<std::int16_t>(c.set);
  UNDERLN_W(3, 1, 1, kCols);
  // This runs from row 1 to row 6 in column 10, so its ends fall on the top and bottom border and
  // become tees; it also crosses the horizontal divider at row 3.
  UPPERLN_W(1, 10, 1, kRows);
  EXPECT_EQ(character(3, 1), c.left_tee);
  EXPECT_EQ(character(3, 2), c.horizontal);
  EXPECT_EQ(character(3, kCols), c.right_tee);
  EXPECT_EQ(character(1, 10), c.top_tee);
  EXPECT_EQ(character(2, 10), c.vertical);
  EXPECT_EQ(character(3, 10), c.vertical) << "the vertical divider is drawn last";
  EXPECT_EQ(character(kRows, 10), c.bottom_tee);
}

// Each row lists its glyphs in the field order of BoxSetCase, and the set number names the test,
// Set0 to Set6.
INSTANTIATE_TEST_SUITE_P(
    BoxSets, FrameTest,
    ::testing::Values(BoxSetCase{0, 0xDA, 0xC4, 0xBF, 0xB3, 0xC0, 0xD9, 0xC3, 0xB4, 0xC2, 0xC1},
                      BoxSetCase{1, 0xD5, 0xCD, 0xB8, 0xB3, 0xD4, 0xBE, 0xC6, 0xB5, 0xD1, 0xCF},
                      BoxSetCase{2, 0xD6, 0xC4, 0xB7, 0xBA, 0xD3, 0xBD, 0xC7, 0xB6, 0xD2, 0xD0},
                      BoxSetCase{3, 0xC9, 0xCD, 0xBB, 0xBA, 0xC8, 0xBC, 0xCC, 0xB9, 0xCB, 0xCA},
                      BoxSetCase{4, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB},
                      BoxSetCase{5, '+', '-', '+', '|', '+', '+', '+', '+', '+', '+'},
                      BoxSetCase{6, ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '}),
    [](const ::testing::TestParamInfo<BoxSetCase>& info) { return "Set" + std::to_string(info.param.set); });

TEST_F(DrawingTest, FramesNeedAWindowOfTwoRowsAndTwoColumns) {
  CREATE_W(10, 10, 1, 30);
  BORDER_W(3, 1);
  // A 3 x 3 frame would be large enough by itself; it is the one-row window that keeps it from
  // being drawn.
  BOX_W(1, 1, 1, 3, 3);  // the frame's own size does not matter
  FLUSHSCR();
  EXPECT_EQ(screen_text(9, 9, 30), std::string(30, ' '));
  // The other narrow case has rows enough but a single column, shown on screen rows 11-14 at
  // column 9.
  CREATE_W(12, 10, 4, 1);
  BORDER_W(3, 1);
  FLUSHSCR();
  for (int row = 11; row <= 14; ++row) EXPECT_EQ(display->character_at(row, 9), ' ');
  // Two deletions remove the two windows made here and leave the fixture's own window current.
  DELETE_W();
  DELETE_W();
}

TEST_F(DrawingTest, MovetoRightAfterCreateWaitsUntilTheWindowIsShown) {
  CREATE_W(10, 30, 5, 10);  // cell (1, 1) at screen (9, 29)
  MOVETO_W(2, 3);
  // The stored position is 0-based on the screen: row 9 + 2 - 1 = 10, column 29 + 3 - 1 = 31.
  EXPECT_EQ(SYSATROW, 10);
  EXPECT_EQ(SYSATCOL, 31);
  // A reference, so the checks after the flush read the updated cursor and not an earlier copy.
  const platform::VideoState& video = platform::video_state();
  EXPECT_NE(video.cursor_row, 10) << "the cursor waits for the window";
  FLUSHSCR();
  EXPECT_EQ(video.cursor_row, 10);
  EXPECT_EQ(video.cursor_column, 31);
  // The flush uses the stored position up, so a later flush does not move the cursor there again.
  EXPECT_EQ(SYSATROW, -1);
  DELETE_W();
}

TEST_F(DrawingTest, MovetoWithNothingPendingMovesAtOnce) {
  // SetUp has already flushed the new window, so the cursor goes straight to screen (4, 7) and
  // SYSATROW stays at -1.
  MOVETO_W(3, 4);
  EXPECT_EQ(platform::video_state().cursor_row, kTop + 2);
  EXPECT_EQ(platform::video_state().cursor_column, kLeft + 3);
  EXPECT_EQ(SYSATROW, -1);
}

}  // namespace
}  // namespace screen::testing
