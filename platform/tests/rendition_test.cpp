/*
 * Checks how AttributeMap turns a PC attribute byte into a rendition, and a character with its
 * attribute into the look that is compared. The map is told whether the screen is monochrome, how
 * many colours there are and which flags the terminal can show. The colour and monochrome tables
 * run through the same AttributeCase and are named by attribute_name.
 */
#include "platform/video/rendition.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace platform {
namespace {

constexpr std::uint8_t kAllFlags = kBold | kUnderline | kBlink | kReverse;

struct AttributeCase {
  std::uint8_t attribute;
  Rendition expected;
};

// "Attribute1F" for the case of attribute 0x1F.
std::string attribute_name(const ::testing::TestParamInfo<AttributeCase>& info) {
  // "Attribute", two hex digits and the closing zero take 12 bytes.
  char name[16];
  std::snprintf(name, sizeof name, "Attribute%02X", info.param.attribute);
  return name;
}

class ColourTest : public ::testing::TestWithParam<AttributeCase> {};

// The low four bits are the foreground, the next three the background and the top bit blink. 0x8C
// has foreground 12, bright PC red, which is ANSI 1 + 8 = 9, on black, blinking.
TEST_P(ColourTest, SixteenColourTerminal) {
  const AttributeMap map(false, 256, kAllFlags);
  EXPECT_EQ(map.rendition(GetParam().attribute), GetParam().expected);
}

// PC blue (1) is ANSI 4, PC brown (6) ANSI 3, PC cyan (3) ANSI 6.
INSTANTIATE_TEST_SUITE_P(Attributes, ColourTest,
                         ::testing::Values(AttributeCase{0x1F, {15, 4, 0}}, AttributeCase{0x6F, {15, 3, 0}},
                                           AttributeCase{0x03, {6, 0, 0}}, AttributeCase{0x07, {7, 0, 0}},
                                           AttributeCase{0x4F, {15, 1, 0}}, AttributeCase{0x8C, {9, 0, kBlink}}),
                         attribute_name);

TEST(EightColourTest, BrightForegroundIsBold) {
  const AttributeMap map(false, 8, kAllFlags);
  EXPECT_EQ(map.rendition(0x1F), (Rendition{7, 4, kBold}));
  // The mask clears the blink and bright bits: 0x1F becomes 0x17, the same colours without bold.
  EXPECT_EQ(map.rendition(0x1F & 0x77), (Rendition{7, 4, 0}));
}

class MonochromeTest : public ::testing::TestWithParam<AttributeCase> {};

TEST_P(MonochromeTest, PaletteAsFlags) {
  const AttributeMap map(true, 0, kAllFlags);
  EXPECT_EQ(map.rendition(GetParam().attribute), GetParam().expected);
}

// Colours stay at the default, and the byte speaks through flags: 1 in the low three bits
// underlines, the bright bit adds bold, 0x70 reverses.
INSTANTIATE_TEST_SUITE_P(
    Palette, MonochromeTest,
    ::testing::Values(AttributeCase{0x07, {-1, -1, 0}}, AttributeCase{0x0F, {-1, -1, kBold}},
                      AttributeCase{0x01, {-1, -1, kUnderline}}, AttributeCase{0x09, {-1, -1, kBold | kUnderline}},
                      AttributeCase{0x70, {-1, -1, kReverse}}, AttributeCase{0x87, {-1, -1, kBlink}},
                      AttributeCase{0xF0, {-1, -1, kReverse | kBlink}}, AttributeCase{0x8F, {-1, -1, kBold | kBlink}}),
    attribute_name);

// A space or a zero character shows no foreground, so 0x03 and 0x07 look alike on it, while 0x13
// differs by its background.
TEST(LookTest, BlanksKeepOnlyTheirBackground) {
  const AttributeMap map(false, 256, kAllFlags);
  EXPECT_EQ(map.look({0x20, 0x03}), map.look({0x20, 0x07}));
  EXPECT_EQ(map.look({0x00, 0x03}), blank_look(0));
  EXPECT_EQ(map.look({'x', 0x00}), blank_look(0)) << "black on black shows nothing";
  EXPECT_NE(map.look({0x20, 0x13}), map.look({0x20, 0x03}));
}

// A reversed space is a visible bar, so it must not count as blank.
TEST(LookTest, MonochromeZeroShowsNothingAndReverseBlanksShow) {
  const AttributeMap map(true, 0, kAllFlags);
  EXPECT_EQ(map.look({'x', 0x00}), blank_look(kDefaultColour));
  EXPECT_FALSE(map.look({0x20, 0x70}).is_blank());
}

// The terminal has bold alone: 0x8F loses its blink and keeps bold, and 0x87 is left plain.
TEST(LookTest, FlagsTheTerminalLacksAreDropped) {
  const AttributeMap map(true, 0, kBold);
  EXPECT_EQ(map.rendition(0x87), (Rendition{-1, -1, 0}));
  EXPECT_EQ(map.rendition(0x8F), (Rendition{-1, -1, kBold}));
}

}  // namespace
}  // namespace platform
