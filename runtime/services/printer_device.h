// The printer device the programs print to: the printer the PRN setting
// names (platform/system_printer.h), read anew for every job, so that a
// changed setting counts from the next job on. Tests put a fake in its place.
#pragma once

#include <functional>

#include "platform/devices/printer.h"
#include "platform/core/status.h"

namespace runtime {

// The printer in use: the fake a test put in place, else one that opens
// each job on the printer PRN names at that moment.
platform::Printer& printer();

// Puts `fake` in place of the system's printer; null puts the system's back.
// The caller keeps `fake` alive while it is in use.
void use_printer(platform::Printer* fake);

// Tells the user that a print job did not arrive, the way a printer that is
// not ready is told: "PRN not ready: REASON" on the message line, with
// the bell and a wait for Enter (message_with_reason fits the reason).
void report_printer_not_ready(const platform::Error& error);

// Prints one job on the printer in use: `write` writes the job's bytes and
// gives the status of the first write that failed. A job that cannot be
// opened, written or closed is told with report_printer_not_ready, the
// close's reason first (a print command's exit status and complaint), and
// the result is false; nothing else happens.
bool print_job(const std::function<platform::Status(platform::PrintJob&)>& write);

}  // namespace runtime
