/*
 * Puts every test on freshly reset layers, keeps pointers to the display and key source that come
 * with them, and checks the window stack at the end before resetting again. Writing goes through
 * POKE_W into 1-based cells of the current window, while reading back takes 0-based screen
 * positions. The pattern helper reads its size from WINPTR, so a window must exist first.
 */
#include "screen/testing/screen_fixture.h"

#include <gmock/gmock.h>

#include "screen/core/window_stack.h"

namespace screen::testing {

void ScreenTest::start(const platform::HeadlessSetup& setup) {
  const FreshScreen fresh = reset_layers(setup);
  display = &fresh.display;
  keys = &fresh.keys;
}

void ScreenTest::TearDown() {
  // The check has to precede the reset, which would replace the state the test left behind.
  EXPECT_THAT(check_window_stack(), ::testing::IsEmpty());
  reset_layers({});
}

void ScreenTest::put(int row, int col, int attr, const std::string& text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Going through uint8_t keeps a byte above 127 positive: 0xC4 arrives as 196, not as -60.
    POKE_W(static_cast<std::int16_t>(row), static_cast<std::int16_t>(col + static_cast<int>(i)),
           static_cast<std::int16_t>(attr), static_cast<std::uint8_t>(text[i]));
  }
}

void ScreenTest::fill_with_pattern(int attr) {
  const int rows = WINPTR->rows;
  const int cols = WINPTR->row_bytes / 2;
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= cols; ++c) {
      // Neighbours differ in both directions: cell (1, 1) gets 'I' (8), (1, 2) 'J' (9) and (2, 1)
      // 'P' (15).
      POKE_W(static_cast<std::int16_t>(r), static_cast<std::int16_t>(c), static_cast<std::int16_t>(attr),
             static_cast<std::int16_t>('A' + (r * 7 + c) % 26));
    }
  }
}

std::string ScreenTest::screen_text(int row, int from, int count) const {
  return display->row_text(row).substr(static_cast<std::size_t>(from), static_cast<std::size_t>(count));
}

platform::CellMemory ScreenTest::cells() { return platform::video_state().cells; }

}  // namespace screen::testing
