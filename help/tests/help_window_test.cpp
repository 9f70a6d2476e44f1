// Arranging the help window: resizing, moving, the options menu, the setup
// window and saving the arrangement.
#include "help/viewer/help_window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "help/store/help_format.h"
#include "help/viewer/help_viewer.h"
#include "screen/widgets/help_request.h"
#include "screen/core/screen_state.h"
#include "viewer_fixture.h"

namespace help::testing {
namespace {

// The remaining fields, such as box style and tab setting, keep their defaults.
HELP_HEADER arranged(std::int16_t row, std::int16_t col, std::int16_t width, std::int16_t height) {
  HELP_HEADER header = DEFAULT_HEADER;
  header.row = row;
  header.col = col;
  header.width = width;
  header.height = height;
  return header;
}

// The header in its stored form, so that it can be compared directly with stored_header().
std::string coded(const HELP_HEADER& header) {
  const format::HeaderText text = format::encode_header(header);
  return std::string(text.begin(), text.end());
}

class HelpWindowTest : public HelpViewerTest {
 protected:
  // Shows help number 1 arranged by `header` with the keys; gives the
  // header the request ended with.
  HELP_HEADER request(const HELP_HEADER& header, std::initializer_list<std::string_view> bursts) {
    put_pair({numbered_lines(3)}, header);
    press(bursts);
    HELP_MSG(1);
    return H_HEADER;
  }
  // The 0-based screen rectangle of the help window at wait `wait`, found
  // by its frame's top-left corner and the corner diagonally opposite.
  struct Rect {
    int top, left, bottom, right;
    friend bool operator==(const Rect&, const Rect&) = default;
  };
  // Searches rows 0 to 22 from the top, so the first top-left corner found wins: the menu's corner
  // would be taken if it stood higher than the window's. A window without a visible frame gives -1
  // in all four fields.
  Rect window_at(std::size_t wait) const {
    for (int row = 0; row < 23; ++row) {
      const std::string line = waits()[wait][static_cast<std::size_t>(row)];
      const std::size_t left = line.find('\xDA');
      if (left == std::string::npos) continue;
      // The search starts at the left corner and takes the nearest right corner of the same row.
      const std::size_t right = line.find('\xBF', left);
      int bottom = row + 1;
      while (bottom < 23 && waits()[wait][static_cast<std::size_t>(bottom)][left] != '\xC0') ++bottom;
      return {row, static_cast<int>(left), bottom, static_cast<int>(right)};
    }
    return {-1, -1, -1, -1};
  }
};

// 80 - 75 and 12 - 10 would both fall below the smallest size, so the extra presses have to be
// ignored.
TEST_F(HelpWindowTest, ResizingStopsAtWidth10AndHeight4) {
  const HELP_HEADER after = [&] {
    put_pair({numbered_lines(3)});
    press({kF2, "r"});
    press_times(kLeft, 75);
    press_times(kUp, 10);
    // Enter accepts the size and returns to the menu, the first Esc leaves the menu and the second
    // the viewer.
    press({kEnter, kEsc, kEsc});
    HELP_MSG(1);
    return H_HEADER;
  }();
  EXPECT_EQ(after.width, 10);
  EXPECT_EQ(after.height, 4);
  // Wait 0 is the viewer, wait 1 the menu and wait 2 the first of the resizing; 75 and 10 keys
  // later the last size is on the screen.
  EXPECT_EQ(window_at(2 + 75 + 10), (Rect{11, 0, 14, 9}));
  EXPECT_EQ(at_wait(2 + 75 + 10, 12, 1, 8), "line 01 ");
  EXPECT_EQ(at_wait(2 + 75 + 10, 13, 1, 8), "line 02 ");
  EXPECT_EQ(at_wait(3, kLegendRow, 1, 40), "Arrows Resize  Enter Accept  Esc Abort  ");
  EXPECT_EQ(stored_header(1), coded(DEFAULT_HEADER)) << "not saved";
}

// The right edge may not pass column 80: 70 + 11 - 1 = 80, so the second and third Right do
// nothing. From row 1 the height can grow to all 23 rows.
TEST_F(HelpWindowTest, AWindowAtColumn70GrowsToWidth11AtMost) {
  put_pair({numbered_lines(3)}, arranged(1, 70, 10, 5));
  press({kF2, "r"});
  press_times(kRight, 3);
  press_times(kDown, 30);
  press({kEnter, kEsc, kEsc});
  HELP_MSG(1);
  EXPECT_EQ(H_HEADER.width, 11);
  EXPECT_EQ(H_HEADER.height, 23);
  EXPECT_EQ(window_at(2 + 3 + 30), (Rect{0, 69, 22, 79}));
}

// Each Left is shown at once, at waits 3 and 4, so Esc has to redraw the window as well as bring
// back the numbers. Wait 5 is back in the menu and wait 6 in the viewer, with its text.
TEST_F(HelpWindowTest, EscAfterTwoLeftsBringsBackTheSizeFromBefore) {
  const HELP_HEADER after = request(DEFAULT_HEADER, {kF2, "r", kLeft, kLeft, kEsc, kEsc, kEsc});
  EXPECT_EQ(after.width, 80);
  EXPECT_EQ(window_at(2), (Rect{11, 0, 22, 79}));
  EXPECT_EQ(window_at(3), (Rect{11, 0, 22, 78}));
  EXPECT_EQ(window_at(4), (Rect{11, 0, 22, 77}));
  EXPECT_EQ(window_at(5), (Rect{11, 0, 22, 79})) << "shown again at its size";
  EXPECT_EQ(at_wait(6, 12, 1, 7), "line 01");
}

TEST_F(HelpWindowTest, EscAsTheFirstResizeKeyChangesNothing) {
  const HELP_HEADER after = request(arranged(3, 5, 30, 8), {kF2, "r", kEsc, kEsc, kEsc});
  EXPECT_EQ(after.width, 30);
  EXPECT_EQ(after.height, 8);
  // Row 3, column 5, 30 by 8 in 0-based edges: top 2, left 4, bottom 3 + 8 - 2 = 9, right 5 + 30 -
  // 2 = 33.
  EXPECT_EQ(window_at(3), (Rect{2, 4, 9, 33}));
}

// The last row is 24 - height and the last column 81 - width: a window of 20 by 5 stops at row 19
// and column 61, while the default one is already at both limits. Each case presses the key more
// often than there is room for.
TEST_F(HelpWindowTest, MovingStaysOnTheScreen) {
  struct Case {
    const char* what;
    HELP_HEADER header;
    std::string_view key;
    int presses;
    std::int16_t row, col;
  };
  const Case cases[] = {
      {"a bottom on row 23 does not go down", DEFAULT_HEADER, kDown, 3, 12, 1},
      {"up to row 1", DEFAULT_HEADER, kUp, 20, 1, 1},
      {"a full-width window does not go right", DEFAULT_HEADER, kRight, 2, 12, 1},
      {"not left of column 1", arranged(5, 3, 20, 5), kLeft, 5, 5, 1},
      {"right up to column 81 - width", arranged(5, 3, 20, 5), kRight, 70, 5, 61},
      {"down up to row 24 - height", arranged(5, 3, 20, 5), kDown, 30, 19, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put_pair({numbered_lines(3)}, c.header);
    press({kF2, "m"});
    press_times(c.key, c.presses);
    press({kEnter, kEsc, kEsc});
    HELP_MSG(1);
    EXPECT_EQ(H_HEADER.row, c.row);
    EXPECT_EQ(H_HEADER.col, c.col);
    // Enter and two Escs are the last three keys, so the third wait from the end shows the screen
    // after the last arrow, whatever the number of presses.
    const Rect moved = window_at(waits().size() - 3);
    EXPECT_EQ(moved.top, c.row - 1);
    EXPECT_EQ(moved.left, c.col - 1);
  }
}

TEST_F(HelpWindowTest, EscBringsAMovedWindowBack) {
  const HELP_HEADER after = request(arranged(5, 3, 20, 5), {kF2, "m", kLeft, kUp, kUp, kEsc, kEsc, kEsc});
  EXPECT_EQ(after.row, 5);
  EXPECT_EQ(after.col, 3);
  EXPECT_EQ(window_at(2), (Rect{4, 2, 8, 21}));
  EXPECT_EQ(window_at(3), (Rect{4, 1, 8, 20}));
  // One Left and two Ups from row 5, column 3 give row 3, column 2, before Esc undoes them.
  EXPECT_EQ(window_at(5), (Rect{2, 1, 6, 20}));
  EXPECT_EQ(window_at(7), (Rect{4, 2, 8, 21}));
  EXPECT_EQ(at_wait(2, kLegendRow, 1, 38), "Arrows Move  Enter Accept  Esc Abort  ");
}

// F1 is pressed inside the menu, where a help request would open help over help. Wait 3 looks at a
// row the menu had covered, to see the text drawn again.
TEST_F(HelpWindowTest, TheOptionsMenuStandsBesideTheWindowAndOffersNoHelp) {
  request(DEFAULT_HEADER, {kF2, kF1, kEsc, kEsc});
  ASSERT_EQ(waits().size(), 4u);
  const char* menu[] = {"Resize window", "Move window  ", "EDIT TEXT    ", "Change setup ", "Save setup   "};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(at_wait(1, 13 + i, 3, 13), menu[i]) << "menu row " << i;
  EXPECT_EQ(at_wait(1, 12, 2, 15), "\xDA" + std::string(13, '\xC4') + "\xBF");
  EXPECT_EQ(waits()[2], waits()[1]) << "F1 shows nothing";
  EXPECT_EQ(at_wait(3, 13, 1, 13), "line 02      ") << "the menu is gone";
}

TEST_F(HelpWindowTest, TheMenuOfAWindowLowAndRightStaysOnTheScreen) {
  request(arranged(20, 70, 10, 4), {kF2, kEsc, kEsc});
  // With its frame the menu is 7 rows by 15 columns, so from row 16 and column 64 it ends at row
  // 22 and column 78, still on the screen.
  EXPECT_EQ(at_wait(1, 16, 64, 15), "\xDA" + std::string(13, '\xC4') + "\xBF");
}

TEST_F(HelpWindowTest, TheSetupWindowCyclesEachSetting) {
  HELP_HEADER header = DEFAULT_HEADER;
  // Three settings start at the end of their ranges so that one blank wraps them; the tab setting
  // starts at 6 and wraps from 8 to 1 on the third of its four blanks.
  header.box_style = 6;
  header.box_attr = 15;
  header.display_attr = 7;
  header.tab_setting = 6;
  std::vector<int> tab_digit_attribute;
  // Runs at each wait, so the index into the vector is the wait number. It records the attribute
  // of the tab digit's cell, which the recorded characters cannot show.
  on_wait = [&] { tab_digit_attribute.push_back(display->attribute_at(20, 25)); };
  const HELP_HEADER after = request(header, {kF2, "c", kEnd, " ", " ", " ", " ", kHome, " ", kDown, " ", kDown,
                                             " ", kEsc, kEsc, kEsc});
  // waits: 0 viewer, 1 menu, 2 setup at the first choice, 3 at the tab
  // setting, 4-7 after each blank, 8 at the style ...
  EXPECT_EQ(at_wait(2, 20, 25, 1), "6");
  EXPECT_EQ(at_wait(4, 20, 25, 1), "7");
  EXPECT_EQ(at_wait(5, 20, 25, 1), "8");
  EXPECT_EQ(at_wait(6, 20, 25, 1), "1");
  EXPECT_EQ(at_wait(7, 20, 25, 1), "2");
  // The digit has the plain attribute while the first choice is current, the other one after End,
  // and the plain one again after Home.
  EXPECT_EQ(tab_digit_attribute[2], COLOUR[1]);
  EXPECT_EQ(tab_digit_attribute[3], COLOUR[2]) << "the current choice";
  EXPECT_EQ(tab_digit_attribute[8], COLOUR[1]) << "left again";
  EXPECT_EQ(after.tab_setting, 2);
  EXPECT_EQ(after.box_style, 0) << "from set 6 back to set 0";
  EXPECT_EQ(after.box_attr, 0) << "modulo 16";
  EXPECT_EQ(after.display_attr, 8);
  EXPECT_EQ(at_wait(9, 14, 25, 8), "\xDA" + std::string(6, '\xC4') + "\xBF") << "the sample frame in set 0";
  EXPECT_EQ(at_wait(2, 14, 25, 8), std::string(8, ' ')) << "set 6 is blanks";
  EXPECT_EQ(at_wait(2, 19, 25, 1), "*");
  EXPECT_EQ(at_wait(2, 16, 6, 17), "Attribute of box ");
  EXPECT_EQ(stored_header(1), coded(header)) << "not saved";
}

// Were "t" taken as a trigger letter, the blank after it could change another setting than the
// frame attribute.
TEST_F(HelpWindowTest, TheSetupListWrapsAndIgnoresItsTriggerLetters) {
  HELP_HEADER header = DEFAULT_HEADER;
  header.tab_setting = 3;
  const HELP_HEADER after = request(header, {kF2, "c", kUp, " ", kDown, kEnter, "t", " ", kEsc, kEsc, kEsc});
  // Up wraps to the tab setting (3 -> 4); Down and Enter wrap to the style
  // and go on to the frame attribute (1 -> 2); "t" does nothing.
  EXPECT_EQ(after.tab_setting, 4);
  EXPECT_EQ(after.box_attr, 2);
  // Enter moved on from the style without changing it; only a blank changes a setting.
  EXPECT_EQ(after.box_style, 0);
}

// A style outside the sets has no next one to go to, so the first blank brings it to set 0 and the
// sample frame appears.
TEST_F(HelpWindowTest, AHeaderWithoutBoxSetShowsNoSampleFrameUntilAStyleIsChosen) {
  HELP_HEADER header = DEFAULT_HEADER;
  header.box_style = 12;
  const HELP_HEADER after = request(header, {kF2, "c", " ", kEsc, kEsc, kEsc});
  EXPECT_EQ(at_wait(2, 14, 25, 8), std::string(8, ' '));
  EXPECT_EQ(at_wait(3, 14, 25, 8), "\xDA" + std::string(6, '\xC4') + "\xBF");
  EXPECT_EQ(after.box_style, 0);
  // Wait 5 is the viewer again, drawn in the style just chosen.
  EXPECT_EQ(at_wait(5, 11, 0, 2), "\xDA\xC4") << "the help window gets its frame back after F2";
}

// One Left makes the width 79 and one blank raises the tab setting from 4 to 5; both changes are
// made before "s" and go into the file together. One Esc after "s" is enough to end the request.
TEST_F(HelpWindowTest, SaveSetupStoresTheArrangementInTheHelpFile) {
  HELP_HEADER header = DEFAULT_HEADER;
  const HELP_HEADER after = request(header, {kF2, "r", kLeft, kEnter, "c", kEnd, " ", kEsc, "s", kEsc});
  EXPECT_EQ(after.width, 79);
  EXPECT_EQ(after.tab_setting, 5);
  EXPECT_EQ(stored_header(1), coded(after));
  // Saving rewrites the header alone, so the text behind it must come back byte for byte.
  EXPECT_EQ(stored_text(1), numbered_lines(3));
  EXPECT_EQ(file("pantrix.ndx").substr(0, 6), std::string(6, '\0')) << "nothing to compact";
}

}  // namespace
}  // namespace help::testing
