// The report program on a headless screen: a scratch directory as the
// current one, a key script, fake processes, a fake printer and a clock that
// shows 11 January 1990, 9:05, with the report output and the help viewer
// as at program start.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dishbook/report_program_reset.h"
#include "platform/core/clock.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/fake_printer.h"
#include "platform/testing/test_files.h"
#include "platform/testing/xterm_keys.h"
#include "runtime/testing/services_fixture.h"

namespace dishbook::testing {

using namespace platform::testing::xterm_keys;
using runtime::testing::ScopedVariable;

inline constexpr int kBottomRow = 23;  // screen row of the message line and the key legend

class ReportTest : public runtime::testing::ServicesTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  screen::FreshScreen reset_layers(const platform::HeadlessSetup& setup) override {
    return reset_report_program(setup);
  }

  // Queues keys, each burst the bytes of one or more keys.
  void press(std::initializer_list<std::string_view> bursts);

  // Runs `look` at each wait for a key, with the number of the wait (from 1),
  // after the message line was noted.
  void at_each_wait(std::function<void(int wait)> look);

  // The screen rows 0-23 as they stand now, one string each.
  std::vector<std::string> screen_rows() const;

  // A file of the scratch directory.
  std::string scratch_file(const std::string& name) const;

  // The messages shown on the message line, in order (without "CR to
  // Continue ").
  std::vector<std::string> messages;

  platform::testing::ScratchDirectory scratch;
  platform::FakePrinter printer;
  platform::FakeClock clock{platform::LocalTime{1990, 1, 11, 4, 9, 5, 0, 0}};

 private:
  void note_wait();
  std::function<void(int)> look_;
  int waits_ = 0;
  bool message_showing_ = false;
  std::optional<platform::testing::InDirectory> in_scratch_;
  ScopedVariable ed_{"ED", std::nullopt};
  ScopedVariable visual_{"VISUAL", std::nullopt};
  ScopedVariable editor_{"EDITOR", std::nullopt};
  ScopedVariable no_color_{"NO_COLOR", std::nullopt};
};

}  // namespace dishbook::testing
