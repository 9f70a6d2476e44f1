// How the run-time services lend the terminal to the other programs they
// start (through platform::processes(), platform/programs/system_processes.h).
#pragma once

#include "platform/programs/processes.h"

namespace runtime {

// The terminal's hand-over: before another program runs, buffered output is
// written and the terminal is brought up to date and given back with its
// picture kept; afterwards it is taken again (the caller repaints).
platform::TerminalHandover terminal_handover();

}  // namespace runtime
