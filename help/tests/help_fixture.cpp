/*
 * Gives each test a reset help store on a headless display, with the scratch directory as current
 * directory until TearDown. SetUp installs a key source that shares its script with the fixture,
 * so keys added by press() later in the test still reach it. Before it hands over a key it records
 * the bottom row, and at the first wait the whole screen; messages() later picks the prompts out
 * of those rows.
 */
#include "help_fixture.h"

#include <algorithm>
#include <filesystem>

#include "help/store/help_pair_names.h"
#include "help/viewer/help_reset.h"
#include "platform/keys/keys_in_use.h"
#include "platform/keys/key_source.h"
#include "screen/core/keyboard.h"

namespace help::testing {
namespace {

constexpr int kBottomRow = 23;  // the 24th screen line: prompts and messages
constexpr platform::Key kEnter{13, platform::scan::enter};

// The keys of a script, then Enter for ever; before each key the screen is
// looked at.
class AnsweringKeys final : public platform::KeySource {
 public:
  AnsweringKeys(std::shared_ptr<std::deque<platform::Key>> script, std::function<void()> before_wait)
      : script_(std::move(script)), before_wait_(std::move(before_wait)) {}

  // The screen is recorded before the key is taken, so a row belongs to the wait that the key
  // answers.
  std::optional<platform::Key> wait_key() override {
    before_wait_();
    if (script_->empty()) return kEnter;
    const platform::Key key = script_->front();
    script_->pop_front();
    return key;
  }
  bool key_waiting() override { return true; }

 private:
  std::shared_ptr<std::deque<platform::Key>> script_;
  std::function<void()> before_wait_;
};

}  // namespace

void HelpStoreTest::SetUp() {
  display = &help::reset_help().display;
  platform::HeadlessDisplay* shown = display;
  // The callback holds shared owners and not the fixture, so the lists live as long as the key
  // source does.
  auto lines = bottom_lines_;
  auto first = first_wait_screen_;
  platform::use_key_source(std::make_unique<AnsweringKeys>(script_, [shown, lines, first] {
    lines->push_back(shown->row_text(kBottomRow));
    if (first->empty()) {
      for (int row = 0; row < 25; ++row) first->push_back(shown->row_text(row));
    }
  }));
  in_scratch_ = std::make_unique<platform::testing::InDirectory>(scratch.path());
}

void HelpStoreTest::TearDown() {
  // Reset while the scratch directory is still the current one.
  help::reset_help();
  in_scratch_.reset();
}

void HelpStoreTest::press(platform::Key key) { script_->push_back(key); }

void HelpStoreTest::press_f10() { press(platform::Key{0, platform::scan::f10}); }

std::vector<std::string> HelpStoreTest::messages() const {
  std::vector<std::string> shown;
  for (const std::string& line : *bottom_lines_) {
    if (line.find("CR to Continue") == std::string::npos) continue;
    std::string text = line.substr(1, 64);
    // For a blank text find_last_not_of gives npos, and npos + 1 is 0, so everything is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    shown.push_back(text);
  }
  return shown;
}

std::string HelpStoreTest::file(const std::string& name) const {
  return platform::testing::read_file(path_of(name));
}

void HelpStoreTest::put_file(const std::string& name, const std::string& bytes) const {
  platform::testing::write_file(scratch / name, bytes);
}

bool HelpStoreTest::exists(const std::string& name) const { return std::filesystem::exists(path_of(name)); }

std::vector<std::string> HelpStoreTest::directory() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) {
    names.push_back(entry.path().filename().string());
  }
  // The directory iterator promises no order.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace help::testing
