// A fresh screen library on a headless display, with helpers that write and
// read text the way the drawing primitives and the tests see it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/headless_display.h"

namespace screen::testing {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { start(platform::HeadlessSetup{}); }
  void TearDown() override;

  // Starts afresh on a headless display set up as `setup`.
  void start(const platform::HeadlessSetup& setup);

  // Writes `text` into the current window from (row, col) rightwards.
  static void put(int row, int col, int attr, const std::string& text);

  // Fills every cell of the current window with a character that depends on
  // its place, so that each covered cell differs from a blank.
  static void fill_with_pattern(int attr);

  // The characters of a screen row, from column `from`, `count` of them.
  std::string screen_text(int row, int from = 0, int count = 80) const;

  // The whole video memory, to compare before and after.
  static platform::CellMemory cells();

  platform::HeadlessDisplay* display = nullptr;
};

}  // namespace screen::testing
