/*
 * Runs CVT_STR over a table of texts and flag sets, then checks a null pointer and the two case
 * converters on single strings. The flags are bits that add up: 1 trims the left, 2 trims the
 * right and 4 makes upper case, so 7 does all three, while 8 alone changes nothing.
 */
#include "runtime/core/string_convert.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct ConvertCase {
  const char* name;
  const char* text;
  std::int16_t flags;
  const char* expected;
  friend void PrintTo(const ConvertCase& c, std::ostream* os) { *os << '"' << c.text << "\" " << c.flags; }
};

class CvtStrTest : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(CvtStrTest, ConvertsInPlace) {
  const ConvertCase& c = GetParam();
  // The conversion writes into its argument, so each case works on its own copy of the literal.
  std::string buffer = c.text;
  char* result = CVT_STR(buffer.data(), c.flags);
  // The result must be the start of the buffer, so leading blanks have to go by moving the text
  // down.
  EXPECT_EQ(result, buffer.data());
  EXPECT_STREQ(result, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Flags, CvtStrTest,
    ::testing::Values(ConvertCase{"TrimBothEnds", "  AB  ", 3, "AB"}, ConvertCase{"TrimAndUpper", "ab", 7, "AB"},
                      ConvertCase{"TrimLeading", "  ab  ", 1, "ab  "}, ConvertCase{"TrimTrailing", "  ab  ", 2, "  ab"},
                      ConvertCase{"Upper", "  ab  ", 4, "  AB  "}, ConvertCase{"UnknownFlag", "  ab  ", 8, "  ab  "},
                      ConvertCase{"OnlyBlanks", "    ", 3, ""}, ConvertCase{"Empty", "", 7, ""},
                      // only the blank counts: tabs stay
                      ConvertCase{"TabsStay", "\tab\t", 3, "\tab\t"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CvtStrTest, NullStaysNull) { EXPECT_EQ(CVT_STR(nullptr, 7), nullptr); }

TEST(CaseTest, OnlyAsciiLettersChange) {
  // 0x81 and 0x9A are u and U with diaeresis in code page 437: unchanged.
  std::string text = "aZ09\x81\x9A-z";
  EXPECT_STREQ(CVT_UPPER(text.data()), "AZ09\x81\x9A-Z");
  // Works on the text that the line above left in upper case.
  EXPECT_STREQ(CVT_LOWER(text.data()), "az09\x81\x9A-z");
}

}  // namespace
