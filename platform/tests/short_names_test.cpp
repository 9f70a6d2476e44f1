// The 8.3 names shown for the names of one directory.
#include "platform/dos/short_names.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using Names = std::vector<std::string>;

TEST(ShortNames, NamesThatFitAreShownInUpperCase) {
  EXPECT_TRUE(fits_short_name("hello.c"));
  EXPECT_TRUE(fits_short_name("COMMAND.COM"));
  EXPECT_TRUE(fits_short_name("README"));
  EXPECT_TRUE(fits_short_name("TMPDIR.$$$"));
  EXPECT_TRUE(fits_short_name("A-B_C~1.{X}"));
  EXPECT_FALSE(fits_short_name("DISKCOPYX.COM"));
  EXPECT_FALSE(fits_short_name("HELLO.CPPX"));
  EXPECT_FALSE(fits_short_name("two.dots.txt"));
  EXPECT_FALSE(fits_short_name("with blank.txt"));
  EXPECT_FALSE(fits_short_name("plus+.txt"));
  EXPECT_FALSE(fits_short_name("caf\xc3\xa9.txt"));
  EXPECT_FALSE(fits_short_name(".profile"));
  EXPECT_FALSE(fits_short_name("HELLO."));
  EXPECT_EQ(short_names({"hello.c", "COMMAND.COM", "ReadMe"}), (Names{"HELLO.C", "COMMAND.COM", "README"}));
}

TEST(ShortNames, LongNamesGetSixCharactersATildeAndANumber) {
  struct Case {
    Names names;
    Names shown;
  };
  const Case cases[] = {
      {{"a long name.text"}, {"ALONGN~1.TEX"}},
      {{"two.dots.txt"}, {"TWODOT~1.TXT"}},
      {{"plus+sign.txt"}, {"PLUS_S~1.TXT"}},
      {{"caf\xc3\xa9.txt"}, {"CAF_~1.TXT"}},  // one "_" for the whole UTF-8 character
      {{"Makefile.in.old"}, {"MAKEFI~1.OLD"}},
      {{"Documentation"}, {"DOCUME~1"}},
      // Alike names count up in byte order of the real names, whatever order they come in.
      {{"report 2.txt", "report 1.txt"}, {"REPORT~2.TXT", "REPORT~1.TXT"}},
      // A fitting name keeps its own name; a long one steps around it.
      {{"REPORT~1.TXT", "report 1.txt"}, {"REPORT~1.TXT", "REPORT~2.TXT"}},
      // Two spellings of one 8.3 name: the first in byte order keeps it.
      {{"hello.c", "HELLO.C"}, {"HELLO~1.C", "HELLO.C"}},
  };
  for (const Case& c : cases) EXPECT_EQ(short_names(c.names), c.shown) << c.names[0];
}

TEST(ShortNames, FromTheTenthOnTheNameGivesWayToTheNumber) {
  Names names;
  for (int i = 0; i < 11; ++i) names.push_back("longname " + std::string(1, static_cast<char>('a' + i)) + ".txt");
  const Names shown = short_names(names);
  EXPECT_EQ(shown[0], "LONGNA~1.TXT");
  EXPECT_EQ(shown[8], "LONGNA~9.TXT");
  EXPECT_EQ(shown[9], "LONGN~10.TXT");
  EXPECT_EQ(shown[10], "LONGN~11.TXT");
}

}  // namespace
}  // namespace platform
