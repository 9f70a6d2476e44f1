// The menu on a headless screen: a scratch directory as the current one, a
// key script, fake processes and a fake printer, the editor variables unset
// and VORNEX naming an empty program directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "help/viewer/help_reset.h"
#include "platform/testing/fake_printer.h"
#include "platform/testing/test_files.h"
#include "platform/testing/xterm_keys.h"
#include "runtime/testing/services_fixture.h"

namespace menu::testing {

using runtime::testing::ScopedVariable;

// Terminal bytes of the keys the menu reads (xterm).
using namespace platform::testing::xterm_keys;

class MenuTest : public runtime::testing::ServicesTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  screen::FreshScreen reset_layers(const platform::HeadlessSetup& setup) override { return help::reset_help(setup); }

  // Queues keys, each burst the bytes of one key.
  void press(std::initializer_list<std::string_view> bursts);

  // Runs `look` at each wait for a key, with the number of the wait (from 1).
  void at_each_wait(std::function<void(int wait)> look);

  // The menu window with the title screen drawn and shown, as DO_MENU0 has
  // it before its first selection call.
  static void show_title_screen();

  // The prompt row of choice `choice`: "normal", "highlighted" or "mixed",
  // from the attribute indexes of its cells in the menu window.
  static std::string prompt_form(int choice);

  platform::testing::ScratchDirectory scratch;
  platform::FakePrinter printer;

 private:
  std::optional<platform::testing::InDirectory> in_scratch_;
  ScopedVariable ed_{"ED", std::nullopt};
  ScopedVariable visual_{"VISUAL", std::nullopt};
  ScopedVariable editor_{"EDITOR", std::nullopt};
  ScopedVariable no_color_{"NO_COLOR", std::nullopt};
  std::optional<ScopedVariable> vornex_;
};

}  // namespace menu::testing
