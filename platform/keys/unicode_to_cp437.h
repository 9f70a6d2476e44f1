// Which code page 437 byte shows a Unicode character, for typed input: the
// suite keeps every text in code page 437.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// The byte for `character`: ASCII as itself, the accented letters, symbols,
// box and block characters of 128-255 as their code, and nothing for a
// character the code page lacks. The glyphs code page 437 shows for the
// control codes 1-31 and 127 are not mapped back: typing them must not give
// a control key.
std::optional<std::uint8_t> cp437_from_unicode(char32_t character);

}  // namespace platform
