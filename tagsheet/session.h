// Everything one run of tagsheet works with: its settings, the screen and
// keyboard, the command interpreter its DOS commands go through, the
// listing table, the printer and the clock. Tests make one over fakes.
//
// Each step of the run returns how it ended: nothing when the run goes on,
// or a RunEnd when it is to end now through the end step (the user asked to
// end, no key will come, or a failure that ends the run).
#pragma once

#include <optional>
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

// Why the run ends: the exit status, and the message for the error stream
// once the terminal is handed back (empty for none).
struct RunEnd {
  int exit_code = 0;
  std::string message;
};

// How a step ended: nothing when the run goes on.
using StepEnd = std::optional<RunEnd>;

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
  // What failed on the way without ending the run at once (a directory
  // that could not be listed, a printout that did not arrive): the run
  // ends with exit status 1 and this message; empty while nothing failed.
  std::string failure;

  // Runs a DOS command through the command interpreter; its exit status, or
  // -1 when it could not be started.
  int run_dos(std::string_view line);
  // Waits for any key; false when no key will come.
  bool wait_for_key();
  // In testing mode: `text` (Linux text, shown in code page 437) on a new
  // line, then a wait for a key when `wait`; false when that wait found no
  // key.
  bool testing_note(std::string_view text, bool wait);
};

// The run's end when no key will come.
inline RunEnd input_ended() { return RunEnd{}; }

}  // namespace tagsheet
