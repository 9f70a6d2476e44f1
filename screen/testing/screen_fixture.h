// A fresh screen library on a headless display, with helpers that write and
// read text the way the drawing primitives and the tests see it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/video/headless_display.h"
#include "platform/keys/scripted_key_source.h"
#include "screen/core/screen_core_reset.h"

namespace screen::testing {

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { start(platform::HeadlessSetup{}); }
  void TearDown() override;

  // Starts afresh on a headless display set up as `setup`.
  void start(const platform::HeadlessSetup& setup);

  // The reset of the highest library the fixture uses (run at start and at
  // the end of each test); a fixture over a higher library overrides it.
  virtual FreshScreen reset_layers(const platform::HeadlessSetup& setup) { return reset_screen_core(setup); }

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
  platform::ScriptedKeySource* keys = nullptr;
};

}  // namespace screen::testing
