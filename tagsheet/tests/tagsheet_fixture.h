// A tagsheet session over fakes for the tests: a headless screen, scripted
// keys, the real command interpreter with its built-ins (drive A: a scratch
// "disk", any other line to fake processes), the listing table in a scratch
// current directory, a fake printer and a fixed clock.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/command/command_interpreter.h"
#include "platform/testing/fake_clock.h"
#include "platform/testing/fake_printer.h"
#include "platform/testing/fake_processes.h"
#include "platform/video/headless_display.h"
#include "platform/keys/scripted_key_source.h"
#include "platform/testing/test_files.h"
#include "tagsheet/session.h"

namespace tagsheet::testing {

using platform::testing::ScratchDirectory;

class TagsheetTest : public ::testing::Test {
 protected:
  TagsheetTest();
  ~TagsheetTest() override;

  // The 80 characters of a screen row.
  std::string row(int number) const { return display_->row_text(number); }
  // Characters `count` from (row, column).
  std::string text_at(int row_number, int column, int count) const { return row(row_number).substr(column, count); }
  // The screen's rows, trailing blanks cut, joined with line ends (empty rows at the end dropped).
  std::string screen_text() const;

  // A file of `size` bytes on the disk.
  void put_on_disk(const std::string& name, std::size_t size = 10) const;
  // Keys typed, as a terminal sends them.
  void type(std::string_view bytes) { keys_.push_bytes(bytes); }

  ScratchDirectory disk_;  // drive A:
  ScratchDirectory work_;  // the current directory, where the temporary files go

 private:
  platform::testing::InDirectory here_;

 protected:
  platform::HeadlessDisplay* display_;
  platform::ScriptedKeySource keys_;
  platform::FakeProcesses processes_;
  platform::FakePrinter printer_;
  platform::FakeClock clock_;
  CellScreen screen_;
  Keyboard keyboard_{keys_};
  platform::CommandInterpreter dos_;
  ListingTable table_;
  Session session_;
};

}  // namespace tagsheet::testing
