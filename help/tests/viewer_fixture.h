// The viewer on a headless screen: a scratch directory with a help pair, a
// program screen below the help window, keys given as terminal bytes, and
// the screen as it stood at each wait for a key. A script that runs out
// ends the test with an exception instead of a wait for ever.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "help/store/help_store.h"
#include "platform/video/headless_display.h"
#include "platform/keys/scripted_key_source.h"
#include "platform/testing/xterm_keys.h"
#include "platform/testing/test_files.h"

namespace help::testing {

using namespace platform::testing::xterm_keys;

inline constexpr int kLegendRow = 23;  // 0-based screen row of key legends and the message line

// The screen rows (0-based, 25 of them) at one wait for a key.
using Screen = std::vector<std::string>;

// A text of `count` lines "line 01" ... with CR LF ends and its form feed.
std::string numbered_lines(int count);

class HelpViewerTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes pantrix.hlp and pantrix.ndx: a compact pair of these texts (each
  // with its form feed), every node with `header`.
  void put_pair(const std::vector<std::string>& texts, const HELP_HEADER& header = DEFAULT_HEADER) const;
  // The bytes of a file of the scratch directory ("" when missing).
  std::string file(const std::string& name) const;
  bool exists(const std::string& name) const;
  // The current text of help number n in pantrix.hlp (with its form feed),
  // and its header characters.
  std::string stored_text(int n) const;
  std::string stored_header(int n) const;

  // Queues keys: each burst is the bytes of one or more keys.
  void press(std::initializer_list<std::string_view> bursts);
  void press_times(std::string_view key, int times);

  // The screen at each wait for a key, in order.
  const std::vector<Screen>& waits() const { return waits_; }
  // Characters of 0-based screen row `row` from column `col` at wait `wait`.
  std::string at_wait(std::size_t wait, int row, int col = 0, int count = 80) const;
  // The same on the screen as it is now.
  std::string now(int row, int col = 0, int count = 80) const;

  // Runs at each wait for a key, after the screen was recorded.
  std::function<void()> on_wait;

  platform::testing::ScratchDirectory scratch;
  platform::HeadlessDisplay* display = nullptr;
  platform::ScriptedKeySource* keys = nullptr;

 private:
  std::unique_ptr<platform::testing::InDirectory> in_scratch_;
  std::vector<Screen> waits_;
};

}  // namespace help::testing
