/*
 * Looks up one string capability, treating both of tigetstr's failure values, null and -1, as
 * nothing; an empty value is still returned.
 */
#include "platform/terminfo_lookup.h"

#include <curses.h>
#include <term.h>

namespace platform {

std::optional<std::string> terminfo_string(std::string_view capability) {
  if (cur_term == nullptr) return std::nullopt;
  const std::string name(capability);
  const char* value = tigetstr(name.c_str());
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return std::nullopt;
  return std::string(value);
}

}  // namespace platform
