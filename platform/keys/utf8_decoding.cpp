/*
 * The lead byte fixes the length and gives the top bits, each continuation byte adds six more, and
 * the range is checked once the whole value is put together.
 */
#include "platform/keys/utf8_decoding.h"

namespace platform {

Utf8Character decode_utf8_character(std::string_view bytes) {
  using Kind = Utf8Character::Kind;
  const auto lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return {Kind::kCharacter, lead, 1};
  std::size_t length = 0;
  char32_t character = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    character = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    character = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    character = lead & 0x07;
  } else {
    return {Kind::kInvalid, 0, 1};
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return {Kind::kIncomplete, 0, i};
    const auto next = static_cast<unsigned char>(bytes[i]);
    if ((next & 0xC0) != 0x80) return {Kind::kInvalid, 0, i};
    // E2 82 AC, for example: the lead leaves 2, then 2 << 6 | 02h is 82h, then 82h << 6 | 2Ch is
    // 20ACh, the euro sign.
    character = (character << 6) | (next & 0x3F);
  }
  // Two bytes need no test, since the lowest lead taken, C2, already gives 80h; E0 80 80 gives 0
  // and is refused here.
  const bool overlong = (length == 3 && character < 0x800) || (length == 4 && character < 0x10000);
  const bool impossible = character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF);
  if (overlong || impossible) return {Kind::kInvalid, 0, length};
  return {Kind::kCharacter, character, length};
}

}  // namespace platform
