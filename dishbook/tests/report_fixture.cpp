#include "report_fixture.h"

#include "platform/core/clock.h"
#include "platform/core/services.h"
#include "runtime/services/printer_device.h"

namespace dishbook::testing {
namespace {

constexpr std::string_view kContinue = "CR to Continue ";

}  // namespace

void ReportTest::SetUp() {
  ServicesTest::SetUp();
  platform::services().printer = &printer;
  platform::services().clock = &clock;
  in_scratch_.emplace(scratch.path());
  keys->set_before_wait([this] { note_wait(); });
}

void ReportTest::TearDown() {
  EXPECT_EQ(keys->remaining(), 0u) << "every scripted key was read";
  ServicesTest::TearDown();
  in_scratch_.reset();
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
