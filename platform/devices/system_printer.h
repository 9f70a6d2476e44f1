// The printer that the PRN setting names (Settings::printer): a device or
// file that each job is appended to, or a command (the system's "lp -o raw"
// by default) that each job is fed to on its standard input. The command is
// started from its argument vector, never through a shell; what it prints
// goes to /dev/null so the screen stays whole, except that the first line
// of its standard error goes into the reason of a job whose command ends
// with another status than 0 ("lp ended with status 1: lp: ..."). A file
// that cannot be opened gives the reason "PATH: ERROR".
#pragma once

#include <memory>

#include "platform/devices/printer.h"
#include "platform/settings/settings.h"

namespace platform {

std::unique_ptr<Printer> make_system_printer(const Settings& settings = Settings());

// The printer programs print to: the one PRN names, read anew for every job
// (so that a changed setting counts from the next job on), unless a test put
// another in the services' record (platform/core/services.h).
Printer& printer();

}  // namespace platform
