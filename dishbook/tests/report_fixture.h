// The report program on a headless screen: the program fixture of the data
// layer (a scratch directory as the current one, whose "bin" is PATH and
// holds a "pantrix" to chain to, a key script, the messages of the message
// line), with fake processes, a fake printer and a clock that shows 11
// January 1990, 9:05, and the report output and the help viewer as at
// program start.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/testing/program_fixture.h"
#include "dishbook/report_program_reset.h"
#include "platform/core/clock.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/fake_printer.h"
#include "platform/testing/test_files.h"
#include "platform/testing/xterm_keys.h"

namespace dishbook::testing {

using namespace platform::testing::xterm_keys;
using runtime::testing::ScopedVariable;

inline constexpr int kBottomRow = 23;  // screen row of the message line and the key legend

class ReportTest : public data::testing::ProgramTest {
 protected:
  void SetUp() override;
  screen::FreshScreen reset_layers(const platform::HeadlessSetup& setup) override {
    return reset_report_program(setup);
  }

  // The screen rows 0-23 as they stand now, one string each.
  std::vector<std::string> screen_rows() const;

  // A file of the scratch directory.
  std::string scratch_file(const std::string& name) const;

  platform::FakePrinter printer;
  platform::FakeClock clock{platform::LocalTime{1990, 1, 11, 4, 9, 5, 0, 0}};

 private:
  // No editor named: the report's editor choice looks along PATH.
  ScopedVariable visual_{"VISUAL", std::nullopt};
  ScopedVariable editor_{"EDITOR", std::nullopt};
};

}  // namespace dishbook::testing
