#include "platform/video/cp437.h"

#include <gtest/gtest.h>

#include <set>

#include "platform/video/glyph_table.h"
#include "platform/video/terminal_caps.h"

namespace platform {
namespace {

struct GlyphCase {
  const char* name;
  std::uint8_t code;
  char32_t unicode;
  // The letter that selects the shape in the terminal's line drawing set, or 0 when the code has
  // none there.
  char line_drawing;
};

class Cp437Test : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(Cp437Test, ShowsThePcGlyph) {
  EXPECT_EQ(cp437_glyph(GetParam().code).unicode, GetParam().unicode);
  EXPECT_EQ(cp437_glyph(GetParam().code).line_drawing, GetParam().line_drawing);
}

INSTANTIATE_TEST_SUITE_P(Table, Cp437Test,
                         ::testing::Values(GlyphCase{"DoubleTopLeft", 0xC9, U'╔', 'l'},
                                           GlyphCase{"DoubleHorizontal", 0xCD, U'═', 'q'},
                                           GlyphCase{"DoubleVertical", 0xBA, U'║', 'x'},
                                           GlyphCase{"DoubleBottomRight", 0xBC, U'╝', 'j'},
                                           GlyphCase{"SingleCross", 0xC5, U'┼', 'n'},
                                           GlyphCase{"FullBlock", 0xDB, U'█', '0'},
                                           GlyphCase{"EAcute", 0x82, U'é', 0}, GlyphCase{"NTilde", 0xA4, U'ñ', 0},
                                           GlyphCase{"SmilingFace", 0x01, U'☺', 0}, GlyphCase{"Bullet", 0x07, U'•', '~'},
                                           GlyphCase{"House", 0x7F, U'⌂', 0}, GlyphCase{"Nul", 0x00, U' ', 0},
                                           GlyphCase{"LetterA", 0x41, U'A', 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Cp437TableTest, EveryByteIsAPrintableDistinctCharacter) {
  std::set<char32_t> seen;
  // Code 0 is left out because it shows as a blank, just like the space at 0x20; the other 255
  // codes must all differ.
  for (int code = 1; code < 256; ++code) {
    const Cp437Glyph& glyph = cp437_glyph(static_cast<std::uint8_t>(code));
    EXPECT_GE(glyph.unicode, U' ') << code;
    EXPECT_NE(glyph.unicode, U'\x7F') << code;
    EXPECT_TRUE(glyph.ascii >= 0x20 && glyph.ascii < 0x7F) << code;
    seen.insert(glyph.unicode);
  }
  EXPECT_EQ(seen.size(), 255u);
}

TEST(Cp437TableTest, EveryBoxCharacterHasLineDrawing) {
  // The range runs from the single vertical line to the single top left corner and takes in the
  // mixed single and double junctions, which also need a letter.
  for (int code = 0xB3; code <= 0xDA; ++code) EXPECT_NE(cp437_glyph(static_cast<std::uint8_t>(code)).line_drawing, 0) << code;
}

TEST(GlyphTableTest, Utf8BytesOfTheGlyphs) {
  const GlyphTable table = utf8_glyphs();
  // U+2554 takes three bytes in UTF-8 and é takes two, so an entry holds a string and not a single
  // char.
  EXPECT_EQ(table[0xC9].bytes, "\xE2\x95\x94");
  EXPECT_EQ(table[0x82].bytes, "\xC3\xA9");
  EXPECT_EQ(table[0x00].bytes, " ");
  EXPECT_FALSE(table[0xC9].line_drawing);
}

TEST(GlyphTableTest, OutsideUtf8BoxesUseLineDrawingAndLettersTheirAsciiBase) {
  const auto caps = caps_of_terminal_type("xterm-256color");
  ASSERT_TRUE(caps);
  ASSERT_FALSE(locale_is_utf8());  // tests run in the C locale
  const GlyphTable table = locale_glyphs(*caps);
  EXPECT_EQ(table[0xC9].bytes, "l");
  // The flag matters as much as the byte: without it, "l" would be a plain letter and not a
  // corner.
  EXPECT_TRUE(table[0xC9].line_drawing);
  EXPECT_EQ(table[0x82].bytes, "e");
  EXPECT_FALSE(table[0x82].line_drawing);
  EXPECT_EQ(table['A'].bytes, "A");
}

// A recipe's "Flour, \xAC cup" must not read "Flour, 4 cup" where the
// terminal cannot show the fraction: only a digit stands in for a digit.
TEST(GlyphTableTest, NoStandInReadsAsADigitItIsNot) {
  for (int code = 0; code < 256; ++code) {
    const Cp437Glyph& glyph = cp437_glyph(static_cast<std::uint8_t>(code));
    const bool digit = glyph.unicode >= U'0' && glyph.unicode <= U'9';
    EXPECT_EQ(glyph.ascii >= '0' && glyph.ascii <= '9', digit) << std::hex << code;
  }
  const auto caps = caps_of_terminal_type("xterm-256color");
  ASSERT_TRUE(caps);
  // The same rule is checked on the finished table, since that is where the bytes for the terminal
  // are picked.
  const GlyphTable table = locale_glyphs(*caps);
  EXPECT_EQ(table[0xAC].bytes, "?") << "one quarter, in the C locale";
  EXPECT_EQ(table[0xAB].bytes, "?") << "one half";
}

}  // namespace
}  // namespace platform
