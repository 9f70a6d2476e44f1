// How the run-time services start other programs, and how they lend the
// terminal to them. Programs use the system's processes; tests put fakes in
// their place.
#pragma once

#include "platform/programs/processes.h"

namespace runtime {

// The processes CHAIN and DO_CMD start programs through.
platform::Processes& processes();

// Puts `fake` in place of the system's processes; null puts the system's
// back. The caller keeps `fake` alive while it is in use.
void use_processes(platform::Processes* fake);

// The terminal's hand-over: before another program runs, buffered output is
// written and the terminal is brought up to date and given back with its
// picture kept; afterwards it is taken again (the caller repaints).
platform::TerminalHandover terminal_handover();

}  // namespace runtime
