// Starting other programs: replacing this one (chaining) and running a
// child while the terminal is lent to it. Never through a shell: the program
// gets exactly the argument vector given.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/status.h"

namespace platform {

// How the terminal is lent to another program and taken back. The screen
// side supplies both: release restores the terminal's modes without clearing
// the screen; reclaim sets them up again and has everything repainted.
struct TerminalHandover {
  std::function<void()> release;  // just before the other program starts
  std::function<void()> reclaim;  // after it ended, or when it could not start
};

class Processes {
 public:
  virtual ~Processes() = default;

  // Replaces the running program with the one at `path`, whose only
  // argument is its own path. Releases the terminal first; returns only when
  // the start failed, after reclaiming the terminal, with the reason.
  virtual Error replace_with(const std::string& path, const TerminalHandover& handover) = 0;

  // Runs `argv` as a child and waits for it to end. argv[0] without a "/" is
  // found along PATH (matched without regard to case, like find_program,
  // but not in the current directory). The terminal is released for the
  // run and reclaimed after; Ctrl+C and Ctrl+\ reach the child only. Gives
  // the exit status (128 + the signal number when a signal ended it), or the
  // reason it could not be started.
  virtual Result<int> run(const std::vector<std::string>& argv, const TerminalHandover& handover) = 0;
};

}  // namespace platform
