/*
 * Scans an exit-key list in order; the 0 test comes first, so key 0 never matches.
 */
#include "screen/widgets/exit_keys.h"

namespace screen {

bool is_exit_key(std::span<const std::int16_t> exit_keys, std::int16_t key) {
  for (const std::int16_t listed : exit_keys) {
    if (listed == 0) return false;
    if (listed == key) return true;
  }
  return false;
}

}  // namespace screen
