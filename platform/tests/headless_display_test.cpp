/*
 * Drives the free screen functions against an in-memory display and reads the result back through
 * those functions or through the display object. use_headless installs that display for the whole
 * process and blanks it, so each test calls it before its checks.
 */
#include "platform/video/headless_display.h"

#include <gtest/gtest.h>

#include "platform/video/video.h"

namespace platform {
namespace {

TEST(HeadlessDisplayTest, KeepsCellsAndCountsWrites) {
  HeadlessDisplay& display = use_headless();
  write_cell(2, 3, Cell{'x', 0x1F});
  // The screen has rows 0 to 24 and columns 0 to 79, so row 25 and column 80 are the first ones
  // outside, and neither adds to the write count.
  write_cell(25, 0, Cell{'y', 0x1F});  // off the screen: ignored
  write_cell(0, 80, Cell{'y', 0x1F});
  EXPECT_EQ(display.cell_writes(), 1u);
  EXPECT_EQ(display.character_at(2, 3), 'x');
  EXPECT_EQ(display.attribute_at(2, 3), 0x1F);
  EXPECT_EQ(display.row_text(2).substr(0, 5), "   x ");
  display.reset_counts();
  EXPECT_EQ(display.cell_writes(), 0u);
}

TEST(HeadlessDisplayTest, ChoosingItStartsFromBlankMemory) {
  write_cell(1, 1, Cell{'x', 0x1F});
  HeadlessDisplay& display = use_headless();
  EXPECT_EQ(display.character_at(1, 1), ' ');
  EXPECT_EQ(display.attribute_at(1, 1), 0x07);
}

TEST(HeadlessDisplayTest, AnswersTheBiosAsSetUp) {
  use_headless(HeadlessSetup{7, false, 1, 0x0B0C});
  EXPECT_EQ(bios_get_mode().mode, 7);
  EXPECT_EQ(bios_get_mode().page, 1);
  EXPECT_EQ(bios_ega_information(0), 0);
  EXPECT_EQ(bios_read_cursor(1).shape, 0x0B0C);
  use_headless();
  EXPECT_NE(bios_ega_information(0), 0);
}

TEST(HeadlessDisplayTest, ClearingARectangleIsCutToTheScreen) {
  use_headless();
  write_cell(24, 79, Cell{'x', 0x1F});
  // Rows 20 to 30 and columns 70 to 90 are cut to end at row 24 and column 79; row 19 keeps its
  // blank attribute 0x07.
  bios_clear_rectangle(20, 70, 30, 90, 0x4F);
  EXPECT_EQ(read_cell(24, 79), (Cell{0x20, 0x4F}));
  EXPECT_EQ(read_cell(19, 79), (Cell{0x20, 0x07}));
}


}  // namespace
}  // namespace platform
