/*
 * Blanks are trimmed before the name is tested, so " CON " is refused as well, while "MENU"
 * becomes "MENU.TXT" and "A.B" stays.
 */
#include "dishbook/report_file_name.h"

namespace dishbook {

std::optional<std::string> report_file_name(std::string_view typed) {
  const std::size_t first = typed.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::string("OUT.TXT");
  std::string name(typed.substr(first, typed.find_last_not_of(' ') + 1 - first));
  if (name == "CON") return std::nullopt;
  if (name.find('.') == std::string::npos) name += ".TXT";
  return name;
}

}  // namespace dishbook
