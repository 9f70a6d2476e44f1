/*
 * Takes windows through creation, output, moving, copying, raising and deletion, and compares the
 * headless display's cells with pictures taken earlier. Output to a new window is held back until
 * FLUSHSCR; once the window is shown, its lines go out one at a time, so the tests count cell
 * writes to see when and how much was drawn. CREATE_W and put count rows and columns from 1,
 * screen_text and the display from 0. Errors that end the program run as death tests, in a process
 * of their own.
 */
#include "screen/core/window_stack.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include "platform/video/video.h"
#include "screen/core/drawing.h"
#include "screen/core/screen_state.h"
#include "screen/testing/screen_fixture.h"

namespace screen::testing {
namespace {

// The number of cells that differ between two pictures.
int differing(const platform::CellMemory& a, const platform::CellMemory& b) {
  int count = 0;
  // `b` must have at least as many cells as `a`, whose size is the bound. A cell counts once,
  // however much of it differs.
  for (std::size_t i = 0; i < a.size(); ++i) count += a[i] == b[i] ? 0 : 1;
  return count;
}

// Draws a key legend the way the legend line does: status line, then text.
void legend(const std::string& text) {
  // Comes first, because row 0 of a window stores nothing until the window has a status line. The
  // result tells whether the window is already shown, so that the legend has to be flushed here.
  const bool flush = give_status_line();
  // Blanks all 80 columns, so that a shorter legend leaves nothing of a longer one. The text
  // starts in column 2, which tests read as screen column 1.
  for (int col = 1; col <= 80; ++col) POKE_W(0, static_cast<std::int16_t>(col), 5, ' ');
  for (std::size_t i = 0; i < text.size(); ++i) {
    POKE_W(0, static_cast<std::int16_t>(2 + i), 2, static_cast<std::uint8_t>(text[i]));
  }
  // For a window that is still held back, the legend waits for the caller's FLUSHSCR.
  if (flush) FLUSHSCR();
}

class WindowStackTest : public ScreenTest {
 protected:
  // A full-screen window of text, on the screen.
  void background() {
    // 24 rows reach down to screen row 23, the one that legends use, so the text lies under them
    // too.
    CREATE_W(1, 1, 24, 80);
    fill_with_pattern(1);
    FLUSHSCR();
    // Counts start after the background is drawn, so a test sees only its own writes.
    display->reset_counts();
  }
};

TEST_F(WindowStackTest, CreatingAndDeletingOverTextRestoresExactlyTheCoveredCells) {
  background();
  const platform::CellMemory text = cells();

  CREATE_W(5, 10, 6, 20);
  FLUSHSCR();  // a blank window: every covered cell differs from the text
  EXPECT_EQ(display->cell_writes(), 6u * 20u);
  EXPECT_EQ(differing(cells(), text), 6 * 20);
  // Window position (5, 10) is screen row 4, column 9.
  EXPECT_EQ(screen_text(4, 9, 20), std::string(20, ' '));
  EXPECT_EQ(display->character_at(4, 8), text[4 * 80 + 8].character) << "the cell left of the window keeps its text";

  display->reset_counts();
  DELETE_W();
  FLUSHSCR();
  EXPECT_EQ(display->cell_writes(), 6u * 20u);
  EXPECT_EQ(differing(cells(), text), 0);
}

TEST_F(WindowStackTest, OutputIntoANewWindowIsHeldBackUntilTheFlush) {
  background();
  CREATE_W(3, 3, 4, 30);
  put(1, 1, 2, "held back");
  put(2, 1, 2, "until the flush");
  SYSATROW = 3;  // the cursor on window cell (2, 5), as MOVETO_W holds it back
  SYSATCOL = 6;
  EXPECT_EQ(display->cell_writes(), 0u);
  EXPECT_EQ(display->presents(), 0);
  FLUSHSCR();
  // The whole window goes out, 120 cells, and not just the 24 characters written into it.
  EXPECT_EQ(display->cell_writes(), 4u * 30u);
  EXPECT_EQ(screen_text(2, 2, 9), "held back");
  EXPECT_EQ(screen_text(3, 2, 15), "until the flush");
  EXPECT_EQ(display->presents(), 0) << "the terminal gets it with the next key read, with all the step drew";
  EXPECT_EQ(platform::video_state().cursor_row, 3);  // moved only after the window showed
  EXPECT_EQ(platform::video_state().cursor_column, 6);
}

TEST_F(WindowStackTest, OnceShownOutputReachesTheScreenLineByLine) {
  background();
  put(2, 1, 2, "abc");
  EXPECT_EQ(display->cell_writes(), 0u) << "the open line is still being written";
  put(3, 1, 2, "de");
  // Only the 3 cells of "abc" are out; "de" is now the open line.
  EXPECT_EQ(display->cell_writes(), 3u) << "moving to another row shows the previous one";
  EXPECT_EQ(screen_text(1, 0, 3), "abc");
  EXPECT_EQ(display->presents(), 0) << "the terminal gets the lines with the next key read";
  // Shows the open line without a write to another row: 3 + 2 = 5 cells.
  FLUSHLN();
  EXPECT_EQ(display->cell_writes(), 5u);
  EXPECT_EQ(screen_text(2, 0, 2), "de");
  // Writing what is there already sends nothing.
  put(2, 1, 2, "abc");
  FLUSHLN();
  EXPECT_EQ(display->cell_writes(), 5u);
}

TEST_F(WindowStackTest, ADeletionIsShownBeforeTheNextWrite) {
  background();
  CREATE_W(5, 5, 3, 10);
  FLUSHSCR();
  DELETE_W();
  // Reset after DELETE_W, so the 30 writes below are the 3 x 10 uncovered cells, sent by the next
  // put.
  display->reset_counts();
  put(1, 1, 1, "x");
  // The "x" isn't counted yet, as its line stays open until FLUSHLN.
  EXPECT_EQ(display->cell_writes(), 30u);
  FLUSHLN();
  EXPECT_EQ(screen_text(0, 0, 1), "x");
}

TEST_F(WindowStackTest, MovedWindowLeavesItsPositionInItsName) {
  background();
  // All zero means no stored position, so the first NCREATE_W uses the place in its arguments.
  WINPOS position{};
  NCREATE_W(5, 10, 4, 20, &position);
  FLUSHSCR();
  MV_W(2, 3);
  FLUSHSCR();
  EXPECT_EQ(screen_text(6, 12, 20), std::string(20, ' '));
  DELETE_W();
  FLUSHSCR();
  // Column 10 is 9 counted from 0; moved by 3 it is 12, stored as 13 so that 0 can stand for no
  // position.
  EXPECT_EQ(position.left_plus_one, 9 + 4);
  EXPECT_EQ(position.top, 4 + 2);

  // The arguments are the same as before, but the position stored in the name wins: left 13 - 1 =
  // 12, top 6.
  NCREATE_W(5, 10, 4, 20, &position);
  EXPECT_EQ(WINPTR->left, 12);
  EXPECT_EQ(WINPTR->top, 6);
  FLUSHSCR();
  EXPECT_EQ(screen_text(6, 12, 20), std::string(20, ' '));
}

struct OffScreenMove {
  const char* name;
  // Distances to move by, not positions; negative ones go up or left.
  int rows, cols;
  friend void PrintTo(const OffScreenMove& m, std::ostream* os) { *os << m.name; }
};

class OffScreenTest : public WindowStackTest, public ::testing::WithParamInterface<OffScreenMove> {};

TEST_P(OffScreenTest, WindowMovedOffTheScreenForgetsItsPosition) {
  background();
  const platform::CellMemory text = cells();
  WINPOS position{};
  NCREATE_W(5, 10, 4, 20, &position);
  FLUSHSCR();
  MV_W(static_cast<std::int16_t>(GetParam().rows), static_cast<std::int16_t>(GetParam().cols));
  FLUSHSCR();
  DELETE_W();
  FLUSHSCR();
  // Back to zero, so the next window of this name would open at the place in its arguments and not
  // out of sight.
  EXPECT_EQ(position.left_plus_one, 0);
  EXPECT_EQ(position.top, 0);
  EXPECT_EQ(differing(cells(), text), 0);
}

// The window starts at row 4, column 9, counted from 0, and is 4 x 20. The moves put its top at
// 24, its rows at -4 to -1, its left edge at 81, and its columns at -21 to -2, each wholly off the
// screen.
INSTANTIATE_TEST_SUITE_P(Moves, OffScreenTest,
                         ::testing::Values(OffScreenMove{"TopAtRow24", 20, 0}, OffScreenMove{"BelowTheTop", -8, 0},
                                           OffScreenMove{"RightOfColumn80", 0, 72},
                                           OffScreenMove{"LeftOfColumn0", 0, -30}),
                         [](const auto& info) { return std::string(info.param.name); });

// A window that crosses the right edge shows its columns up to 80 and
// nothing beyond: the cells of the rows it covers left of it keep the text
// under it, and deleting it restores every cell.
TEST_F(WindowStackTest, AWindowCrossingTheRightEdgeShowsItsColumnsUpTo80) {
  background();
  const platform::CellMemory text = cells();
  CREATE_W(5, 71, 3, 20);  // screen columns 70-89
  // The W's fall on columns 70-79 and the X's beyond. Without clipping, the X's would run on into
  // columns 0-9 of the next row, where the loop below looks.
  for (std::int16_t row = 1; row <= 3; ++row) DISP_W(row, 1, 2, "WWWWWWWWWWXXXXXXXXXX");
  FLUSHSCR();
  for (int row = 4; row <= 6; ++row) {
    EXPECT_EQ(screen_text(row, 70, 10), "WWWWWWWWWW") << "row " << row;
    for (int col = 0; col < 70; ++col) {
      EXPECT_EQ(cells()[std::size_t(row * 80 + col)], text[std::size_t(row * 80 + col)]) << row << "," << col;
    }
  }
  // Counts the whole screen, so it also covers row 7, where the last line's X's would land and
  // which the loop doesn't reach.
  EXPECT_EQ(differing(cells(), text), 3 * 10);
  DISP_W(2, 1, 2, "wwwwwwwwwwxxxxxxxxxx");  // shown line by line once the window is on the screen
  MOVETO_W(1, 1);
  EXPECT_EQ(screen_text(5, 70, 10), "wwwwwwwwww");
  EXPECT_EQ(differing(cells(), text), 3 * 10);
  DELETE_W();
  FLUSHSCR();
  EXPECT_EQ(differing(cells(), text), 0);
}

TEST_F(WindowStackTest, Row23ShowsTheStatusLineOfTheHigherWindow) {
  // 23 rows leave screen row 23 free for the legend alone.
  CREATE_W(1, 1, 23, 80);
  legend("lower");
  CREATE_W(5, 5, 5, 20);
  legend("upper");
  FLUSHSCR();
  EXPECT_EQ(screen_text(23, 1, 5), "upper");
  // The lower legend is not written again; it was kept with its window and shows once the upper
  // one has gone.
  DELETE_W();
  FLUSHSCR();
  EXPECT_EQ(screen_text(23, 1, 5), "lower");
}

// A legend given to a copied, moved or raised window reaches row 23 with the
// flush that shows the window, and goes with it.
struct LegendAfterCopy {
  const char* name;
  // Receives the name of the window with the legend, which only the TopW case uses. The lambdas
  // capture nothing, so they convert to this plain pointer.
  void (*copy)(WINPOS* keyed);
  friend void PrintTo(const LegendAfterCopy& c, std::ostream* os) { *os << c.name; }
};

class LegendAfterCopyTest : public WindowStackTest, public ::testing::WithParamInterface<LegendAfterCopy> {};

TEST_P(LegendAfterCopyTest, ReachesRow23) {
  background();
  // Taken before any legend exists: this is the background's own text, which must come back at the
  // end.
  const std::string uncovered = screen_text(23, 1, 8);
  WINPOS keyed{};
  NCREATE_W(3, 3, 10, 40, &keyed);
  legend("old keys");
  FLUSHSCR();
  ASSERT_EQ(screen_text(23, 1, 8), "old keys");

  // Works on a window already shown with its old legend, so the new one has to replace it on the
  // resulting window.
  GetParam().copy(&keyed);
  legend("new keys");
  FLUSHSCR();
  EXPECT_EQ(screen_text(23, 1, 8), "new keys");
  // One deletion must be enough in each case: no copy with the old legend may stay behind.
  DELETE_W();
  FLUSHSCR();
  EXPECT_EQ(screen_text(23, 1, 8), uncovered);
}

INSTANTIATE_TEST_SUITE_P(Copies, LegendAfterCopyTest,
                         ::testing::Values(LegendAfterCopy{"DupW", [](WINPOS*) { DUP_W(); }},
                                           LegendAfterCopy{"MvW", [](WINPOS*) { MV_W(1, 1); }},
                                           LegendAfterCopy{"TopW",
                                                           [](WINPOS* keyed) {
                                                             // Puts another window on top first, since TOP_W does
                                                             // nothing for a window that is already current.
                                                             CREATE_W(15, 50, 3, 10);
                                                             FLUSHSCR();
                                                             TOP_W(keyed);
                                                           }}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowStackTest, Row23ShowsTheLegendOfARaisedWindow) {
  WINPOS lower{}, upper{};
  NCREATE_W(1, 1, 20, 80, &lower);
  legend("lower keys");
  NCREATE_W(5, 5, 5, 20, &upper);
  legend("upper keys");
  FLUSHSCR();
  ASSERT_EQ(screen_text(23, 1, 10), "upper keys");

  // No legend is written after a raise: row 23 must follow from the order of the windows alone.
  EXPECT_EQ(TOP_W(&lower), 1);
  FLUSHSCR();
  EXPECT_EQ(screen_text(23, 1, 10), "lower keys");
  EXPECT_EQ(TOP_W(&upper), 1);
  FLUSHSCR();
  EXPECT_EQ(screen_text(23, 1, 10), "upper keys");
}

TEST_F(WindowStackTest, AStatusLineForAShownWindowIsFlushedAtOnce) {
  CREATE_W(1, 1, 23, 80);
  FLUSHSCR();
  display->reset_counts();
  legend("keys");
  // The test doesn't flush; legend() did, because give_status_line() asked for it on a shown
  // window.
  EXPECT_EQ(screen_text(23, 1, 4), "keys");
  EXPECT_EQ(display->attribute_at(23, 0), COLOUR[5]);
  EXPECT_EQ(ON_STATUS, 0);
}

TEST_F(WindowStackTest, RedrawsRestoresEveryCellAfterTheScreenWasCleared) {
  background();
  CREATE_W(5, 5, 5, 20);
  put(1, 1, 3, "on top");
  legend("legend");
  FLUSHSCR();
  // Must come before RESETSCR, which stores this state for REDRAWS to restore.
  CURSOR(1);
  RESETSCR();  // what DOS would see; RESETCURS remembers the edit cursor
  FLUSHSCR();
  // The reference picture is itself drawn by REDRAWS, so the test compares two full redraws.
  const platform::CellMemory before_clear = [&] {
    REDRAWS();
    return cells();
  }();
  // Clears the video memory without telling the window stack, so a redraw that sent only known
  // changes would leave gaps.
  platform::bios_clear_rectangle(0, 0, 24, 79, 0x07);
  display->reset_counts();
  REDRAWS();
  EXPECT_EQ(differing(cells(), before_clear), 0);
  // All 24 rows of the background window are sent, 1,920 cells, even where the cleared screen
  // already shows the right blank.
  EXPECT_EQ(display->cell_writes(), 24u * 80u) << "blank cells are written too";
  EXPECT_EQ(display->forgets(), 1);
  EXPECT_EQ(platform::video_state().cursor_shape, 0x010D) << "the cursor state RESETSCR saw";
  EXPECT_EQ(screen_text(4, 4, 6), "on top");
}

TEST_F(WindowStackTest, DupWShowsOnlyTheCellsThatDifferFromTheOldPage) {
  CREATE_W(1, 1, 23, 80);
  for (int r = 1; r <= 23; ++r) put(r, 1, 1, "page one line " + std::to_string(r));
  legend("^PgDn^ Next");
  FLUSHSCR();
  display->reset_counts();

  DUP_W();
  for (int r = 1; r <= 23; ++r) put(r, 1, 1, "page two line " + std::to_string(r));
  EXPECT_EQ(display->cell_writes(), 0u) << "the new page is held back";
  FLUSHSCR();
  // The three letters differ at each place, o/t, n/w and e/o, and the rest of each line is equal,
  // so 69 cells go out.
  EXPECT_EQ(display->cell_writes(), 23u * 3u);  // "one" becomes "two" on every line
  EXPECT_EQ(screen_text(22, 0, 17), "page two line 23 ");
  // The copy was given no legend of its own; DUP_W took it over from the old page.
  EXPECT_EQ(screen_text(23, 1, 10), "^PgDn^ Nex");
}

TEST_F(WindowStackTest, DeletingTheOnlyWindowClearsTheScreen) {
  background();
  // No flush follows: deleting the last window resets the screen at once.
  DELETE_W();
  EXPECT_EQ(WINBASE, nullptr);
  EXPECT_EQ(WINPTR, nullptr);
  const platform::VideoState& video = platform::video_state();
  EXPECT_EQ(video.cursor_row, 1);
  EXPECT_EQ(video.cursor_column, 1);
  EXPECT_EQ(video.cursor_shape, _CURSORG);
  for (const platform::Cell& cell : video.cells) ASSERT_EQ(cell, (platform::Cell{0x20, 0x07}));
}

TEST_F(WindowStackTest, DeletingWindowsInARowEndsWithTheScreenReset) {
  background();
  CREATE_W(5, 5, 5, 20);
  FLUSHSCR();
  DELETE_W();
  // Comes while the first deletion is still unflushed.
  DELETE_W();  // the only window that stays: the going one is freed first
  EXPECT_EQ(WINBASE, nullptr);
  EXPECT_EQ(platform::video_state().cursor_row, 1);
}

TEST_F(WindowStackTest, TopWRaisesTheNamedWindow) {
  background();
  WINPOS lower{}, upper{};
  NCREATE_W(5, 5, 5, 20, &lower);
  put(1, 1, 1, "lower");
  NCREATE_W(6, 6, 5, 20, &upper);
  put(1, 1, 1, "upper");
  FLUSHSCR();
  EXPECT_EQ(screen_text(5, 5, 5), "upper");

  WINPOS unknown{};
  // Windows are found by the address of their WINPOS. An unknown one gives 0 and changes nothing.
  EXPECT_EQ(TOP_W(&unknown), 0);
  EXPECT_EQ(WINPTR->name, &upper) << "the current window stays";
  EXPECT_EQ(TOP_W(&lower), 1);
  EXPECT_EQ(WINPTR->name, &lower);
  FLUSHSCR();
  EXPECT_EQ(screen_text(4, 4, 5), "lower");
  // Screen row 5 is the second line of the raised window, which is blank, where upper's text
  // stood.
  EXPECT_EQ(screen_text(5, 5, 5), "     ") << "lower now covers upper's first line";
  EXPECT_EQ(TOP_W(&lower), 1);
  EXPECT_EQ(ON_CREATE, 0) << "already current: nothing done";
}

TEST_F(WindowStackTest, TopWShowsARaisedWindowThatWasNotShownYet) {
  background();
  WINPOS lower{};
  NCREATE_W(5, 5, 5, 20, &lower);
  put(1, 1, 1, "lower");
  CREATE_W(5, 5, 5, 20);
  put(1, 1, 1, "upper");
  // Both windows are still held back here, so the flush has to show them in their new order,
  // though neither was ever on the screen.
  EXPECT_EQ(TOP_W(&lower), 1);
  FLUSHSCR();
  EXPECT_EQ(screen_text(4, 4, 5), "lower");
}

TEST_F(WindowStackTest, SelWMakesTheLowestNamedWindowCurrentInPlace) {
  background();
  WINPOS name{};
  NCREATE_W(5, 5, 5, 20, &name);
  // A second window under the same name, so that SEL_W has two to choose from.
  NCREATE_W(6, 6, 5, 20, &name);
  CREATE_W(7, 7, 3, 3);
  FLUSHSCR();
  WINREC* top = WINPTR;
  EXPECT_EQ(SEL_W(&name), 1);
  // The stack runs from WINBASE up through `next`, so this is the first of the two windows that
  // share the name.
  EXPECT_EQ(WINPTR, WINBASE->next);
  // Unlike TOP_W, SEL_W leaves the top window last in the chain.
  EXPECT_EQ(top->next, nullptr) << "the order is kept";
  WINPOS other{};
  EXPECT_EQ(SEL_W(&other), 0);
  EXPECT_EQ(WINPTR, WINBASE->next);
}

TEST_F(WindowStackTest, DeleteAfterAnUnflushedMoveMakesALiveWindowCurrent) {
  background();
  const platform::CellMemory text = cells();
  CREATE_W(5, 5, 5, 20);
  FLUSHSCR();
  MV_W(1, 1);
  // The screen still shows the window at its old place when it is deleted, so the flush must
  // restore those cells.
  DELETE_W();
  EXPECT_EQ(WINPTR, WINBASE);
  FLUSHSCR();
  EXPECT_EQ(differing(cells(), text), 0);
}

TEST_F(WindowStackTest, WritesOutsideTheWindowAreNotStored) {
  background();
  CREATE_W(5, 5, 2, 3);
  put(0, 1, 1, "no status line");
  put(3, 1, 1, "below");
  put(1, 4, 1, "right");
  // Column 0 lies just left of the window, as the three writes above lie above it, below it and
  // right of it.
  POKE_W(1, 0, 1, 'x');
  FLUSHSCR();
  // In a store kept row by row, column 4 of this 3-column window would be the first cell of the
  // next line, so both lines must stay blank.
  EXPECT_EQ(screen_text(4, 4, 3), "   ");
  EXPECT_EQ(screen_text(5, 4, 3), "   ");
}

TEST_F(WindowStackTest, CheckerFindsACurrentWindowOutsideTheStack) {
  background();
  // A copy with the same contents and links, but another address: the checker must go by the
  // record itself.
  WINREC stray = *WINPTR;
  WINREC* real = WINPTR;
  WINPTR = &stray;
  EXPECT_THAT(check_window_stack(), ::testing::Contains(::testing::HasSubstr("WINPTR is not in the stack")));
  // Put back before `stray` goes out of scope, or WINPTR would be left pointing to a dead record.
  WINPTR = real;
}

TEST(WindowStackDeathTest, DeletingFromAnEmptyStackEndsTheProgram) {
  // This test has no fixture, so it empties the stack itself. EXPECT_EXIT runs the deletion in a
  // child process, and the end of the program doesn't reach the other tests.
  reset_screen_core();
  EXPECT_EXIT(DELETE_W(), ::testing::ExitedWithCode(1), "^Window Stack Underflow\n$");
}

// Window sizes beyond the 25 x 80 screen: the largest is 65,536 bytes, whose
// size a 16-bit count takes for 0.
struct OversizeWindow {
  const char* name;
  int rows, cols;
  friend void PrintTo(const OversizeWindow& w, std::ostream* os) { *os << w.rows << " x " << w.cols; }
};

class OversizeWindowDeathTest : public ::testing::TestWithParam<OversizeWindow> {};

TEST_P(OversizeWindowDeathTest, IsRefusedAsOutOfMemory) {
  discard_window_stack();
  platform::use_headless();
  // Should the window be created after all, the child prints "created" and leaves with 0, which
  // fails on both code and message. The 99 keeps a failed redirection of stdin apart from the
  // expected 1.
  EXPECT_EXIT(
      {
        // The wait for a key after the message ends at once.
        if (std::freopen("/dev/null", "r", stdin) == nullptr) std::_Exit(99);
        CREATE_W(1, 1, 24, 80);
        CREATE_W(1, 1, static_cast<std::int16_t>(GetParam().rows), static_cast<std::int16_t>(GetParam().cols));
        DUP_W();
        std::fputs("created", stderr);
        std::exit(0);
      },
      ::testing::ExitedWithCode(1), "\nOut of memory$");
}

// A cell takes 2 bytes, so 256 x 128 gives 65,536, which is 0 in 16 bits. NegativeRows has the
// product 80, so looking at the product alone would let it pass.
INSTANTIATE_TEST_SUITE_P(Sizes, OversizeWindowDeathTest,
                         ::testing::Values(OversizeWindow{"SixtyFourKiB", 256, 128},
                                           OversizeWindow{"OneRowTooMany", 26, 80},
                                           OversizeWindow{"OneColumnTooMany", 25, 81},
                                           OversizeWindow{"NegativeRows", -1, -80}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowStackTest, AWindowAsLargeAsTheScreenIsCreatedAndCopied) {
  CREATE_W(1, 1, 25, 80);
  put(25, 80, 1, "z");
  FLUSHSCR();
  DUP_W();
  // The last of the 25 rows of 160 bytes ends with the character and attribute of cell (25, 80),
  // which puts its character at 4000 - 2 = 3998. It shows that DUP_W copied the window to its end.
  EXPECT_EQ(WINPTR->cells[25 * 160 - 2], 'z');
  FLUSHSCR();
}

// A display that tells on stderr when the terminal is handed back.
class TellingDisplay final : public platform::Display {
 public:
  platform::VideoMode mode() const override { return {}; }
  bool has_ega() const override { return true; }
  std::uint16_t start_cursor_shape() const override { return 0x0607; }
  // Writes to stderr, where the fatal message goes too, so that one text shows the order of both.
  void present(const platform::VideoState&) override { std::fputs("[present]", stderr); }
  void release(platform::Leave leave) override {
    std::fputs(leave == platform::Leave::below_picture ? "[released below]" : "[released]", stderr);
  }
  void reclaim() override {}
  void forget_screen() override {}
  void bell() override {}
};

// The pattern is anchored at both ends, so the last picture, the release and the message must come
// in this order with nothing between them. The brackets are escaped because a regular expression
// would read them as a character set.
TEST(WindowStackDeathTest, FatalExitHandsTheTerminalBackBeforeTheMessage) {
  reset_screen_core();
  EXPECT_EXIT(
      {
        platform::use_display(std::make_unique<TellingDisplay>());
        DELETE_W();
      },
      ::testing::ExitedWithCode(1), "^\\[present\\]\\[released below\\]Window Stack Underflow\n$");
}

}  // namespace
}  // namespace screen::testing
