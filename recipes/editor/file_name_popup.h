// The popup in which the user types the name of a file to import or export.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace recipes {

// Asks for a file name under `title` in a framed popup over the screen,
// starting from `start`; F1 shows help number `help`. The name typed
// (blanks around it dropped), or nothing after Esc or an empty name.
std::optional<std::string> ask_file_name(const char* title, const std::string& start, std::int16_t help);

// Forgets where the user moved the popup (for tests).
void forget_file_popup();

}  // namespace recipes
