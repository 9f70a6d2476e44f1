#include "platform/keys/unicode_to_cp437.h"

#include <array>

#include "platform/video/cp437.h"

namespace platform {
namespace {

// Characters people type for the same glyph: Greek beta and mu look like
// the code page's sharp s (E1h) and micro sign (E6h).
struct Alias {
  char32_t character;
  std::uint8_t byte;
};
constexpr std::array<Alias, 2> kAliases{{
    {0x03B2, 0xE1},  // β
    {0x03BC, 0xE6},  // μ
}};

constexpr char kUnshown = '?';

bool is_control(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

// The length of the UTF-8 character that begins `text` and the character,
// or 0 when it begins with no well-formed one.
std::size_t utf8_character(std::string_view text, char32_t* character) {
  const auto lead = static_cast<unsigned char>(text[0]);
  const std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
  if (length == 0 || length > text.size()) return 0;
  char32_t value = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[k]);
    if ((next & 0xC0) != 0x80) return 0;
    value = (value << 6) | (next & 0x3F);
  }
  const bool overlong = (length == 3 && value < 0x800) || (length == 4 && value < 0x10000);
  if (overlong || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  *character = value;
  return length;
}

}  // namespace

std::string cp437_text_of(std::string_view text) {
  std::string shown;
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text[0]);
    char32_t character = 0;
    const std::size_t length = byte >= 0x80 ? utf8_character(text, &character) : 0;
    if (length > 0) {
      const std::optional<std::uint8_t> code = cp437_from_unicode(character);
      shown += code && !is_control(*code) ? static_cast<char>(*code) : kUnshown;
      text.remove_prefix(length);
      continue;
    }
    shown += is_control(byte) ? kUnshown : static_cast<char>(byte);
    text.remove_prefix(1);
  }
  return shown;
}

std::optional<std::uint8_t> cp437_from_unicode(char32_t character) {
  if (character < 0x80) return static_cast<std::uint8_t>(character);
  // The upper half is read from the table the screen shows cells with.
  for (int code = 0x80; code <= 0xFF; ++code) {
    if (cp437_glyph(static_cast<std::uint8_t>(code)).unicode == character) return static_cast<std::uint8_t>(code);
  }
  for (const Alias& alias : kAliases) {
    if (alias.character == character) return alias.byte;
  }
  return std::nullopt;
}

}  // namespace platform
