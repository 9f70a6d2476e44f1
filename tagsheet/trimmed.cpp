/*
 * Cuts blanks, not tabs, from both ends of a text.
 */
#include "tagsheet/trimmed.h"

namespace tagsheet {

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // Without this, substr would throw on all-blank text.
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

}  // namespace tagsheet
