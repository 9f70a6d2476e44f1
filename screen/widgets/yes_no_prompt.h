// The yes/no prompt: a three-cell field showing "YES" or "NO" that the user
// answers with Y or N, toggles with the blank bar or confirms with Enter.
#pragma once

#include <concepts>
#include <cstdint>
#include <span>

#include "screen/widgets/exit_keys.h"

namespace screen {

// The core of YN_W; the key that ended the prompt goes to ICHAR.
std::int16_t ask_yes_no(std::int16_t row, std::int16_t col, std::int16_t help, std::int16_t answer,
                        std::span<const std::int16_t> exit_keys);

}  // namespace screen

// Asks at window (row, col), starting from `answer` (non-zero: yes); F1
// shows help number `help`. Y, y, N and n answer at once, Enter and the exit
// keys after `answer` (ended by 0) end with the answer shown. The answer
// always stands in attribute index 3, the colour of yes/no answers; attr is
// taken for the callers' sake and not used. Returns 1 for yes, 0 for no; the
// ending key is left in ICHAR.
template <std::integral... Keys>
std::int16_t YN_W(std::int16_t row, std::int16_t col, [[maybe_unused]] std::int16_t attr, std::int16_t help,
                  std::int16_t answer, Keys... exit_keys) {
  const auto keys = screen::exit_key_list(exit_keys...);
  return screen::ask_yes_no(row, col, help, answer, keys);
}
