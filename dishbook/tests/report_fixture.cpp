#include "report_fixture.h"

#include "data/table_internal.h"
#include "dishbook/recipe_report.h"
#include "dishbook/report_key_selection.h"
#include "dishbook/report_output_state.h"
#include "dishbook/report_ranges.h"
#include "help/help_store.h"
#include "help/help_viewer.h"
#include "runtime/clock_device.h"
#include "runtime/printer_device.h"
#include "screen/field_entry.h"
#include "screen/option_list.h"

namespace dishbook::testing {
namespace {

constexpr std::string_view kContinue = "CR to Continue ";

void forget_everything_of_the_report() {
  forget_report_output();
  forget_report_run();
  forget_report_key_choice();
  clear_ranges();
}

}  // namespace

void ReportTest::SetUp() {
  ServicesTest::SetUp();
  runtime::use_printer(&printer);
  runtime::use_clock(&clock);
  help::forget_help_viewer();
  help::forget_help_store();
  forget_everything_of_the_report();
  std::int16_t unused = 0;
  DSP_OPT(nullptr, unused);
  INSTOS = 1;
  ICHAR = 0;
  in_scratch_.emplace(scratch.path());
  keys->set_before_wait([this] { note_wait(); });
}

void ReportTest::TearDown() {
  EXPECT_EQ(keys->remaining(), 0u) << "every scripted key was read";
  forget_everything_of_the_report();
  data::forget_open_tables();
  help::forget_help_viewer();
  help::forget_help_store();
  runtime::use_clock(nullptr);
  runtime::use_printer(nullptr);
  in_scratch_.reset();
  ServicesTest::TearDown();
}

void ReportTest::press(std::initializer_list<std::string_view> bursts) {
  for (const std::string_view burst : bursts) keys->push_bytes(burst);
}

void ReportTest::at_each_wait(std::function<void(int wait)> look) { look_ = std::move(look); }

std::vector<std::string> ReportTest::screen_rows() const {
  std::vector<std::string> rows;
  for (int row = 0; row < 24; ++row) rows.push_back(display->row_text(row));
  return rows;
}

std::string ReportTest::scratch_file(const std::string& name) const {
  return platform::testing::read_file(scratch / name);
}

void ReportTest::note_wait() {
  const std::string line = display->row_text(kBottomRow);
  const bool showing = line.ends_with(kContinue);
  if (showing && !message_showing_) {
    std::string text = line.substr(1, 64);
    text.erase(text.find_last_not_of(' ') + 1);
    messages.push_back(text);
  }
  message_showing_ = showing;
  ++waits_;
  if (look_) look_(waits_);
}

}  // namespace dishbook::testing
