/*
 * Checks copying into, reading from and measuring character fields of fixed width, where a full
 * field has no closing NUL. The copy runs between guard bytes, so a write outside the field shows
 * as well as wrong content.
 */
#include "runtime/core/fixed_field.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// A field with guard bytes around it, so that writes past the width show.
struct GuardedField {
  // Two guards, five field bytes, two guards: 2 + 5 + 2 = 9.
  std::array<char, 9> bytes;
  GuardedField() { bytes.fill('#'); }
  char* field() { return bytes.data() + 2; }
  std::string field_bytes(int width) const { return std::string(bytes.data() + 2, width); }
};

struct FcopyCase {
  const char* name;
  const char* text;
  const char* expected;  // the five field bytes, NUL written as '.'
  friend void PrintTo(const FcopyCase& c, std::ostream* os) { *os << (c.text ? c.text : "null"); }
};

class FcopyTest : public ::testing::TestWithParam<FcopyCase> {};

TEST_P(FcopyTest, CopiesAndPadsWithNul) {
  GuardedField guarded;
  char* end = FCOPY(guarded.field(), GetParam().text, 5);
  // The result is the byte after the field, not after the text: "AB" also gives field + 5.
  EXPECT_EQ(end, guarded.field() + 5);
  std::string shown = guarded.field_bytes(5);
  // `expected` is a C string, which a real NUL would end early, so padding is compared as dots.
  for (char& c : shown) {
    if (c == '\0') c = '.';
  }
  EXPECT_EQ(shown, GetParam().expected);
  EXPECT_EQ(guarded.bytes[1], '#');
  EXPECT_EQ(guarded.bytes[7], '#');
}

INSTANTIATE_TEST_SUITE_P(Texts, FcopyTest,
                         ::testing::Values(FcopyCase{"Longer", "ABCDEFG", "ABCDE"}, FcopyCase{"Shorter", "AB", "AB..."},
                                           FcopyCase{"Exact", "ABCDE", "ABCDE"}, FcopyCase{"Empty", "", "....."},
                                           FcopyCase{"Null", nullptr, "....."}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(FstrcpyTest, FullFieldWithoutNulGivesWholeText) {
  const char field[5] = {'A', 'B', 'C', 'D', 'E'};
  // Five characters and the NUL that FSTRCPY adds.
  char destination[6] = "#####";
  EXPECT_EQ(FSTRCPY(destination, field, 5), destination);
  EXPECT_STREQ(destination, "ABCDE");
}

TEST(FstrcpyTest, StopsAtNulAndNullFieldIsEmpty) {
  // The X bytes lie within the width but after the NUL, so they must not be copied.
  const char field[5] = {'A', 'B', '\0', 'X', 'X'};
  char destination[6] = "#####";
  EXPECT_STREQ(FSTRCPY(destination, field, 5), "AB");
  EXPECT_STREQ(FSTRCPY(destination, nullptr, 5), "");
}

TEST(FstrlenTest, CountsUpToNulOrWidth) {
  const char full[3] = {'A', 'B', 'C'};
  const char part[3] = {'A', '\0', 'C'};
  EXPECT_EQ(FSTRLEN(full, 3), 3);
  EXPECT_EQ(FSTRLEN(part, 3), 1);
  EXPECT_EQ(FSTRLEN(nullptr, 3), 0);
  EXPECT_EQ(FSTRLEN(full, 0), 0);
}

}  // namespace
