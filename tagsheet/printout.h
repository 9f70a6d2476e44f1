// The printout of the listing table to the printer (with the Epson codes,
// the margin and the form feed), to a file, or to the screen as console
// text, and the emptying of the table after it. Printer and file output are
// sent whole, never shown on the screen; a printer or file that does not
// take the listing is told on the screen, and the user taps a key.
#pragma once

#include "platform/core/status.h"
#include "tagsheet/session.h"

namespace tagsheet {

// Prints the table in name order, or in DIR order when use_index is 'N', to
// the destination of the settings ('P', 'F', else 'S', which dest becomes).
// Fails only when the table cannot be read.
platform::Status print_listing(Session& session);

// Whether a file destination names the printer device: PRN, LPT1 or LPT2
// (either case, a colon after it or not).
bool names_printer_device(std::string_view file_name);

}  // namespace tagsheet
