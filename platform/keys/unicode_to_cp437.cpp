#include "platform/keys/unicode_to_cp437.h"

#include <array>

#include "platform/keys/utf8_decoding.h"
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

}  // namespace

std::string cp437_text_of(std::string_view text) {
  std::string shown;
  while (!text.empty()) {
    const auto byte = static_cast<unsigned char>(text[0]);
    const Utf8Character decoded = decode_utf8_character(text);
    if (byte >= 0x80 && decoded.kind == Utf8Character::Kind::kCharacter) {
      const std::optional<std::uint8_t> code = cp437_from_unicode(decoded.character);
      shown += code && !is_control(*code) ? static_cast<char>(*code) : kUnshown;
      text.remove_prefix(decoded.length);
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
