// How each code page 437 character is shown on a terminal: box characters,
// accented letters and the glyphs of 1-31 and 127 included (the PC shows a
// glyph for every byte; none of them is a control character here).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

struct Cp437Glyph {
  char32_t unicode;  // the character as Unicode (0x00 shows as a blank)
  char ascii;        // printable ASCII stand-in
  char line_drawing; // VT100 alternate-character-set letter ('q' for a horizontal line), or 0
};

const Cp437Glyph& cp437_glyph(std::uint8_t code);

// The UTF-8 bytes of a character of the Basic Multilingual Plane (every
// code page 437 glyph is one).
std::string utf8_of(char32_t c);

// Code page 437 text (typed, or read from a PC's file) as UTF-8, the text of
// Linux names and terminals: ASCII as it is, each byte above it as its
// glyph's character ("caf\x82" as "café").
std::string utf8_text_of_cp437(std::string_view text);

}  // namespace platform
