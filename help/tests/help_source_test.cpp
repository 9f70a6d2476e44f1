// The plain text sources of shipped help texts: what a text holds, and every
// fault that refuses a source, with its line.
#include "help/source/help_source.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

namespace help {
namespace {

// parse_help_source returns a variant of a SourceError or the texts. An error becomes a non-fatal
// test failure with its line and reason, and the empty list returned then trips the caller's size
// assertion before a text is indexed.
std::vector<SourceText> texts_of(std::string_view source) {
  auto parsed = parse_help_source(source);
  if (const auto* error = std::get_if<SourceError>(&parsed)) {
    ADD_FAILURE() << "line " << error->line << ": " << error->reason;
    return {};
  }
  return std::get<std::vector<SourceText>>(parsed);
}

TEST(HelpSourceTest, TextsKeepTheirLinesAndOrder) {
  // LF and CR LF ends are mixed on purpose, and the last line has no end at all. The result has a
  // plain LF after each line, whichever end the source used.
  const auto texts = texts_of(
      "@# the texts of a program\n"
      "\n"
      "@help 14\r\n"
      " EDITOR\r\n"
      "\tindented @ and # kept\r\n"
      "@# a comment inside a text is left out\n"
      "\n"
      "second paragraph\n"
      "\n"
      "\n"
      "@help 1\n"
      "menu");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].number, 14);
  // The "@#" line goes without leaving a blank line, while the blank line after it stays as the
  // paragraph break.
  EXPECT_EQ(texts[0].text, " EDITOR\n\tindented @ and # kept\n\nsecond paragraph\n") << "blank lines at the end dropped";
  EXPECT_EQ(texts[1].number, 1);
  EXPECT_EQ(texts[1].text, "menu\n");
}

// A heading followed by blank lines, or by nothing up to the end of the source, still gives an
// entry. It is not dropped, so the number exists with an empty text.
TEST(HelpSourceTest, AnEmptyTextStaysEmpty) {
  const auto texts = texts_of("@help 3\n\n\n@help 4\n");
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0].text, "");
  EXPECT_EQ(texts[1].text, "");
}

struct Fault {
  // Also becomes the suffix of the test's name, so it must be unique in the list and made of
  // letters, digits and underscores.
  const char* name;
  std::string source;
  int line;
};

class HelpSourceFaultTest : public ::testing::TestWithParam<Fault> {};

TEST_P(HelpSourceFaultTest, IsRefusedWithItsLine) {
  const auto parsed = parse_help_source(GetParam().source);
  // This assertion has to come first: std::get on the other alternative would throw instead of
  // failing with a message.
  ASSERT_TRUE(std::holds_alternative<SourceError>(parsed));
  EXPECT_EQ(std::get<SourceError>(parsed).line, GetParam().line) << std::get<SourceError>(parsed).reason;
}

// The expected line is the one to blame. A repeated number is reported at its second heading (3),
// but a text that is too long at its own heading (1), not where it overflows. There the two lines
// take 2 * (4095 + 2) = 8194 bytes with CR LF, so neither line is too long alone, only their sum.
INSTANTIATE_TEST_SUITE_P(
    Faults, HelpSourceFaultTest,
    ::testing::Values(Fault{"TextBeforeTheFirstHeading", "@# ok\nstray\n@help 1\n", 2},
                      Fault{"UnknownAtLine", "@help 1\ntext\n@helps 2\n", 3},
                      Fault{"NumberZero", "@help 0\n", 1},
                      Fault{"NumberTooHigh", "@help 10923\n", 1},
                      Fault{"NumberWithJunk", "@help 12x\n", 1},
                      Fault{"NoNumber", "@help \n", 1},
                      Fault{"NumberTwice", "@help 2\na\n@help 2\n", 3},
                      Fault{"ByteAboveAscii", "@help 1\nok\ncr\xC3\xA8me\n", 3},
                      Fault{"ControlCharacter", "@help 1\nform\ffeed\n", 2},
                      Fault{"LongerThanTheStoreHolds", "@help 1\n" + std::string(4095, 'x') + "\n" +
                                                           std::string(4095, 'y') + "\n",
                            1}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

TEST(HelpSourceTest, TheLongestTextThatFitsIsKept) {
  // 8191 bytes with CR LF: 8189 characters and one line end.
  const auto texts = texts_of("@help 1\n" + std::string(8189, 'x') + "\n");
  ASSERT_EQ(texts.size(), 1u);
  // 8189 characters and one LF: the parsed text counts its line end as one byte, though the limit
  // is measured with CR LF.
  EXPECT_EQ(texts[0].text.size(), 8190u);
}

}  // namespace
}  // namespace help
