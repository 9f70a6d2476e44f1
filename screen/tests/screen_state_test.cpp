/*
 * Checks the state GET_TERM sets up for an adapter, then the cells SUBPOKE writes and the shapes
 * CURSOR and RESETSCR give the cursor. Each test begins on a fresh headless display, and those
 * that need the palettes call GET_TERM before anything else. Results are read from the library's
 * globals, from the display and from platform::video_state().
 */
#include "screen/core/screen_state.h"

#include <gtest/gtest.h>

#include "platform/video/video.h"
#include "screen/core/window_stack.h"
#include "screen/testing/screen_fixture.h"

namespace screen::testing {
namespace {

// `mode` and `ega` describe the adapter; the fields after them are what GET_TERM and CURSOR(1)
// must make of it.
struct AdapterCase {
  const char* name;
  int mode;
  bool ega;
  std::uint8_t scrn;
  std::uint8_t snowwait;
  std::uint8_t monitor;
  bool colour_palette;          // COLOUR holds the colour table
  std::uint16_t edit_shape;
  friend void PrintTo(const AdapterCase& c, std::ostream* os) { *os << c.name; }
};

class GetTermTest : public ScreenTest, public ::testing::WithParamInterface<AdapterCase> {};

TEST_P(GetTermTest, SetsStateForTheAdapter) {
  const AdapterCase& a = GetParam();
  // Replaces the default display that SetUp started with the adapter of this case.
  start(platform::HeadlessSetup{a.mode, a.ega, 0, 0x0B0C});
  EXPECT_EQ(GET_TERM(), 1);
  EXPECT_EQ(SCRN, a.scrn);
  EXPECT_EQ(SNOWWAIT, a.snowwait);
  EXPECT_EQ(MONITOR, a.monitor);
  EXPECT_EQ(COLOUR, a.colour_palette ? kColourPalette : kMonochromePalette);
  // The two palettes are a pair: MONO holds the one that COLOUR doesn't.
  EXPECT_EQ(MONO, a.colour_palette ? kMonochromePalette : kColourPalette);
  EXPECT_EQ(_CURSORG, 0x0B0C);  // the shape the BIOS reported
  EXPECT_EQ(platform::video_state().cursor_shape, 0x2000) << "the cursor is hidden while windows show";
  CURSOR(1);
  EXPECT_EQ(platform::video_state().cursor_shape, a.edit_shape);
  EXPECT_EQ(BLKBUF[0], 0x20);
  // Characters and attributes alternate, so byte 159 = 79 * 2 + 1 is the attribute of the 80th
  // blank.
  EXPECT_EQ(BLKBUF[159], 1);
}

// Cga and Vga share mode 3, and only the EGA flag turns SNOWWAIT off. BlackAndWhite has the colour
// segment 0xB8 but the monochrome palette.
INSTANTIATE_TEST_SUITE_P(
    Adapters, GetTermTest,
    ::testing::Values(AdapterCase{"Mono", 7, false, 0xB0, 0, 0, false, 0x0B0C},
                      AdapterCase{"Cga", 3, false, 0xB8, 1, 1, true, 0x010D},
                      AdapterCase{"Vga", 3, true, 0xB8, 0, 1, true, 0x010D},
                      AdapterCase{"BlackAndWhite", 2, true, 0xB8, 0, 0, false, 0x010D}),
    [](const ::testing::TestParamInfo<AdapterCase>& info) { return std::string(info.param.name); });

using SubpokeTest = ScreenTest;

TEST_F(SubpokeTest, BoxFlagPicksFromTheBoxTableInThePaletteAttribute) {
  GET_TERM();
  SUBPOKE(3, 4, 21, 40);  // box flag + index 5; box index 40 is set 3, position 7
  EXPECT_EQ(display->character_at(3, 4), 0xCD);
  EXPECT_EQ(display->attribute_at(3, 4), COLOUR[5]);
  EXPECT_EQ(display->cell_writes(), 1u);
}

TEST_F(SubpokeTest, PlainCharacterAndHighBitsOfTheIndexIgnored) {
  GET_TERM();
  // 0xE2 is 1110 0010: the low five bits leave index 2 with the box flag, 16, clear, so 'Q' is
  // written as it is.
  SUBPOKE(0, 79, 0xE2, 'Q');  // bits 5-7 ignored: index 2
  EXPECT_EQ(display->character_at(0, 79), 'Q');
  EXPECT_EQ(display->attribute_at(0, 79), COLOUR[2]);
}

TEST_F(SubpokeTest, BoxIndexOutsideTheTableShowsABlank) {
  GET_TERM();
  // 0 and 78 lie just outside the two ends of the box table.
  SUBPOKE(1, 1, 16 + 1, 0);
  SUBPOKE(1, 2, 16 + 1, 78);
  EXPECT_EQ(display->character_at(1, 1), 0x20);
  EXPECT_EQ(display->character_at(1, 2), 0x20);
}

using CursorTest = ScreenTest;

TEST_F(CursorTest, SameStateTwiceMakesOneBiosCall) {
  GET_TERM();
  // Taken after GET_TERM, which changes the shape itself when it hides the cursor.
  const auto calls = platform::video_state().shape_changes;
  // CURSOR returns the state it replaces, so each call here reports the argument of the one
  // before.
  EXPECT_EQ(CURSOR(1), 0);
  EXPECT_EQ(CURSOR(1), 1);
  EXPECT_EQ(platform::video_state().shape_changes, calls + 1);
  EXPECT_EQ(CURSOR(-1), 1);
  EXPECT_EQ(platform::video_state().cursor_shape, _CURSORG);
  // A state other than the known ones hides the cursor.
  EXPECT_EQ(CURSOR(7), -1);
  EXPECT_EQ(platform::video_state().cursor_shape, 0x2000);
}

TEST_F(CursorTest, ResetscrClearsAndHomesTheStartCursor) {
  CREATE_W(1, 1, 24, 80);
  fill_with_pattern(2);
  FLUSHSCR();
  CURSOR(1);
  RESETSCR();
  const platform::VideoState& video = platform::video_state();
  EXPECT_EQ(video.cursor_row, 1);
  EXPECT_EQ(video.cursor_column, 1);
  EXPECT_EQ(video.cursor_shape, _CURSORG);
  // Remembers the state set by CURSOR(1) above, although the cursor now has its start shape;
  // REDRAWS goes back to it.
  EXPECT_EQ(RESETCURS, 1);
  EXPECT_EQ(ON_CREATE, 1);
  // ASSERT stops at the first wrong cell instead of reporting each one.
  for (const platform::Cell& cell : video.cells) ASSERT_EQ(cell, (platform::Cell{0x20, 0x07}));
}

TEST_F(CursorTest, SwapAttrExchangesThePalettes) {
  GET_TERM();
  // GET_TERM put the colour palette into COLOUR on this default display, so one swap must leave it
  // in MONO.
  SWAP_ATTR();
  EXPECT_EQ(COLOUR, kMonochromePalette);
  EXPECT_EQ(MONO, kColourPalette);
}

}  // namespace
}  // namespace screen::testing
