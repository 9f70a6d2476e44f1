// The bytes that show each code page 437 character on a terminal: its UTF-8
// form in a UTF-8 locale; elsewhere the locale's own character where it has
// one, else the terminal's line drawing (smacs) for box characters, else an
// ASCII stand-in.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/video/terminal_caps.h"

namespace platform {

struct GlyphBytes {
  std::string bytes;
  bool line_drawing = false;  // sent between smacs and rmacs
};

using GlyphTable = std::array<GlyphBytes, 256>;

// UTF-8 for every character.
GlyphTable utf8_glyphs();

// For the current C locale (LC_CTYPE) and the terminal's line drawing.
GlyphTable locale_glyphs(const TerminalCaps& caps);

// Whether the current locale's character set is UTF-8.
bool locale_is_utf8();

}  // namespace platform
