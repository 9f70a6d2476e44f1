// recipes --find from a shell: the lines of the recipes that hold every
// word, in the order of their numbers, for words of each kind of field, in
// either case and with or without accents; grep's exit statuses; a table
// that cannot be read is an error, never "nothing found"; and the shell
// gets UTF-8 and lines it can split at their tabs.
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "platform/files/file_system.h"
#include "platform/testing/test_files.h"

namespace recipes::testing {
namespace {

using data::testing::with_remarks;

// Takes the record by value and returns it, so that it can be wrapped around recipe() within a
// list.
RECIPE_REC with_hints(RECIPE_REC r, std::string_view hint1, std::string_view hint2) {
  put_text(r.HINT1, sizeof r.HINT1, hint1);
  put_text(r.HINT2, sizeof r.HINT2, hint2);
  return r;
}

// A table of four recipes in which the words for the single fields each occur in one field only,
// such as "torch" in a hint and "quarts" in the remarks.
class FindCommandTest : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    // Stored as 204, 101, 7, 204, so that output in number order cannot be mere file order. The
    // name of 101 is in code page 437, where \x8A, \x96 and \x82 are è, û and é; its last e stands
    // in a literal of its own, being a hex digit.
    make_recipes({
        recipe(204, "Potato Leek Soup", "Soups", {"Leeks, 3", "Potatoes, 4"}, {"Simmer until soft."}),
        with_hints(recipe(101, "Cr\x8Ame Br\x96l\x82" "e", "Desserts", {"Cream, 2 cups"}, {"Chill overnight."}),
                   "Torch just before serving", ""),
        with_remarks(recipe(7, "Lemonade", "Drinks", {"Lemons, 6"}, {"Stir well."}), "Makes 2 quarts"),
        recipe(204, "Leek Tart", "Tarts", {"Pastry, 1 sheet"}, {"Bake until golden, then chill."}),
    });
  }
};

// The words given after --find and the exact output; empty output also means that status 1 is
// expected.
struct FindCase {
  const char* name;
  std::vector<const char*> words;
  std::string lines;
};

class FindWordsTest : public FindCommandTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindWordsTest, ListsTheRecipesHoldingEveryWordInNumberOrder) {
  std::vector<const char*> arguments = {"--find"};
  arguments.insert(arguments.end(), GetParam().words.begin(), GetParam().words.end());
  const CommandRun run = command(arguments);
  EXPECT_EQ(run.out, GetParam().lines);
  EXPECT_EQ(run.status, GetParam().lines.empty() ? 1 : 0);
  EXPECT_EQ(run.errors, "");
}

// "chill" is in the instructions of 101 and of Leek Tart; adding "leek" leaves only the tart,
// whether the words come as two arguments or one. A typed é finds the è of Crème, since both count
// as a plain e. After "--" the word -x is searched for, not refused as an option.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindWordsTest,
    ::testing::Values(
        FindCase{"in_the_name", {"leek"}, "204\tPotato Leek Soup\tSoups\n204\tLeek Tart\tTarts\n"},
        FindCase{"in_the_category", {"drinks"}, "7\tLemonade\tDrinks\n"},
        FindCase{"in_an_ingredient_line", {"lemons"}, "7\tLemonade\tDrinks\n"},
        FindCase{"in_an_instruction_line", {"overnight"}, "101\tCr\xC3\xA8me Br\xC3\xBBl\xC3\xA9" "e\tDesserts\n"},
        FindCase{"in_a_hint", {"torch"}, "101\tCr\xC3\xA8me Br\xC3\xBBl\xC3\xA9" "e\tDesserts\n"},
        FindCase{"in_the_remarks", {"quarts"}, "7\tLemonade\tDrinks\n"},
        FindCase{"every_word_in_number_order", {"chill"},
                 "101\tCr\xC3\xA8me Br\xC3\xBBl\xC3\xA9" "e\tDesserts\n204\tLeek Tart\tTarts\n"},
        FindCase{"several_words_all_needed", {"chill", "leek"}, "204\tLeek Tart\tTarts\n"},
        FindCase{"several_words_in_one_argument", {"chill leek"}, "204\tLeek Tart\tTarts\n"},
        FindCase{"capitals", {"LEMONADE"}, "7\tLemonade\tDrinks\n"},
        FindCase{"plain_letters_for_accented_ones", {"BRULEE"}, "101\tCr\xC3\xA8me Br\xC3\xBBl\xC3\xA9" "e\tDesserts\n"},
        FindCase{"accented_letters_typed", {"cr\xC3\xA9me"}, "101\tCr\xC3\xA8me Br\xC3\xBBl\xC3\xA9" "e\tDesserts\n"},
        FindCase{"a_capital_the_code_page_lacks", {"BR\xC3\x9BL\xC3\x89" "E"},  // BRÛLÉE: no Û in code page 437
                 "101\tCr\xC3\xA8me Br\xC3\xBBl\xC3\xA9" "e\tDesserts\n"},
        FindCase{"a_word_beginning_with_a_dash_after_the_double_dash", {"--", "-x"}, ""},
        FindCase{"nothing", {"lamb"}, ""}),
    [](const ::testing::TestParamInfo<FindCase>& info) { return std::string(info.param.name); });

struct FindFailureCase {
  const char* name;
  std::vector<const char*> arguments;
  int status;
  std::string errors;
};

// Built on EditorTest and not on FindCommandTest, so the directory starts without a table. That
// lets each case also check that a failed search makes none.
class FindFailureTest : public EditorTest, public ::testing::WithParamInterface<FindFailureCase> {};

TEST_P(FindFailureTest, IsToldOnTheErrorStreamWithItsStatus) {
  const CommandRun run = command(GetParam().arguments);
  EXPECT_EQ(run.status, GetParam().status);
  EXPECT_EQ(run.errors, GetParam().errors);
  EXPECT_EQ(run.out, "");
  EXPECT_FALSE(platform::file_system().exists(scratch / "RECIPES.DBF")) << "no table made";
}

// The last case gives the euro sign in UTF-8, which code page 437 lacks. With no table there it
// still ends with 1 and not 2: the word is turned down before a missing table could matter.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindFailureTest,
    ::testing::Values(
        FindFailureCase{"no_word", {"--find"}, 2, "recipes: --find needs a word\nTry 'recipes --help' for more information.\n"},
        FindFailureCase{"only_blanks", {"--find", "  "}, 2, "recipes: --find needs a word\nTry 'recipes --help' for more information.\n"},
        FindFailureCase{"an_option", {"--find", "leek", "--cut"}, 2,
                        "recipes: unknown option --cut\nTry 'recipes --help' for more information.\n"},
        FindFailureCase{"no_table", {"--find", "leek"}, 2, "recipes: there is no recipe table RECIPES.DBF in this directory\n"},
        FindFailureCase{"a_character_the_table_cannot_hold", {"--find", "\xE2\x82\xAC"}, 1,
                        "recipes: \"\xE2\x82\xAC\" has a character the recipe table cannot hold: no recipe holds it\n"}),
    [](const ::testing::TestParamInfo<FindFailureCase>& info) { return std::string(info.param.name); });

TEST_F(FindCommandTest, ATableThatCannotBeReadIsAnErrorNotNothingFound) {
  // Another program left a data file of the wrong record length.
  const std::string file = platform::testing::read_file(scratch / "RECIPES.DBF");
  std::string damaged = file;
  // Bytes 10 and 11 of a DBF header hold the record length, low byte first, so this changes the
  // low byte to 16 and leaves the records as they were.
  damaged[10] = 0x10;   // the record length
  platform::testing::write_file(scratch / "RECIPES.DBF", damaged);
  const CommandRun run = command({"--find", "leek"});
  // Status 1 would mean that nothing was found, which a script could not tell from a true answer.
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.errors, "");
}

// The name holds a real tab between "Tab" and "here". It is written as a backslash and a t, and
// the backslash of the category is doubled, so splitting the line at its tabs still gives three
// fields.
TEST_F(FindCommandTest, BytesThatWouldBreakTheLineAreWrittenAsXbtoolWritesThem) {
  make_recipes({recipe(9, "Tab\there", "Back\\slash")});
  const CommandRun run = command({"--find", "here"});
  EXPECT_EQ(run.out, "9\tTab\\there\tBack\\\\slash\n");
  EXPECT_EQ(run.status, 0);
}

TEST_F(FindCommandTest, TheHelpTellsOfFind) {
  const CommandRun help = command({"--help"});
  // The line end is part of the text sought, so nothing may follow WORD... on the usage line.
  EXPECT_NE(help.out.find("recipes --find WORD...\n"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("  --find WORD...    list the recipes"), std::string::npos) << help.out;
}

}  // namespace
}  // namespace recipes::testing
