// The printout of the listing table to the printer (with the Epson codes,
// the margin and the form feed), to a file, or to the screen as console
// text, and the emptying of the table after it. Printer and file output are
// sent whole, never shown on the screen; a printer or file that does not
// take the listing is told on the screen, and the user taps a key; the run
// then ends with exit status 1 (session.failure).
#pragma once

#include "platform/core/status.h"
#include "tagsheet/session.h"

namespace tagsheet {

// Prints the table in name order, or in DIR order when use_index is 'N', to
// the destination of the settings ('P', 'F', else 'S', which dest becomes).
// Ends the run when the table cannot be read or a wait found no key.
StepEnd print_listing(Session& session);

// A failure told on one line of 78 characters: the reason first, then the
// file or device, shortened from the left ("...") to what fits.
std::string failure_line(std::string_view what, std::string_view reason, std::string_view name);

// Whether a file destination names the printer device: PRN, LPT1 or LPT2
// (either case, a colon after it or not).
bool names_printer_device(std::string_view file_name);

}  // namespace tagsheet
