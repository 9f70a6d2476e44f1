// The exit keys of the interactive field operations: the callers list key
// codes after the fixed arguments and end the list with 0, e.g.
// INPUT_W(..., value, 2, 3, 0) ends the field on Tab or Esc.
#pragma once

#include <array>
#include <concepts>
#include <cstdint>
#include <span>

namespace screen {

// The caller's key codes as a bounded list: the first 0 ends it, and so does
// its end, so a list without the 0 is read safely too.
template <std::integral... Keys>
std::array<std::int16_t, sizeof...(Keys)> exit_key_list(Keys... keys) {
  return {static_cast<std::int16_t>(keys)...};
}

// True when `key` is in the list before its first 0.
bool is_exit_key(std::span<const std::int16_t> exit_keys, std::int16_t key);

}  // namespace screen
