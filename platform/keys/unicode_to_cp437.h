// Which code page 437 byte shows a Unicode character, for typed input and
// for names of the Linux world shown or printed: the suite keeps every text
// in code page 437.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The byte for `character`: ASCII as itself, the accented letters, symbols,
// box and block characters of 128-255 as their code, and nothing for a
// character the code page lacks. The glyphs code page 437 shows for the
// control codes 1-31 and 127 are not mapped back: typing them must not give
// a control key.
std::optional<std::uint8_t> cp437_from_unicode(char32_t character);

// Text of the Linux world (a file or folder name, a path, a reason) as code
// page 437 text to show or print: UTF-8 characters as their byte ("café" as
// 63 61 66 82), a character the code page lacks and every control character
// as "?", so that no name can make a line end, ring the bell or move the
// cursor. Bytes that are no UTF-8 are taken as code page 437 already.
std::string cp437_text_of(std::string_view text);

}  // namespace platform
