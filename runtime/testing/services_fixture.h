// A fresh screen on a headless display, a key script, fake processes and an
// empty record-file table, for the tests of the run-time services.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/testing/fake_processes.h"
#include "platform/video/headless_display.h"
#include "platform/keys/scripted_key_source.h"
#include "runtime/services/runtime_reset.h"

namespace runtime::testing {

// Sets an environment variable (or unsets it, with nothing) for the scope of
// the object.
class ScopedVariable {
 public:
  ScopedVariable(const char* name, const std::optional<std::string>& value);
  ~ScopedVariable();
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::string name_;
  std::optional<std::string> before_;
};

class ServicesTest : public ::testing::Test {
 protected:
  void SetUp() override { start(platform::HeadlessSetup{}); }
  void TearDown() override;

  // Starts afresh on a headless display set up as `setup`, with the fake
  // processes in use.
  void start(const platform::HeadlessSetup& setup);

  // The reset of the highest library the fixture uses (run at start and at
  // the end of each test); a fixture over a higher library overrides it.
  virtual screen::FreshScreen reset_layers(const platform::HeadlessSetup& setup) {
    return runtime::reset_runtime(setup);
  }

  // The characters of a screen row, from column `from`, `count` of them.
  std::string screen_text(int row, int from = 0, int count = 80) const;

  // Every time the program waits for a key, the text of screen row `row` is
  // written to the standard error stream: death tests read what the user saw.
  void show_row_at_each_wait(int row);

  // Every time the program waits for a key, the text of screen row `row` is
  // kept in `seen` (the last wait wins).
  void keep_row_at_each_wait(int row, std::string* seen);

  platform::HeadlessDisplay* display = nullptr;
  platform::ScriptedKeySource* keys = nullptr;
  platform::FakeProcesses processes;
};

}  // namespace runtime::testing
