/*
 * Builds the 256-entry table of bytes that show each code page 437 character on the terminal. A
 * UTF-8 locale gets the encoded code points; in another, each character takes the first that works
 * of its ASCII byte, the locale's own encoding, a line-drawing character and a plain substitute.
 */
#include "platform/video/glyph_table.h"

#include <langinfo.h>

#include <climits>
#include <cstring>
#include <cwchar>

#include "platform/video/cp437.h"

namespace platform {
namespace {


// The terminal's character for a VT100 line-drawing letter (acsc pairs),
// or 0 when it has none.
char line_drawing_char(const TerminalCaps& caps, char letter) {
  if (letter == 0 || caps.enter_line_drawing.empty() || caps.exit_line_drawing.empty()) return 0;
  const std::string& map = caps.line_drawing_map;
  // Steps by pairs so that a value is never taken for a letter: in "q-x|" the letter x is found at
  // index 2 and gives |. An odd last character is ignored.
  for (std::size_t i = 0; i + 1 < map.size(); i += 2) {
    if (map[i] == letter) return map[i + 1];
  }
  return 0;
}

}  // namespace

bool locale_is_utf8() {
  // The codeset is that of the current locale, so setlocale() must have run before for the user's
  // settings to count.
  const char* codeset = nl_langinfo(CODESET);
  return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

GlyphTable utf8_glyphs() {
  GlyphTable table;
  for (int code = 0; code < 256; ++code) {
    table[static_cast<std::size_t>(code)].bytes = utf8_of(cp437_glyph(static_cast<std::uint8_t>(code)).unicode);
  }
  return table;
}

GlyphTable locale_glyphs(const TerminalCaps& caps) {
  if (locale_is_utf8()) return utf8_glyphs();
  GlyphTable table;
  for (int code = 0; code < 256; ++code) {
    const Cp437Glyph& glyph = cp437_glyph(static_cast<std::uint8_t>(code));
    GlyphBytes& out = table[static_cast<std::size_t>(code)];
    char buffer[MB_LEN_MAX];
    std::mbstate_t state{};
    const std::size_t length = std::wcrtomb(buffer, static_cast<wchar_t>(glyph.unicode), &state);
    if (glyph.unicode < 0x80) {
      out.bytes = std::string(1, static_cast<char>(glyph.unicode));
    } else if (length != static_cast<std::size_t>(-1)) {
      out.bytes.assign(buffer, length);
    } else if (const char drawn = line_drawing_char(caps, glyph.line_drawing); drawn != 0) {
      out.bytes = std::string(1, drawn);
      out.line_drawing = true;
    } else {
      out.bytes = std::string(1, glyph.ascii);
    }
  }
  return table;
}

}  // namespace platform
