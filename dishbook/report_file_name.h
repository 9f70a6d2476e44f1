// The name of a report's disk file, from what the user typed.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace dishbook {

// The file name for the typed (already upper-cased) `typed`, without the
// blanks around it: "OUT.TXT" for an empty name, ".TXT" added to a name
// without a '.'. Nothing for "CON", the console's reserved name, which the
// user must replace; other device names are taken as file names.
std::optional<std::string> report_file_name(std::string_view typed);

}  // namespace dishbook
