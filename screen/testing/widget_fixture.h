// Field entry, prompts and option lists on a headless display: a full-screen
// window with a key legend, a key script given as terminal bytes, and a
// record of what the user saw at each wait for a key.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keys/scripted_key_source.h"
#include "platform/testing/xterm_keys.h"
#include "screen/widgets/screen_reset.h"
#include "screen/testing/screen_fixture.h"

namespace screen::testing {

using namespace platform::testing::xterm_keys;

inline constexpr int kMessageRow = 23;  // screen row of the message line and the key legend

class WidgetTest : public ScreenTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  FreshScreen reset_layers(const platform::HeadlessSetup& setup) override { return reset_screen(setup); }

  // A full-screen window (screen rows 0-22), shown: window (r, c) is screen
  // (r - 1, c - 1).
  static void program_screen();

  // Queues keys: each burst is the bytes of one or more keys arriving together.
  void press(std::initializer_list<std::string_view> bursts);

  // The characters of window row `row`, columns col.. col + count - 1, as
  // the screen shows them now.
  std::string window_text(int row, int col, int count) const;
  std::uint8_t window_attribute(int row, int col) const;

  // Screen row `row` as it stood at each wait for a key, in order.
  void watch_row(int row) { watched_row_ = row; }
  const std::vector<std::string>& watched() const { return watched_; }

  // Runs at each wait for a key, after the record above.
  std::function<void()> at_wait;

  // The messages shown on the message line, in order.
  std::vector<std::string> messages;

 private:
  void note_wait();
  int watched_row_ = -1;
  std::vector<std::string> watched_;
  bool message_showing_ = false;
};

}  // namespace screen::testing
