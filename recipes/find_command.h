// recipes --find WORD...: the recipes of the table in the current
// directory that hold every word in one of their text fields (case and
// accents not counted), one line each on the standard output: the number,
// the name and the category, tab-separated, in the order of the numbers.
// The exit status is grep's: 0 when something was found, 1 when nothing
// was, 2 for a wrong command line and for a table that cannot be read
// (which must not look like nothing found).
#pragma once

#include <iosfwd>

namespace recipes {

// Whether the arguments ask for --find.
bool asks_to_find(int argc, const char* const* argv);

// Runs --find: the lines go to `out`; what went wrong, and the layer's
// messages, to `errors`. The exit status as above.
int find_from_command_line(int argc, const char* const* argv, std::ostream& out, std::ostream& errors);

}  // namespace recipes
