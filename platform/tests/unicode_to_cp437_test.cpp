#include "platform/keys/unicode_to_cp437.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/video/cp437.h"

namespace platform {
namespace {

// Typed input and the screen share one table: every character the screen
// shows for a byte 128-255 is read back as that byte.
TEST(UnicodeToCp437, EveryUpperHalfGlyphGivesItsOwnByte) {
  for (int code = 0x80; code <= 0xFF; ++code) {
    const char32_t shown = cp437_glyph(static_cast<std::uint8_t>(code)).unicode;
    EXPECT_EQ(cp437_from_unicode(shown), code) << std::hex << code;
  }
}

TEST(UnicodeToCp437, GlyphsOfControlCodesGiveNoByte) {
  EXPECT_EQ(cp437_from_unicode(cp437_glyph(0x01).unicode), std::nullopt);  // smiling face, not Ctrl+A
  EXPECT_EQ(cp437_from_unicode(cp437_glyph(0x1B).unicode), std::nullopt);  // left arrow, not Esc
  EXPECT_EQ(cp437_from_unicode(U'\u20AC'), std::nullopt);                  // euro sign: not in the code page
}

// A name shown or printed is code page 437 text without a control code:
// nothing in it can end a line, ring the bell or move the cursor.
TEST(UnicodeToCp437, NamesOfTheLinuxWorldBecomeCodePageTextWithoutControlCodes) {
  const struct {
    const char* what;
    std::string name;
    std::string shown;
  } cases[] = {
      {"plain ASCII", "/srv/disk1", "/srv/disk1"},
      {"accents the code page has", "/srv/caf\xC3\xA9 \xC3\xBC", "/srv/caf\x82 \x81"},
      {"a character it lacks", "price \xE2\x82\xAC" "5", "price ?5"},
      {"line ends and the bell", "inj\nEVIL     EXE\r\a", "inj?EVIL     EXE??"},
      {"escape and delete", "a\x1B[2Jb\x7F", "a?[2Jb?"},
      {"a glyph of a control code, typed", "smile \xE2\x98\xBA", "smile ?"},
      {"bytes that are no UTF-8 stay", "\x82\xFF", "\x82\xFF"},
      {"an overlong form is no UTF-8", "\xC0\xAF", "\xC0\xAF"},
      {"a byte past UTF-8's leads before two that could follow one", "\xF6\x81\x82", "\xF6\x81\x82"},
  };
  for (const auto& c : cases) EXPECT_EQ(cp437_text_of(c.name), c.shown) << c.what;
}

}  // namespace
}  // namespace platform
