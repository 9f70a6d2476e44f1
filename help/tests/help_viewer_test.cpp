// One help request: the window over the program's screen, scrolling, the
// end marker, creating a missing text, and requests that must do nothing.
#include "help/viewer/help_viewer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "help/viewer/help_editor.h"
#include "help/viewer/help_window.h"
#include "pair_bytes.h"
#include "screen/widgets/help_request.h"
#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"
#include "viewer_fixture.h"

namespace help::testing {
namespace {

// The default window: screen rows 12-23 (0-based 11-22), text rows 0-based
// 12-21, text columns 1-78.
constexpr int kTopFrameRow = 11;
constexpr int kFirstTextRow = 12;
constexpr int kLastTextRow = 21;
constexpr int kBottomFrameRow = 22;
// The 80 columns of the default window less one frame column on each side.
constexpr int kTextColumns = 78;

const std::string kEndMarker = "*** End of Help ***";

// Appends a full width of blanks before cutting, so a short text is filled up and a long one is
// cut to the width.
std::string padded(const std::string& text, int width = kTextColumns) {
  return (text + std::string(static_cast<std::size_t>(width), ' ')).substr(0, static_cast<std::size_t>(width));
}

using HelpViewerRequestTest = HelpViewerTest;

// The screen is recorded each time the viewer waits for a key, so wait 0 is the first showing and
// wait n the screen after n keys. With Esc as the one key there is one wait.
TEST_F(HelpViewerRequestTest, TheDefaultWindowCoversScreenRows12To23OverTheProgramsScreen) {
  put_pair({"first\r\n\tsecond\r\n\f"});
  press({kEsc});
  HELP_MSG(1);

  ASSERT_EQ(waits().size(), 1u);
  for (int row = 0; row < kTopFrameRow; ++row) EXPECT_EQ(at_wait(0, row), std::string(80, '.')) << row;
  EXPECT_EQ(at_wait(0, kTopFrameRow), "\xDA" + std::string(78, '\xC4') + "\xBF");
  EXPECT_EQ(at_wait(0, kFirstTextRow), "\xB3" + padded("first") + "\xB3");
  EXPECT_EQ(at_wait(0, kFirstTextRow + 1, 1, kTextColumns), padded("    second")) << "tabs of 4";
  for (int row = kFirstTextRow + 2; row <= kLastTextRow; ++row) {
    EXPECT_EQ(at_wait(0, row, 1, kTextColumns), padded("")) << row;
  }
  EXPECT_EQ(at_wait(0, kBottomFrameRow), "\xC0" + std::string(78, '\xC4') + "\xD9");
  EXPECT_EQ(at_wait(0, kLegendRow).substr(1, 60), padded("Arrows,PgUp,PgDn Scroll text   F2 Options   Esc Exit", 60));
  FLUSHSCR();
  // Rows 0 to 22 must show the program's dots again, the rows under the window included.
  for (int row = 0; row < 23; ++row) EXPECT_EQ(now(row), std::string(80, '.')) << "after Esc, row " << row;
}

TEST_F(HelpViewerRequestTest, TheLeftOffsetGoesUpTo52AndBackTo0) {
  std::string line;
  // The running alphabet makes neighbouring offsets look different, so a shift that is off by one
  // is noticed.
  for (int i = 0; i < 131; ++i) line += static_cast<char>('A' + i % 26);
  put_pair({line + "\r\n\f"});
  // More presses than the 52 steps allowed, so the last eight must change nothing.
  press_times(kRight, 60);
  press({kLeft, kHome, kLeft, kEsc});
  HELP_MSG(1);

  ASSERT_EQ(waits().size(), 64u);
  EXPECT_EQ(at_wait(0, kFirstTextRow, 1, kTextColumns), line.substr(0, 78));
  EXPECT_EQ(at_wait(1, kFirstTextRow, 1, kTextColumns), line.substr(1, 78));
  // 131 - 52 = 79 characters remain, which padded() cuts to the 78 text columns.
  EXPECT_EQ(at_wait(60, kFirstTextRow, 1, kTextColumns), padded(line.substr(52))) << "stops at 52";
  EXPECT_EQ(at_wait(61, kFirstTextRow, 1, kTextColumns), padded(line.substr(51)));
  EXPECT_EQ(at_wait(62, kFirstTextRow, 1, kTextColumns), line.substr(0, 78)) << "Home";
  EXPECT_EQ(at_wait(63, kFirstTextRow, 1, kTextColumns), line.substr(0, 78)) << "not below 0";
}

// Five lines fit into the ten text rows, so Down has nowhere to scroll to and the repaint it
// causes is what brings the marker.
TEST_F(HelpViewerRequestTest, TheEndMarkerOfAShortTextComesWithTheFirstHandledKey) {
  put_pair({numbered_lines(5)});
  press({kDown, "x", kLeft, kEsc});
  HELP_MSG(1);

  ASSERT_EQ(waits().size(), 4u);
  EXPECT_EQ(at_wait(0, kLastTextRow, 1, kTextColumns), padded("")) << "not on the first repaint";
  EXPECT_EQ(at_wait(0, kFirstTextRow, 1, 7), "line 01");
  EXPECT_EQ(at_wait(1, kLastTextRow, 1, kTextColumns), padded(kEndMarker));
  EXPECT_EQ(at_wait(1, kFirstTextRow, 1, 7), "line 01") << "a text shorter than the window does not scroll";
  // Comparing whole screens shows that an unknown key leaves everything alone, the legend
  // included.
  EXPECT_EQ(waits()[2], waits()[1]) << "x is ignored without a repaint";
  EXPECT_EQ(at_wait(3, kLastTextRow, 1, kTextColumns), padded(kEndMarker)) << "again after every handled key";
}

TEST_F(HelpViewerRequestTest, PagingKeepsOneLineOfThePreviousPage) {
  put_pair({numbered_lines(30)});
  press({kPgDn, kPgDn, kPgDn, kPgUp, kEnd, kUp, kHome, kEsc});
  HELP_MSG(1);

  // A page moves 9 of the 10 text rows: 1, 10, 19. The next would be 28, but the form feed makes
  // 31 lines of the 30, so the last top line is 31 - 10 + 1 = 22. PgUp goes from there to 22 - 9 =
  // 13.
  const char* tops[] = {"line 01", "line 10", "line 19", "line 22", "line 13", "line 22", "line 21", "line 01"};
  ASSERT_EQ(waits().size(), std::size(tops));
  for (std::size_t wait = 0; wait < std::size(tops); ++wait) {
    EXPECT_EQ(at_wait(wait, kFirstTextRow, 1, 7), tops[wait]) << "wait " << wait;
  }
  EXPECT_EQ(at_wait(3, kLastTextRow - 1, 1, 7), "line 30");
  EXPECT_EQ(at_wait(3, kLastTextRow, 1, kTextColumns), padded(kEndMarker)) << "over the empty last line";
  EXPECT_EQ(at_wait(4, kLastTextRow, 1, 7), "line 22");
}

// The offset counts characters, not cells. One step right removes the a, and the tab, now first,
// runs to the stop at cell 4, so b stays in its column.
TEST_F(HelpViewerRequestTest, ATabKeepsItsStopsWhenTheLineIsShiftedLeft) {
  put_pair({"a\tb\r\n\f"});
  press({kRight, kEsc});
  HELP_MSG(1);
  EXPECT_EQ(at_wait(0, kFirstTextRow, 1, 6), "a   b ");
  EXPECT_EQ(at_wait(1, kFirstTextRow, 1, 6), "    b ") << "the tab now stands in the first cell";
}

// The two pieces are separate lines on the screen but share the left offset. 53 presses stop at
// 52, so the second piece then starts at character 131 + 52 = 183.
TEST_F(HelpViewerRequestTest, ALineOf200CharactersShowsAs131And69) {
  std::string line;
  for (int i = 0; i < 200; ++i) line += static_cast<char>('a' + i % 26);
  put_pair({line + "\r\nnext\r\n\f"});
  press_times(kRight, 53);
  press({kEsc});
  HELP_MSG(1);
  EXPECT_EQ(at_wait(0, kFirstTextRow, 1, kTextColumns), line.substr(0, 78));
  EXPECT_EQ(at_wait(0, kFirstTextRow + 1, 1, kTextColumns), padded(line.substr(131)));
  EXPECT_EQ(at_wait(0, kFirstTextRow + 2, 1, kTextColumns), padded("next"));
  EXPECT_EQ(at_wait(53, kFirstTextRow, 1, kTextColumns), padded(line.substr(52, 79))) << "131 characters at most";
  EXPECT_EQ(at_wait(53, kFirstTextRow + 1, 1, kTextColumns), padded(line.substr(183)));
}

// The pair has texts 1 to 10 and number 12 is asked for. F10 fills the gap as well, so 11 and 12
// are both created empty and the older texts keep their bytes.
TEST_F(HelpViewerRequestTest, F10CreatesTheMissingTextsAndShowsTheNewOneEmpty) {
  put_pair(std::vector<std::string>(10, "old\r\n\f"));
  press({kF10, kEsc});
  HELP_MSG(12);

  ASSERT_EQ(waits().size(), 2u);
  EXPECT_EQ(at_wait(0, kLegendRow).substr(0, 47), " ERROR:  Help message not found, F10 to create ");
  for (int row = kFirstTextRow; row <= kLastTextRow; ++row) {
    EXPECT_EQ(at_wait(1, row, 1, kTextColumns), padded("")) << row;
  }
  EXPECT_EQ(entry_in(file("pantrix.ndx"), 0).size, 0);
  // Record 0 and the records of texts 1 to 12, 6 bytes each.
  EXPECT_EQ(file("pantrix.ndx").size(), 13u * 6);
  EXPECT_EQ(stored_text(11), kEmptyText);
  EXPECT_EQ(stored_text(12), kEmptyText);
  EXPECT_EQ(stored_header(12), kDefaultHeaderText);
  EXPECT_EQ(stored_text(10), "old\r\n\f");
}

// The bytes of both files are taken before the request, so even a rewrite to other contents of the
// same length would be noticed. The pair must also be closed again when the offer is declined.
TEST_F(HelpViewerRequestTest, EnterAtTheMissingTextPromptChangesNothing) {
  put_pair(std::vector<std::string>(10, "old\r\n\f"));
  const std::string text_before = file("pantrix.hlp");
  const std::string index_before = file("pantrix.ndx");
  press({kEnter});
  EXPECT_EQ(CALL_HELP("pantrix.hlp", 12), 0);
  EXPECT_EQ(file("pantrix.hlp"), text_before);
  EXPECT_EQ(file("pantrix.ndx"), index_before);
  EXPECT_FALSE(pair_is_open());
  FLUSHSCR();
  for (int row = 0; row < 23; ++row) EXPECT_EQ(now(row), std::string(80, '.')) << row;
}

// The directory starts empty here because put_pair is not called, so a file opened for creation
// would be found by name. Help number 0 is tried through both entry points, then a valid number
// without a file name.
TEST_F(HelpViewerRequestTest, RequestsThatShowNothingOpenNoFiles) {
  const auto names = [this] {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) found.push_back(entry.path().string());
    return found;
  };
  HELP_MSG(0);
  EXPECT_EQ(CALL_HELP("pantrix.hlp", 0), 0);
  forget_help_viewer();
  HELP_MSG(5);  // no help file name
  EXPECT_TRUE(names().empty());
  EXPECT_TRUE(waits().empty());
}

// The first dot counts, not the last: "dish.book.hlp" gives "dish", not "dish.book".
TEST_F(HelpViewerRequestTest, OpenHelpTakesTheNameUpToItsFirstDot) {
  const char* cases[][2] = {{"pantrix.hlp", "pantrix"}, {"shop", "shop"}, {"dish.book.hlp", "dish"}};
  for (const auto& c : cases) {
    OPEN_HELP("VORNEX", c[0]);
    EXPECT_EQ(TFN, c[1]);
  }
}

TEST_F(HelpViewerRequestTest, TheRequestsBaseNameKeeps15Characters) {
  press({kEnter});  // no such help file: do not create it
  CALL_HELP("averyveryverylongname.hlp", 3);
  // The name and number of the request are recorded even though no file was opened.
  EXPECT_STREQ(H_FILE, "averyveryverylo");
  EXPECT_EQ(H_NUM, 3);
}

// A style without a box set still takes up its frame cells, drawn as blanks: the text starts in
// column 1 and the program's dots are covered.
TEST_F(HelpViewerRequestTest, BoxStylesWithoutBoxSetDrawNoFrame) {
  HELP_HEADER header = DEFAULT_HEADER;
  header.box_style = 9;
  header.box_attr = 4;
  put_pair({"text\r\n\f"}, header);
  press({kF2, kEsc, kEsc});
  HELP_MSG(1);
  // Wait 1 has the menu open. Waits 0 and 2 are the first showing and the one after the menu
  // closes, which must draw the window the same way.
  for (std::size_t wait : {0u, 2u}) {
    EXPECT_EQ(at_wait(wait, kTopFrameRow), std::string(80, ' ')) << wait;
    EXPECT_EQ(at_wait(wait, kBottomFrameRow), std::string(80, ' ')) << wait;
    EXPECT_EQ(at_wait(wait, kFirstTextRow), " " + padded("text") + " ") << wait;
  }
}

// Height 255 is cut to 23, which leaves row 24 - 23 = 1 as the only place. Width 0 becomes 10,
// column 0 becomes 1 and a tab setting of 0 becomes 4, hence three blanks between a and b.
TEST_F(HelpViewerRequestTest, AnUnusableArrangementIsShownOnTheScreen) {
  HELP_HEADER header = DEFAULT_HEADER;
  header.row = 200;
  header.col = 0;
  header.width = 0;
  header.height = 255;
  header.tab_setting = 0;
  put_pair({"a\tb\r\n\f"}, header);
  press({kEsc});
  HELP_MSG(1);
  EXPECT_EQ(at_wait(0, 0), "\xDA" + std::string(8, '\xC4') + "\xBF" + std::string(70, '.'));
  // The literal is split because a is a hexadecimal digit and would otherwise be read as part of
  // the \xB3 escape.
  EXPECT_EQ(at_wait(0, 1, 0, 10), "\xB3" "a   b   \xB3");
  EXPECT_EQ(at_wait(0, 22, 0, 10), "\xC0" + std::string(8, '\xC4') + "\xD9");
}

// The size is brought into range before the place, since the place depends on it. A window of 20
// by 10 at row 20, column 75 goes to row 24 - 10 = 14 and column 81 - 20 = 61 and keeps its size.
TEST(HelpArrangement, AHeaderIsBroughtOntoTheScreen) {
  struct Case {
    const char* what;
    std::int16_t row, col, width, height, tab;
    std::int16_t fitted_row, fitted_col, fitted_width, fitted_height, fitted_tab;
  };
  const Case cases[] = {
      {"the default stays", 12, 1, 80, 12, 4, 12, 1, 80, 12, 4},
      {"too small", 5, 5, 0, 0, 8, 5, 5, 10, 4, 8},
      {"too large", 1, 1, 255, 255, 1, 1, 1, 80, 23, 1},
      {"off the right and bottom: moved, not shrunk", 20, 75, 20, 10, 4, 14, 61, 20, 10, 4},
      {"row and col 0", 0, 0, 30, 5, 4, 1, 1, 30, 5, 4},
      {"tab 0", 12, 1, 80, 12, 0, 12, 1, 80, 12, 4},
      {"tab 15", 12, 1, 80, 12, 15, 12, 1, 80, 12, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HELP_HEADER header = DEFAULT_HEADER;
    header.row = c.row;
    header.col = c.col;
    header.width = c.width;
    header.height = c.height;
    header.tab_setting = c.tab;
    fit_on_screen(header);
    EXPECT_EQ(header.row, c.fitted_row);
    EXPECT_EQ(header.col, c.fitted_col);
    EXPECT_EQ(header.width, c.fitted_width);
    EXPECT_EQ(header.height, c.fitted_height);
    EXPECT_EQ(header.tab_setting, c.fitted_tab);
  }
}

}  // namespace
}  // namespace help::testing
