// The recipe table as the commands run from a shell (--import, --export,
// --find) open it, and how they tell what went wrong.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string_view>

namespace recipes {

// Tells `line` (code page 437) on `errors` as "recipes: LINE" in UTF-8.
void tell_error(std::ostream& errors, std::string_view line);

// The recipe table of the current directory. A command that only reads
// (`reading_only`: --export, --find) opens it for reading only, and it must
// be there; the import makes it empty when missing. Nothing after telling
// why on `errors`.
std::optional<std::int16_t> open_shell_table(bool reading_only, std::ostream& errors);

}  // namespace recipes
