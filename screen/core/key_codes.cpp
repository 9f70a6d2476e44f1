/*
 * Reduces a key press to one small code by trying the character, then the scan code, then a few
 * control characters. The order settles the cases where more than one of them would match.
 */
#include "screen/core/key_codes.h"

#include <array>

namespace screen {
namespace {

constexpr std::uint8_t kCtrlC = 3;

// The keys known by their scan codes, with their key codes.
struct ScanKey {
  std::uint8_t scan;
  std::int16_t code;
};
constexpr std::array<ScanKey, 10> kCursorBlock{{
    {platform::scan::home, key_code::home},
    {platform::scan::up, key_code::up},
    {platform::scan::page_up, key_code::page_up},
    {platform::scan::left, key_code::left},
    {platform::scan::right, key_code::right},
    {platform::scan::end, key_code::end},
    {platform::scan::down, key_code::down},
    {platform::scan::page_down, key_code::page_down},
    {platform::scan::insert, key_code::ins},
    {platform::scan::del, key_code::del},
}};

std::optional<std::int16_t> code_by_scan(std::uint8_t scan) {
  if (scan >= platform::scan::f1 && scan <= platform::scan::f10) {
    // Counts on the ten scan codes being consecutive: the third function key gives 5 + 2 = 7.
    return static_cast<std::int16_t>(key_code::f1 + (scan - platform::scan::f1));
  }
  for (const ScanKey& key : kCursorBlock) {
    if (key.scan == scan) return key.code;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::int16_t> key_code_of(platform::Key key) {
  const auto character = static_cast<std::int8_t>(key.character);
  // Characters 32-127 leave here. Character 200 has become -56, so it goes on to the scan codes
  // and, if none matches, comes back as -56 from the default case.
  if (character > 31) return character;
  if (key.character == kCtrlC) return std::nullopt;
  if (const auto code = code_by_scan(key.scan)) return code;
  switch (key.character) {
    case 13:
    case 10:
      return key_code::enter;
    case 9:
      return key_code::tab;
    case 27:
      return key_code::esc;
    case 8:
      return key_code::backspace;
    default:
      return character;
  }
}

}  // namespace screen
