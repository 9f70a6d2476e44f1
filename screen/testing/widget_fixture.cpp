/*
 * Hooks into the key source so that each wait for a key records what the screen shows at that
 * moment. Tests queue their keys first, then run the code under test, and afterwards compare the
 * collected messages and watched rows. A test that leaves scripted keys unread fails at teardown.
 */
#include "screen/testing/widget_fixture.h"

#include "screen/core/window_stack.h"

namespace screen::testing {
namespace {

constexpr std::string_view kContinue = "CR to Continue ";

}  // namespace

void WidgetTest::SetUp() {
  ScreenTest::SetUp();
  // The base SetUp must run first, because it sets the keys pointer.
  keys->set_before_wait([this] { note_wait(); });
}

void WidgetTest::TearDown() {
  EXPECT_EQ(keys->remaining(), 0u) << "every scripted key was read";
  ScreenTest::TearDown();
}

void WidgetTest::program_screen() {
  CREATE_W(1, 1, 23, 80);
  FLUSHSCR();
}

void WidgetTest::press(std::initializer_list<std::string_view> bursts) {
  for (const std::string_view burst : bursts) keys->push_bytes(burst);
}

std::string WidgetTest::window_text(int row, int col, int count) const { return screen_text(row - 1, col - 1, count); }

std::uint8_t WidgetTest::window_attribute(int row, int col) const { return display->attribute_at(row - 1, col - 1); }

void WidgetTest::note_wait() {
  const std::string line = display->row_text(kMessageRow);
  const bool showing = line.ends_with(kContinue);
  // A message is recorded only when it appears, so several waits under the same one add a single
  // entry; a wait without it arms the recording again.
  if (showing && !message_showing_) {
    // The prompt's 15 characters fill columns 65-79 of the row, which leaves columns 1-64 for the
    // message.
    std::string text = line.substr(1, 64);
    // For an all-blank message find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
    // text is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    messages.push_back(text);
  }
  message_showing_ = showing;
  if (watched_row_ >= 0) watched_.push_back(display->row_text(watched_row_));
  if (at_wait) at_wait();
}

}  // namespace screen::testing
