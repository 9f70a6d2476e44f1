// Loading the captured listing into the listing table: each line read by
// the rules of listing_lines.h; the volume, the drive and the directory
// from the header go into the settings.
#pragma once

#include "platform/core/status.h"
#include "tagsheet/session.h"

namespace tagsheet {

// Opens TMPDIR.$$$ (captured again when missing, then the names tmpdir.$
// and tmpdir.$$ tried, each miss told with the bell) and adds a record per
// file line. A file that cannot be opened gives no lines. Ends the run when
// the table cannot be written, or when a testing wait found no key.
StepEnd load_listing(Session& session);

}  // namespace tagsheet
