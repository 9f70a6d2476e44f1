// The key codes INCHAR returns: the vocabulary of every key loop. A
// printable character (32-127) comes back as itself; the named keys below
// have small codes of their own; any other key gives its character code as a
// signed byte (0 for keys without one, such as Alt combinations; 1-31 for the
// other control characters, which may equal a named key's code; -128..-1 for
// characters 128-255).
#pragma once

#include <cstdint>
#include <optional>

#include "platform/keys/key.h"

namespace screen::key_code {
inline constexpr std::int16_t enter = 1;  // also Ctrl+Enter and Ctrl+M
inline constexpr std::int16_t tab = 2;
inline constexpr std::int16_t esc = 3;
inline constexpr std::int16_t backspace = 4;  // also Ctrl+H
inline constexpr std::int16_t f1 = 5;   // F1-F10 are 5-14 in order
inline constexpr std::int16_t f10 = 14;
inline constexpr std::int16_t left = 15;
inline constexpr std::int16_t right = 16;
inline constexpr std::int16_t up = 17;
inline constexpr std::int16_t down = 18;
inline constexpr std::int16_t ins = 19;
inline constexpr std::int16_t del = 20;
inline constexpr std::int16_t home = 21;
inline constexpr std::int16_t end = 22;
inline constexpr std::int16_t page_up = 23;
inline constexpr std::int16_t page_down = 24;
}  // namespace screen::key_code

namespace screen {

// The key code of a key press, or nothing for Ctrl+C (character 3), which
// INCHAR takes as a request to repaint the screen. In this order: a
// character above 31 (as a signed byte) is itself; F1-F10 and the cursor
// block by their scan codes, whatever the character; then Enter (13 and 10),
// Tab, Esc and Backspace by character; anything else is its character as a
// signed byte.
std::optional<std::int16_t> key_code_of(platform::Key key);

}  // namespace screen
