// Import and export of MealMaster files: from a shell (the command line's
// arguments, report, question and counts) and on the screen (the file
// popup, the report window and its choice), the numbers imported recipes
// get, the demo data's MealMaster file, and an export read back.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "platform/files/file_system.h"
#include "platform/core/program_arguments.h"
#include "platform/testing/faulty_file_system.h"
#include "platform/testing/test_files.h"
#include "recipes/transfer/recipe_import.h"
#include "runtime/core/fixed_field.h"

namespace recipes::testing {
namespace {

using platform::testing::read_file;
using platform::testing::write_file;

// Keeps the order of `recipes`, so a caller that compares the result also checks the order in
// which the records came back.
std::vector<std::int16_t> numbers_of(const std::vector<RECIPE_REC>& recipes) {
  std::vector<std::int16_t> numbers;
  for (const RECIPE_REC& r : recipes) numbers.push_back(r.NUMBER);
  return numbers;
}

// The names are compared with plain literals such as "Old Soup", so the fixed-width NAME goes
// through text() first. Accented names come out in the table's code page, not in UTF-8.
std::vector<std::string> names_of(const std::vector<RECIPE_REC>& recipes) {
  std::vector<std::string> names;
  for (const RECIPE_REC& r : recipes) names.push_back(text(r.NAME));
  return names;
}

// The demo recipes of data/demo/recipes.tsv: 37 fields a line, tab-separated.
std::vector<RECIPE_REC> demo_table_recipes() {
  std::vector<RECIPE_REC> recipes;
  std::istringstream lines(read_file(std::string(SUITE_SOURCE_DIR) + "/data/demo/recipes.tsv"));
  for (std::string line; std::getline(lines, line);) {
    std::vector<std::string> fields;
    std::size_t at = 0;
    // Each turn takes the field in front of the next tab and moves `at` past that tab, so two tabs
    // in a row give an empty field and the later fields keep their positions.
    for (std::size_t tab; (tab = line.find('\t', at)) != std::string::npos; at = tab + 1) {
      fields.push_back(line.substr(at, tab - at));
    }
    // The last field has no tab after it, so the loop leaves it to be added here.
    fields.push_back(line.substr(at));
    // A line with fewer tabs is filled up with empty fields, which keeps the fixed indexes below,
    // up to fields[36], inside the vector.
    fields.resize(37);
    // The record starts out cleared because same_records compares its bytes, not its fields.
    RECIPE_REC r{};
    r.NUMBER = static_cast<std::int16_t>(std::atoi(fields[0].c_str()));
    FCOPY(r.NAME, fields[1].c_str(), sizeof r.NAME);
    FCOPY(r.CATAGORY, fields[2].c_str(), sizeof r.CATAGORY);
    for (int k = 0; k < 15; ++k) FCOPY(r.ITEM[k], fields[3 + k].c_str(), sizeof r.ITEM[k]);
    for (int k = 0; k < 15; ++k) FCOPY(r.HOW[k], fields[18 + k].c_str(), sizeof r.HOW[k]);
    FCOPY(r.HINT1, fields[33].c_str(), sizeof r.HINT1);
    FCOPY(r.HINT2, fields[34].c_str(), sizeof r.HINT2);
    r.PREPTIME = static_cast<std::int16_t>(std::atoi(fields[35].c_str()));
    FCOPY(r.REMARKS, fields[36].c_str(), sizeof r.REMARKS);
    recipes.push_back(r);
  }
  return recipes;
}

// Compares the raw bytes of the records, so a difference in how a field is filled after its text
// counts as well. The sizes are compared first, which keeps memcmp from reading past the end of
// the shorter vector, and empty vectors skip the call because their data() may be null.
bool same_records(const std::vector<RECIPE_REC>& a, const std::vector<RECIPE_REC>& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
}

// Adds nothing to EditorTest. It gives these tests a suite name of their own and the parameterised
// classes below a common base.
class ImportExportTest : public EditorTest {};

// Ties the two demo files together: a recipe changed in recipes.tsv has to be changed in
// recipes.mmf too, at the same position, or the byte comparison fails.
TEST_F(ImportExportTest, TheDemoMealMasterFileHoldsTheDemoTablesRecipesAndADozenMore) {
  int replaced = 0;
  const auto read = read_import_file(std::string(SUITE_SOURCE_DIR) + "/data/demo/recipes.mmf", &replaced);
  ASSERT_TRUE(read.ok()) << read.error().reason;
  const std::vector<RECIPE_REC> table = demo_table_recipes();
  ASSERT_EQ(table.size(), 35u);
  // Has to be an ASSERT: the loop below indexes the imported recipes up to the table's size. With
  // 35 recipes in the table the file must hold at least 47.
  ASSERT_GE(read.value().size(), table.size() + 12);
  std::vector<RECIPE_REC> from_file;
  for (std::size_t i = 0; i < table.size(); ++i) {
    RECIPE_REC r = read.value()[i].fitted.record;
    // The reader keeps the number a recipe asks for apart from the record, so it is put in here
    // before the record can equal one built from the table.
    r.NUMBER = read.value()[i].fitted.wanted_number;
    from_file.push_back(r);
  }
  EXPECT_TRUE(same_records(from_file, table)) << "recipes.mmf begins with the recipes of recipes.tsv";
  // A recipe fits when its list of shortfalls is empty. The count runs over the whole file, the
  // extra recipes included.
  const auto not_fitting = [](const ImportedRecipe& r) { return !r.fitted.shortfalls.empty(); };
  EXPECT_EQ(std::count_if(read.value().begin(), read.value().end(), not_fitting), 1)
      << "one recipe too long for the table, for the cut report";
  EXPECT_EQ(replaced, 0);
}

// The round trip is held to the bytes of the records, numbers included, so anything the export
// leaves out or the import reads differently shows up here.
TEST_F(ImportExportTest, AnExportImportedIntoAnotherTableGivesTheSameRecords) {
  make_recipes(demo_table_recipes());
  const CommandRun exported = command({"--export", "Demo.MMF"});
  EXPECT_EQ(exported.status, 0) << exported.errors;
  EXPECT_EQ(exported.out, "35 recipes written to Demo.MMF\n");
  EXPECT_NE(read_file(scratch / "Demo.MMF").find("\r\nMMMMM\r\n"), std::string::npos) << "CR LF line ends";
  platform::testing::make_directory(scratch / "other");
  // The import runs in an empty directory, so it makes a table of its own there. In the first
  // directory the 35 numbers are already taken and the recipes would get others.
  platform::testing::InDirectory other(scratch / "other");
  const CommandRun imported = command({"--import", "../demo.mmf"});  // found whatever its case
  EXPECT_EQ(imported.status, 0) << imported.errors;
  EXPECT_EQ(imported.out, "../demo.mmf: 35 recipes\n35 recipes imported\n");
  EXPECT_TRUE(same_records(stored_recipes(), demo_table_recipes()));
}

// Wanted numbers that are free are settled before any other number is given out. 101 is in the
// table, so "Wants 101" has to wait. 102 is free and goes to the third recipe, although two
// recipes before it still need a number. The rest then get 103, 104 and 105 in file order, counted
// on from the highest number and not from the gap after 5.
TEST_F(ImportExportTest, WantedNumbersAreKeptWhenFreeAndTheOthersGetTheNextFreeOnes) {
  make_recipes({recipe(101, "Old Bread", ""), recipe(5, "Old Soup", "")});
  write_file(scratch / "in.mmf",
             "MMMMM Meal-Master\n Title: Wants 101\n\nRecipe number: 101\nMMMMM\n"
             "MMMMM Meal-Master\n Title: No number\n\nStir.\nMMMMM\n"
             "MMMMM Meal-Master\n Title: Wants 102\n\nRecipe number: 102\nMMMMM\n"
             "MMMMM Meal-Master\n Title: Wants 102 too\n\nRecipe number: 102\nMMMMM\n");
  const CommandRun run = command({"--import", "in.mmf"});
  EXPECT_EQ(run.status, 0) << run.errors;
  // A recipe is reported only when it asked for a number and got another; "No number" became 104
  // without a word.
  EXPECT_EQ(run.out,
            "in.mmf: 4 recipes\n"
            "in.mmf, line 1: \"Wants 101\": number 101 is taken, it became 103\n"
            "in.mmf, line 16: \"Wants 102 too\": number 102 is taken, it became 105\n"
            "4 recipes imported\n");
  EXPECT_EQ(names_of(stored_recipes()),
            (std::vector<std::string>{"Old Soup", "Old Bread", "Wants 102", "Wants 101", "No number", "Wants 102 too"}));
  EXPECT_EQ(numbers_of(stored_recipes()), (std::vector<std::int16_t>{5, 101, 102, 103, 104, 105}));
}

// One way to settle what happens to the recipe that does not fit. `arguments` come before the file
// name, `answers` is what the program reads as the user's typing, `stored` is the number of
// recipes in the table afterwards, and `last_line` is matched against the end of the output only.
struct AnswerCase {
  const char* name;
  std::vector<const char*> arguments;
  std::string answers;
  int status;
  std::size_t stored;
  std::string last_line;
};

class ImportAnswerTest : public ImportExportTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(ImportAnswerTest, DecidesWhatBecomesOfTheRecipesThatDoNotFit) {
  const AnswerCase& c = GetParam();
  write_file(scratch / "cases.mmf", read_file(fixture("importer_cases.mmf")));
  // The case is const and shared, so the file name is added to a copy.
  std::vector<const char*> arguments = c.arguments;
  arguments.push_back("cases.mmf");
  const CommandRun run = command(arguments, c.answers);
  EXPECT_EQ(run.status, c.status) << run.errors;
  EXPECT_EQ(stored_recipes().size(), c.stored);
  EXPECT_TRUE(run.out.ends_with(c.last_line)) << run.out;
  const bool asked = run.out.find("Cut them to fit (c), skip them (s), or import nothing (n)? ") != std::string::npos;
  // One argument means a bare --import, the form that has to ask. With --cut or --skip the answer
  // is already given and the question must not appear.
  EXPECT_EQ(asked, c.arguments.size() == 1) << run.out;
  // The report is expected in all the cases, also when an option has made the question needless.
  EXPECT_NE(run.out.find("1 recipe does not fit the recipe table:\n"
                         "  cases.mmf, line 39: \"Much Too Long For The Table Of Recipes\"\n"
                         "      title: 38 characters, 30 fit\n"),
            std::string::npos)
      << run.out;
  // Importing nothing must not leave an empty table behind, so the file itself is looked for, not
  // just its records.
  if (c.stored == 0) {
    EXPECT_FALSE(platform::file_system().exists(scratch / "RECIPES.DBF")) << "no table made";
  }
}

// The fixture holds four recipes, one of them too long: cutting stores 4, skipping 3. Whole words
// and capitals count as answers ("skip", "C"), while "maybe" brings the question again. Input that
// ends without an answer imports nothing, like "n", but with status 1 instead of 0, and the output
// stops right after the question.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImportAnswerTest,
    ::testing::Values(
        AnswerCase{"cut", {"--import"}, "c\n", 0, 4, "4 recipes imported, 1 of them cut to fit\n"},
        AnswerCase{"skip", {"--import"}, "skip\n", 0, 3, "3 recipes imported; 1 skipped\n"},
        AnswerCase{"nothing", {"--import"}, "n\n", 0, 0, "Nothing imported\n"},
        AnswerCase{"asked_again_until_an_answer", {"--import"}, "maybe\nC\n", 0, 4, "1 of them cut to fit\n"},
        AnswerCase{"no_answer_at_all", {"--import"}, "", 1, 0, "? \n"},
        AnswerCase{"cut_given", {"--import", "--cut"}, "", 0, 4, "4 recipes imported, 1 of them cut to fit\n"},
        AnswerCase{"skip_given", {"--import", "--skip"}, "", 0, 3, "3 recipes imported; 1 skipped\n"}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

// Status 2 goes with a command line that makes no sense, status 1 with a file or table that cannot
// be used.
struct FailureCase {
  const char* name;
  std::vector<const char*> arguments;
  int status;
  std::string errors;  // the beginning of what the error stream gets
};

class CommandFailureTest : public ImportExportTest, public ::testing::WithParamInterface<FailureCase> {};

// All the cases run beside the same two files, whether they name them or not, and none of them may
// make a table, the exports included.
TEST_P(CommandFailureTest, IsToldOnTheErrorStreamWithItsStatus) {
  const FailureCase& c = GetParam();
  write_file(scratch / "letter.txt", "Dear cook,\nno recipes here.\n");
  // Opening a pipe for reading normally waits for a writer. None comes here, so an import that
  // simply opened the pipe would hang the test instead of failing it.
  ASSERT_EQ(::mkfifo((scratch / "pipe.mmf").c_str(), 0600), 0);  // no program writes into it
  const CommandRun run = command(c.arguments);
  EXPECT_EQ(run.status, c.status);
  // Only the beginning is compared, which lets a case stop before the system's own reason, as
  // "cannot read missing.mmf: " does.
  EXPECT_TRUE(run.errors.starts_with(c.errors)) << run.errors;
  EXPECT_FALSE(platform::file_system().exists(scratch / "RECIPES.DBF")) << "no table made";
}

// The wrong command lines are refused before a file is looked at: "cases.mmf" does not exist here,
// yet the word alone gives status 2 and not the status 1 of a missing file.
INSTANTIATE_TEST_SUITE_P(
    Cases, CommandFailureTest,
    ::testing::Values(
        FailureCase{"import_without_a_file", {"--import"}, 2, "recipes: --import needs a file\nTry 'recipes --help'"},
        FailureCase{"export_of_two_files", {"--export", "a", "b"}, 2, "recipes: --export takes one file\n"},
        FailureCase{"cut_and_skip", {"--import", "--cut", "--skip", "a"}, 2, "recipes: --cut or --skip, not both\n"},
        FailureCase{"an_unknown_option", {"--frobnicate", "a"}, 2, "recipes: unknown option --frobnicate\n"},
        FailureCase{"an_unknown_option_after_import", {"--import", "-x", "a"}, 2, "recipes: unknown option -x\n"},
        FailureCase{"a_word_without_an_option", {"cases.mmf"}, 2, "recipes: takes no arguments; import with"},
        FailureCase{"a_missing_file", {"--import", "missing.mmf"}, 1, "recipes: cannot read missing.mmf: "},
        FailureCase{"a_file_without_recipes", {"--import", "letter.txt"}, 1,
                    "recipes: letter.txt holds no MealMaster recipe"},
        FailureCase{"a_pipe", {"--import", "pipe.mmf"}, 1,
                    "recipes: cannot read pipe.mmf: reading pipe.mmf: a pipe or a device, which an import cannot read "
                    "twice\n"},
        FailureCase{"export_without_a_table", {"--export", "out.mmf"}, 1,
                    "recipes: there is no recipe table RECIPES.DBF in this directory"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// A user who may read the table but not write it: the import tells why
// it cannot add the recipes, and the table stays as it was.
TEST_F(ImportExportTest, AnImportIntoATableThisUserMayOnlyReadIsRefusedWithTheReason) {
  // The table is made before the file system below is put to use, since from then on it could not
  // be written.
  make_recipes({recipe(1, "Old Bread", "")});
  write_file(scratch / "in.mmf", "MMMMM Meal-Master\n Title: New Soup\n\nStir.\nMMMMM\n");
  const std::string table = read_file(scratch / "RECIPES.DBF");
  platform::FaultyFileSystem may_only_read(0);
  // Everything but the .mmf files counts as unwritable, so the indexes and any other file beside
  // the table are refused too.
  may_only_read.unwritable = [](const std::string& path) { return !path.ends_with(".mmf"); };
  // Declared after the file system it puts to use, so it is destroyed first.
  platform::UsingFileSystem in_use(may_only_read);
  const CommandRun run = command({"--import", "in.mmf"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.errors,
            "recipes: RECIPES.DBF may not be written: Permission denied\n"
            "recipes: nothing imported\n");
  // Compares the whole file, so a change in its header would show as well as an added record.
  EXPECT_EQ(read_file(scratch / "RECIPES.DBF"), table);
}

// Without the double dash a name such as -odd.mmf would be taken for an unknown option, as -x is
// in the failure cases. An option before the dash, here --skip, still counts.
TEST_F(ImportExportTest, HelpAndVersionGoToTheOutputAndAFileNamedLikeAnOptionComesAfterTheDoubleDash) {
  const CommandRun help = command({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: recipes [--import [--cut | --skip] FILE... | --export FILE]\n"));
  EXPECT_EQ(help.errors, "");
  const CommandRun version = command({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "recipes " + std::string(platform::suite_version()) + "\n");
  // The text stops without an end line; the end of the file closes the recipe.
  write_file(scratch / "-odd.mmf", "MMMMM Meal-Master\n Title: Odd\n\nStir.\n");
  const CommandRun odd = command({"--import", "--skip", "--", "-odd.mmf"});
  EXPECT_EQ(odd.status, 0) << odd.errors;
  EXPECT_EQ(names_of(stored_recipes()), std::vector<std::string>{"Odd"});
}

// The accented letters, two bytes each in UTF-8, become one byte each of code page 437. The last
// character has no place there: its three bytes become a single "?", and it is counted as one
// character, not three.
TEST_F(ImportExportTest, AFileInUtf8IsReadInTheTablesCodePage) {
  write_file(scratch / "utf8.mmf", "MMMMM Meal-Master\n Title: Cr\xC3\xA8me br\xC3\xBBl\xC3\xA9\xC3\xA9 \xE2\x98\x95\n\nStir.\n");
  const CommandRun run = command({"--import", "utf8.mmf"});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.out.find("1 character that the recipe table cannot hold became \"?\""), std::string::npos);
  EXPECT_EQ(names_of(stored_recipes()), std::vector<std::string>{"Cr\x8Ame br\x96l\x82\x82 ?"});
}

// The screen's counterpart of AnswerCase: `choice` is the key pressed in the report window and
// `message` the single message the editor must show afterwards.
struct ScreenImportCase {
  const char* name;
  const char* choice;  // in the report window
  std::size_t stored;
  std::string message;
};

class ScreenImportTest : public ImportExportTest, public ::testing::WithParamInterface<ScreenImportCase> {};

TEST_P(ScreenImportTest, ShowsTheReportAndDoesWhatTheUserChose) {
  const ScreenImportCase& c = GetParam();
  std::string report;
  at_each_wait([&](int) {
    const std::string screen = whole_screen();
    // These words are in the report's heading whether it says "does not" or "do not". The screen
    // is copied while the window is up, because it is gone by the time run_until_chain returns.
    if (screen.find("fit the recipe table") != std::string::npos) report = screen;
  });
  write_file(scratch / "cases.mmf", read_file(fixture("importer_cases.mmf")));
  press({"i", "cases.mmf", kEnter, c.choice, kEnter, "x"});
  EXPECT_EQ(run_until_chain(), scratch / "bin/pantrix");
  // Compares the whole list, so a second message would fail the test too.
  EXPECT_EQ(messages, std::vector<std::string>{c.message});
  EXPECT_EQ(stored_recipes().size(), c.stored);
  EXPECT_NE(report.find("1 of 4 recipes does not fit the recipe table:"), std::string::npos) << report;
  EXPECT_NE(report.find("cases.mmf, line 39: \"Much Too Long For The Table Of Recipes\""), std::string::npos);
  EXPECT_NE(report.find("    title: 38 characters, 30 fit"), std::string::npos);
}

TEST_F(ImportExportTest, TheReportScrollsThroughItsLinesEachShownWhole) {
  const std::string cases = read_file(fixture("importer_cases.mmf"));
  // Cuts the recipe that is too long out of the fixture, end line included. The search for the end
  // starts past the ten dashes of the header, and the 7 added are the length of "-----" with its
  // CR LF.
  const std::size_t begin = cases.find("---------- Recipe via");
  const std::string long_recipe = cases.substr(begin, cases.find("-----\r\n", begin + 10) + 7 - begin);
  // Four copies give 8 rows of report each. The window shows 16 rows, screen rows 5 to 20, so just
  // half of the report fits.
  write_file(scratch / "long.mmf", long_recipe + long_recipe + long_recipe + long_recipe);  // 32 lines of report
  std::vector<std::string> tops, bottoms;
  std::string first_screen;
  at_each_wait([&](int) {
    // Waits at which the report is not on the screen are passed over, so `tops` and `bottoms` get
    // one entry for the first view and one for each of the five scrolling keys.
    if (screen_text(3).find("4 of 4 recipes do not fit the recipe table:") == std::string::npos) return;
    if (first_screen.empty()) first_screen = whole_screen();
    tops.push_back(screen_text(5, 2, 30));
    bottoms.push_back(screen_text(20, 2, 30));
  });
  press({"i", "long.mmf", kEnter, kDown, kPgDn, kEnd, kPgUp, kHome, "s", kEnter, "x"});
  EXPECT_EQ(run_until_chain(), scratch / "bin/pantrix");
  EXPECT_EQ(messages, std::vector<std::string>{"0 recipes imported; 4 skipped"});
  EXPECT_TRUE(stored_recipes().empty());
  // A line longer than the window goes on, indented, on the next row.
  EXPECT_NE(first_screen.find("    ingredient line 3 \"Spice number three, 3 g ground very fine\": 40 "),
            std::string::npos) << first_screen;
  EXPECT_NE(first_screen.find("        characters, 30 fit"), std::string::npos) << first_screen;
  // The report's first line shown at each key: 0, then after Down 1, PgDn
  // 16 (the last 16 rows), End 16, PgUp 1, Home 0.
  ASSERT_EQ(tops.size(), 6u);
  EXPECT_EQ(tops[0], "long.mmf, line 1: \"Much Too Lo");
  EXPECT_EQ(tops[1], "    title: 38 characters, 30 f");
  EXPECT_EQ(tops[2], "long.mmf, line 97: \"Much Too L");
  EXPECT_EQ(bottoms[2], "    yield: 73 characters, 70 f") << "the report's last line at the bottom";
  // PgDn had already reached the last possible position, so End changes nothing.
  EXPECT_EQ(tops[3], tops[2]);
  // PgUp goes back 15 rows, one less than the window holds: 16 - 15 = 1. A step of 16 would land
  // on row 0 and show the same top as Home.
  EXPECT_EQ(tops[4], tops[1]);
  EXPECT_EQ(tops[5], tops[0]);
}

// A capital "S" chooses as well as a small one, and Esc (\x1b) means importing nothing. The
// messages are worded like the last lines of the command.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScreenImportTest,
    ::testing::Values(ScreenImportCase{"cut", "c", 4, "4 recipes imported, 1 of them cut to fit"},
                      ScreenImportCase{"skip", "S", 3, "3 recipes imported; 1 skipped"},
                      ScreenImportCase{"nothing", "\x1b", 0, "Nothing imported"}),
    [](const ::testing::TestParamInfo<ScreenImportCase>& info) { return std::string(info.param.name); });

TEST_F(ImportExportTest, OnTheScreenAnExportGoesToTheFileNamedAndAnUnreadableImportIsTold) {
  make_recipes({recipe(1, "Apple Pie", "Desserts"), recipe(2, "Banana Bread", "Breads")});
  std::string popup;
  at_each_wait([&](int) {
    // Only the first sight of the popup is kept, which is the name offered before a key could
    // change it.
    if (popup.empty() && whole_screen().find("Export To MealMaster") != std::string::npos) popup = screen_text(12);
  });
  press({"p", kEnter, kEnter,                        // the name offered: recipes.mmf
         "i", "missing.mmf", kEnter, kEnter, "x"});
  EXPECT_EQ(run_until_chain(), scratch / "bin/pantrix");
  // An ASSERT, because the lines below index both messages.
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0], "2 recipes written to recipes.mmf");
  EXPECT_TRUE(messages[1].starts_with("Cannot read ")) << messages[1];
  EXPECT_NE(popup.find("File: recipes.mmf"), std::string::npos) << popup;
  int replaced = 0;
  // The export wrote recipes.mmf in small letters. Reading it back in capitals relies on the
  // import finding a file whatever its case.
  const auto read = read_import_file("RECIPES.MMF", &replaced);
  ASSERT_TRUE(read.ok());
  ASSERT_EQ(read.value().size(), 2u);
  EXPECT_EQ(read.value()[1].fitted.title, "Banana Bread");
}

// A recipe stored by an import as its number, name and category, then its
// ingredient lines (I) and instruction lines (H).
std::vector<std::string> summary_of(const RECIPE_REC& r) {
  // Gives "1 Apple Pie [Desserts]" as the first line, and "[]" at its end for a recipe without a
  // category. Empty ingredient and instruction lines are left out, so a gap between two filled
  // lines does not show in the summary.
  std::vector<std::string> lines{std::to_string(r.NUMBER) + " " + text(r.NAME) + " [" + text(r.CATAGORY) + "]"};
  for (const auto& item : r.ITEM) {
    if (!text(item).empty()) lines.push_back("I " + text(item));
  }
  for (const auto& how : r.HOW) {
    if (!text(how).empty()) lines.push_back("H " + text(how));
  }
  return lines;
}

// `fixture` is the name of the file, both among the fixtures and in the scratch directory. `out`
// is the complete output, so a number changed or a character replaced, which the import reports,
// would fail the case.
struct OtherLayoutCase {
  const char* name;
  const char* fixture;
  std::string out;
  std::vector<std::vector<std::string>> stored;  // summary_of each recipe, in number order
};

class OtherLayoutTest : public ImportExportTest, public ::testing::WithParamInterface<OtherLayoutCase> {};

TEST_P(OtherLayoutTest, GivesEachIngredientItsLineAndKeepsMarksInTheText) {
  const OtherLayoutCase& c = GetParam();
  // Here fixture() is the function that finds the file and c.fixture the name given to it.
  write_file(scratch / c.fixture, read_file(fixture(c.fixture)));
  const CommandRun run = command({"--import", c.fixture});
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.out, c.out);
  std::vector<std::vector<std::string>> stored;
  for (const RECIPE_REC& r : stored_recipes()) stored.push_back(summary_of(r));
  EXPECT_EQ(stored, c.stored);
}

// Some literals are split, as in "\x82" "e": a hex escape takes in every hex digit that follows,
// so an "e", "c" or "F" right after it would become part of the number. The first recipe keeps its
// number -7 although its directions contain "Recipe number: 77", which stays text like the title
// below it.
INSTANTIATE_TEST_SUITE_P(
    Cases, OtherLayoutTest,
    ::testing::Values(
        // Meal-Master's own layout: two columns with continuations in
        // either, headings, marks inside the directions, labels at the
        // margin and indented, a negative number (kept in an empty table),
        // code page 437 accents, an indented dash line with nothing after
        // it that ends the recipe, a Ctrl+Z at the end.
        OtherLayoutCase{
            "mealmasters_own", "mealmaster_layout.mmf", "mealmaster_layout.mmf: 3 recipes\n3 recipes imported\n",
            {{"-7 Minus Seven []", "I - or dry white wine", "I - a dash in column 13 is text", "I MMMMM",
              "H Recipe number: 77", "H Title: x -----"},
             {"1 Chile Relleno Casserole [Mexican]", "I Chiles, 2 calif.; roast & peel", "I Cheese shredded, 1 cup",
              "I Eggs, 1 separated", "I Salt fine grind, 1 tsp", "I Flour sifted, 2 tbsp", "I Tomatoes, 1 can",
              "I Onion, 1", "H Headings: 1 CHILES; 6 SAUCE",
              "H Heat the oven to 350 F. Lay the chiles in a buttered dish and cover",
              "H them with the cheese. ----- Beat the whites stiff, fold in the yolks,",
              "H the salt and the flour. MMMMM : a line that begins with a colon", "H Pour over the chiles.",
              "H Bake one hour. -----"},
             {"2 Cr\x8Ame br\x96l\x82" "e [Desserts]", "I Egg yolks, 4", "I Cr\x8Ame fra\x8C\x87he, 2 cups",
              "H Bake at 300\xF8" "F until set."}}},
        // Latin-1, told from code page 437 and converted.
        OtherLayoutCase{"latin1", "latin1.mmf", "latin1.mmf: 1 recipe\n1 recipe imported\n",
                        {{"1 Cr\x8Ame br\x96l\x82" "e [Desserts]", "I Egg yolks, 4", "I Cr\x8Ame fra\x8C" "che, 2 cups",
                          "H Bake at 300\xF8" "F until set. Don't let it boil."}}}),
    [](const ::testing::TestParamInfo<OtherLayoutCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace recipes::testing
