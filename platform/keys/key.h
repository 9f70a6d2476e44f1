// A key press as the PC keyboard BIOS reports it: a character code and the
// scan code of the key. Keys that give no character (function keys, the
// cursor block, Alt combinations) have character 0.
#pragma once

#include <cstdint>

namespace platform {

struct Key {
  std::uint8_t character = 0;  // code page 437 character, 0 for none
  std::uint8_t scan = 0;       // PC scan code, 0 when the key has none (typed characters outside ASCII)

  friend bool operator==(const Key&, const Key&) = default;
};

// Scan codes that the key loops above tell keys apart by.
namespace scan {
inline constexpr std::uint8_t escape = 0x01;
inline constexpr std::uint8_t backspace = 0x0E;
inline constexpr std::uint8_t tab = 0x0F;
inline constexpr std::uint8_t enter = 0x1C;
inline constexpr std::uint8_t f1 = 0x3B;  // F1-F10 are 3Bh-44h in order
inline constexpr std::uint8_t f10 = 0x44;
inline constexpr std::uint8_t home = 0x47;
inline constexpr std::uint8_t up = 0x48;
inline constexpr std::uint8_t page_up = 0x49;
inline constexpr std::uint8_t left = 0x4B;
inline constexpr std::uint8_t right = 0x4D;
inline constexpr std::uint8_t end = 0x4F;
inline constexpr std::uint8_t down = 0x50;
inline constexpr std::uint8_t page_down = 0x51;
inline constexpr std::uint8_t insert = 0x52;
inline constexpr std::uint8_t del = 0x53;
}  // namespace scan

}  // namespace platform
