// A manual page turned into a man page: the inline marks and escapes, each
// kind of block, and pages that cannot be turned.
#include "docs/tools/markdown_to_roff.h"

#include <gtest/gtest.h>

#include <string>

namespace manual {
namespace {

// Marks nest: code closing inside italic text goes back to \fI, not \fR. A mark left open is
// closed at the end of the text, while a star with a space after it stays a plain star.
TEST(RoffText, MarksBecomeFontsAndSpecialCharactersAreEscaped) {
  struct Case {
    const char* markdown;
    const char* roff;
  };
  // A leading dot or single quote gets \& in front because roff would otherwise read the line as a
  // request. Backslashes are doubled for C++, so "\\-" here is the two characters \- in the
  // output.
  const Case cases[] = {
      {"plain words", "plain words"},
      {"run `xbtool check` now", "run \\fBxbtool check\\fR now"},
      {"**bold** and *italic*", "\\fBbold\\fR and \\fIitalic\\fR"},
      {"*one `code` inside*", "\\fIone \\fBcode\\fI inside\\fR"},
      {"see [the settings](settings.md).", "see the settings."},
      {"A:*.COM and 2 * 3", "A:*.COM and 2 * 3"},  // no emphasis without a closing star
      {"--help -s", "\\-\\-help \\-s"},
      {"C:\\RECIPES", "C:\\eRECIPES"},
      {"a \\| b \\* c", "a | b * c"},
      {".hidden file", "\\&.hidden file"},
      {"'quoted' first", "\\&'quoted' first"},
      {"caf\u00e9 \u2014 r\u00e9sum\u00e9 \u2192 next", "caf\\['e] \\(em r\\['e]sum\\['e] \\(-> next"},
      {"**left open", "\\fBleft open\\fR"},
  };
  for (const Case& c : cases) {
    const RoffText converted = roff_text(c.markdown);
    // The error goes first: a refused text must not pass just because its roff happens to match.
    EXPECT_EQ(converted.error, "") << c.markdown;
    EXPECT_EQ(converted.roff, c.roff) << c.markdown;
  }
}

TEST(RoffText, ACharacterWithoutARoffNameIsRefused) {
  // The last text has its character between backquotes, so code is held to the same rule as plain
  // words.
  for (const char* markdown : {"a \u2550 frame", "\u2665", "`\u00a7 in code`"}) {
    EXPECT_NE(roff_text(markdown).error, "") << markdown;
  }
}

TEST(ManPage, EachKindOfBlock) {
  // The blocks meet at their edges here: a blank line inside the code, a comment right between a
  // paragraph and a list, an item running over two lines, a cell with an escaped bar and a row
  // whose last cell is empty.
  const char* markdown =
      "# demo(1) - shows the blocks\n"
      "\n"
      "## Synopsis\n"
      "\n"
      "    demo [-x] FILE\n"
      "\n"
      "    .dot line\n"
      "\n"
      "## Description\n"
      "\n"
      "First paragraph\n"
      "goes on here.\n"
      "\n"
      "Second paragraph.\n"
      "<!-- a comment\n"
      "over two lines -->\n"
      "- an item\n"
      "  continued\n"
      "- another\n"
      "\n"
      "### Table\n"
      "\n"
      "| name | meaning | default |\n"
      "|---|---|---|\n"
      "| `-x` | the x \\| y | none |\n"
      "| `-y` | plain | |\n";
  const auto page = man_page_of(markdown, "suite 1.0");
  // The message after << is built only when the check fails, so std::get<PageError> is not reached
  // for a good page, where it would throw.
  ASSERT_TRUE(std::holds_alternative<ManPage>(page)) << std::get<PageError>(page).reason;
  const ManPage& man = std::get<ManPage>(page);
  EXPECT_EQ(man.name, "demo");
  EXPECT_EQ(man.section, "1");
  // The whole text is compared, so the order of requests and each line end count. The empty
  // default of -y must leave neither a .br nor a label.
  EXPECT_EQ(man.roff,
            ".TH \"DEMO\" \"1\" \"\" \"suite 1.0\" \"Recipe suite manual\"\n"
            ".SH NAME\n"
            "demo \\- shows the blocks\n"
            ".SH \"SYNOPSIS\"\n"
            ".RS 4\n.nf\n"
            "demo [\\-x] FILE\n"
            "\\&\n"
            "\\&.dot line\n"
            ".fi\n.RE\n"
            ".SH \"DESCRIPTION\"\n"
            "First paragraph goes on here.\n"
            ".PP\n"
            "Second paragraph.\n"
            ".IP \\(bu 2\n"
            "an item continued\n"
            ".IP \\(bu 2\n"
            "another\n"
            ".SS \"Table\"\n"
            ".TP\n"
            "\\fB\\-x\\fR\n"
            "the x | y\n"
            ".br\n"
            "default: none\n"
            ".TP\n"
            "\\fB\\-y\\fR\n"
            "plain\n");
}

TEST(ManPage, PagesThatCannotBeTurnedSayWhereAndWhy) {
  struct Case {
    const char* markdown;
    int line;
  };
  const Case cases[] = {
      {"The manual\n\ntext\n", 1},            // no man page title
      {"# demo - no section\n", 1},
      {"# demo(1) - fine\n\n## Notes\n\nA \u2550 here.\n", 5},
  };
  for (const Case& c : cases) {
    const auto page = man_page_of(c.markdown, "suite 1.0");
    ASSERT_TRUE(std::holds_alternative<PageError>(page)) << c.markdown;
    EXPECT_EQ(std::get<PageError>(page).line, c.line) << c.markdown;
    EXPECT_NE(std::get<PageError>(page).reason, "");
  }
}

}  // namespace
}  // namespace manual
