// Printing from the programs: a job on the printer in use
// (platform::printer(), platform/devices/system_printer.h), and a printer
// that is not ready told the way DOS told it.
#pragma once

#include <functional>

#include "platform/devices/printer.h"
#include "platform/core/status.h"

namespace runtime {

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
