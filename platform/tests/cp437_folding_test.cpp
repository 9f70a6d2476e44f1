/*
 * Checks the folding of code page 437 characters to a common form, in which case and accents no
 * longer count. A table of single codes pins down chosen letters and characters that must stay as
 * they are. Loops over all 256 codes then check the folding against the glyph table and against
 * itself, and a last test applies it to a whole string.
 */
#include "platform/video/cp437_folding.h"

#include <gtest/gtest.h>

#include "platform/video/cp437.h"

namespace platform {
namespace {

struct FoldingCase {
  const char* name;
  std::uint8_t code;
  std::uint8_t folded;
};

class Cp437FoldingTest : public ::testing::TestWithParam<FoldingCase> {};

TEST_P(Cp437FoldingTest, FoldsTheLetter) { EXPECT_EQ(cp437_folded(GetParam().code), GetParam().folded); }

// '@' and '[' sit right beside the capital letters and catch a range that is one too wide. Folding
// does not always end in ASCII: 0x92 becomes 0x91 and 0xE4 becomes 0xE5.
INSTANTIATE_TEST_SUITE_P(
    Table, Cp437FoldingTest,
    ::testing::Values(FoldingCase{"CapitalA", 'A', 'a'}, FoldingCase{"CapitalZ", 'Z', 'z'},
                      FoldingCase{"SmallQ", 'q', 'q'}, FoldingCase{"Digit", '7', '7'},
                      FoldingCase{"AtSignBeforeA", '@', '@'}, FoldingCase{"BracketAfterZ", '[', '['},
                      FoldingCase{"SmallEAcute", 0x82, 'e'}, FoldingCase{"CapitalEAcute", 0x90, 'e'},
                      FoldingCase{"CapitalCCedilla", 0x80, 'c'}, FoldingCase{"SmallNTilde", 0xA4, 'n'},
                      FoldingCase{"CapitalNTilde", 0xA5, 'n'}, FoldingCase{"SmallYDiaeresis", 0x98, 'y'},
                      FoldingCase{"CapitalAeAsSmallAe", 0x92, 0x91}, FoldingCase{"SmallAeItself", 0x91, 0x91},
                      FoldingCase{"SharpSItself", 0xE1, 0xE1}, FoldingCase{"CapitalSigma", 0xE4, 0xE5},
                      FoldingCase{"CapitalOmegaItself", 0xEA, 0xEA}, FoldingCase{"CentSignItself", 0x9B, 0x9B},
                      FoldingCase{"BoxCharacterItself", 0xC9, 0xC9}, FoldingCase{"NulItself", 0x00, 0x00}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Cp437FoldingTableTest, ALetterFoldedToAPlainOneIsThatLetterOnTheScreen) {
  for (int code = 0; code < 256; ++code) {
    const std::uint8_t folded = cp437_folded(std::uint8_t(code));
    // Codes that fold to themselves or to a code from 0x80 up have no plain letter to compare
    // with.
    if (folded == code || folded >= 0x80) continue;
    // The glyph's ASCII stand-in is the plain letter (É shows as E).
    const char plain = cp437_glyph(std::uint8_t(code)).ascii;
    EXPECT_EQ(cp437_folded(std::uint8_t(plain)), folded) << code;
  }
}

// Text that is already folded can be folded again without harm, so both sides of a comparison may
// go through the same call.
TEST(Cp437FoldingTableTest, FoldingTwiceChangesNothing) {
  for (int code = 0; code < 256; ++code) {
    const std::uint8_t once = cp437_folded(std::uint8_t(code));
    EXPECT_EQ(cp437_folded(once), once) << code;
  }
}

// The literal is broken after \x90 because the E that follows is itself a hex digit and would be
// read as part of the escape.
TEST(Cp437FoldingTableTest, TextIsFoldedByteByByte) {
  // "Crème BRûLÉE, 2 Cups" in code page 437
  EXPECT_EQ(cp437_folded("Cr\x8A" "me BR\x96L\x90" "E, 2 Cups"), "creme brulee, 2 cups");
}

}  // namespace
}  // namespace platform
