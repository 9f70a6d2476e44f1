/*
 * Scans a prompt text from the left for its first trigger character.
 */
#include "menu/prompt_table.h"

namespace menu {

std::size_t trigger_position(std::string_view text) {
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (is_trigger_character(text[at])) return at;
  }
  return 0;
}

}  // namespace menu
