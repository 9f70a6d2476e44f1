#include "recipes/mealmaster/text_encoding.h"

#include <optional>
#include <vector>

#include "platform/video/cp437.h"
#include "platform/keys/unicode_to_cp437.h"

namespace recipes {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The characters of a UTF-8 text, or nothing when it is not valid UTF-8.
std::optional<std::vector<char32_t>> utf8_characters(std::string_view bytes) {
  std::vector<char32_t> characters;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const int length = lead < 0x80 ? 1 : lead >= 0xC2 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3
                                         : lead >= 0xF0 && lead < 0xF5 ? 4 : 0;
    if (length == 0 || i + static_cast<std::size_t>(length) > bytes.size()) return std::nullopt;
    char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
    for (int k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      c = (c << 6) | (next & 0x3F);
    }
    const char32_t lowest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (c < lowest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return std::nullopt;
    characters.push_back(c);
    i += static_cast<std::size_t>(length);
  }
  return characters;
}

bool beyond_ascii(std::string_view bytes) {
  for (const char c : bytes) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

}  // namespace

Cp437Text as_cp437(std::string_view bytes) {
  const bool marked = bytes.starts_with(kByteOrderMark);
  if (marked) bytes.remove_prefix(kByteOrderMark.size());
  const std::optional<std::vector<char32_t>> characters = utf8_characters(bytes);
  if (!characters || (!marked && !beyond_ascii(bytes))) return {std::string(bytes), 0};
  Cp437Text converted;
  for (const char32_t c : *characters) {
    const std::optional<std::uint8_t> code = c < 0x80 ? std::optional<std::uint8_t>(static_cast<std::uint8_t>(c))
                                                      : platform::cp437_from_unicode(c);
    if (code) {
      converted.text.push_back(static_cast<char>(*code));
    } else {
      converted.text.push_back('?');
      ++converted.replaced;
    }
  }
  return converted;
}

std::string as_utf8(std::string_view cp437) {
  std::string text;
  for (const char c : cp437) {
    const auto code = static_cast<unsigned char>(c);
    text += code < 0x80 ? std::string(1, c) : platform::utf8_of(platform::cp437_glyph(code).unicode);
  }
  return text;
}

}  // namespace recipes
