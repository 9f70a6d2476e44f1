// The printer device the programs print to: the printer the PRN setting
// names (platform/system_printer.h), read anew for every job, so that a
// changed setting counts from the next job on. Tests put a fake in its place.
#pragma once

#include "platform/printer.h"

namespace runtime {

// The printer in use: the fake a test put in place, else one that opens
// each job on the printer PRN names at that moment.
platform::Printer& printer();

// Puts `fake` in place of the system's printer; null puts the system's back.
// The caller keeps `fake` alive while it is in use.
void use_printer(platform::Printer* fake);

}  // namespace runtime
