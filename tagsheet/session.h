// Everything one run of tagsheet works with: its settings, the screen and
// keyboard, the command interpreter its DOS commands go through, the
// listing table, the printer and the clock. Tests make one over fakes.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/clock.h"
#include "platform/command/command_interpreter.h"
#include "platform/devices/printer.h"
#include "tagsheet/cell_screen.h"
#include "tagsheet/keyboard.h"
#include "tagsheet/listing_table.h"
#include "tagsheet/run_settings.h"

namespace tagsheet {

struct Session {
  RunSettings settings;
  CellScreen& screen;
  Keyboard& keys;
  platform::CommandInterpreter& dos;
  platform::TerminalHandover handover;  // how a program a DOS command starts gets the terminal
  ListingTable& table;
  platform::Printer& printer;
  const platform::Clock& clock;
  std::string command_line;  // the command tail; empty once the menu is to be shown

  // Runs a DOS command through the command interpreter; its exit status, or
  // -1 when it could not be started.
  int run_dos(std::string_view line);
  // Waits for any key.
  void wait_for_key() { keys.wait_key(); }
  // In testing mode: `text` on a new line, then a wait for a key when `wait`.
  void testing_note(std::string_view text, bool wait);
};

}  // namespace tagsheet
