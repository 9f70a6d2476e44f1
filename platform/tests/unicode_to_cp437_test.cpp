#include "platform/keys/unicode_to_cp437.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace platform
