/*
 * Surrounds each test with a scratch directory, its own PATH and scripted keys. Every wait for a
 * key first samples the message row and then runs the test's own look, so a look already finds the
 * message of its wait in `messages`. TearDown drops PATH and the directory in the reverse of their
 * order in SetUp.
 */
#include "data/testing/program_fixture.h"

#include <algorithm>
#include <cstring>

namespace data::testing {
namespace {

constexpr std::string_view kContinue = "CR to Continue ";
constexpr int kMessageRow = 23;

}  // namespace

void put_text(char* to, std::size_t width, std::string_view text) {
  std::memset(to, 0, width);
  std::memcpy(to, text.data(), std::min(width, text.size()));
}

void ProgramTest::SetUp() {
  ServicesTest::SetUp();
  in_scratch_.emplace(scratch.path());
  platform::testing::make_directory(scratch / "bin");
  platform::testing::write_script(scratch / "bin/pantrix", "exit 0\n");
  path_.emplace("PATH", scratch / "bin");
  keys->set_before_wait([this] {
    note_message();
    if (look_) look_(++waits_);
  });
}

void ProgramTest::TearDown() {
  EXPECT_EQ(keys->remaining(), 0u) << "every scripted key was read";
  ServicesTest::TearDown();
  path_.reset();
  in_scratch_.reset();
}

void ProgramTest::press(std::initializer_list<std::string_view> bursts) {
  for (const std::string_view burst : bursts) keys->push_bytes(burst);
}

void ProgramTest::at_each_wait(std::function<void(int wait)> look) { look_ = std::move(look); }

void ProgramTest::note_message() {
  const std::string line = display->row_text(kMessageRow);
  const bool showing = line.ends_with(kContinue);
  // Only the step from no prompt to a prompt is noted, so a message that stays up over several
  // waits counts once.
  if (showing && !message_showing_) {
    std::string shown = line.substr(1, 64);
    // For a blank message find_last_not_of gives npos, and npos + 1 is 0: everything is erased.
    shown.erase(shown.find_last_not_of(' ') + 1);
    messages.push_back(shown);
  }
  message_showing_ = showing;
}

void ProgramTest::make_recipes(const std::vector<RECIPE_REC>& recipes) {
  const std::int16_t table = RECIPE_OPEN(data::kOpenOrCreate);
  ASSERT_GE(table, 0);
  for (const RECIPE_REC& r : recipes) ASSERT_EQ(TBL_ADDREC(table, &r), 0);
  ASSERT_EQ(TBL_CLOSE(table), 0);
}

}  // namespace data::testing
