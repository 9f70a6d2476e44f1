// Reads string capabilities of the terminal that ncurses has set up, for the
// key decoder. Call only after the screen side has set the terminal up.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The capability's value, or nothing when the terminal lacks it or no
// terminal is set up.
std::optional<std::string> terminfo_string(std::string_view capability);

}  // namespace platform
