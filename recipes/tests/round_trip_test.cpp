// Export then import gives the same records: records whose lines look like
// the format's own marks (end lines, headers, headings, continuations,
// labelled paragraphs, header fields), negative numbers, and records
// drawn at random from such lines; and an archive of many thousands of
// recipes, made here, imports whole, past the 999 numbers, in one change
// that the checker finds clean, and a second import of it adds nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "platform/testing/faulty_file_system.h"
#include "platform/testing/test_files.h"
#include "recipes/mealmaster/mealmaster_reader.h"
#include "recipes/mealmaster/mealmaster_writer.h"
#include "recipes/transfer/recipe_fitting.h"
#include "xbase/check/check.h"
#include "xbase/files/files.h"

namespace recipes::testing {
namespace {

using platform::testing::read_file;
using platform::testing::write_file;

// What differs between two records, field by field ("" when nothing).
std::string difference(const RECIPE_REC& a, const RECIPE_REC& b) {
  // Each differing field adds its name and both values, a's before b's, so one failure shows all
  // that changed. Callers compare the result with "".
  std::string found;
  if (a.NUMBER != b.NUMBER) found += " NUMBER " + std::to_string(a.NUMBER) + "/" + std::to_string(b.NUMBER);
  if (text(a.NAME) != text(b.NAME)) found += " NAME [" + text(a.NAME) + "]/[" + text(b.NAME) + "]";
  if (text(a.CATAGORY) != text(b.CATAGORY)) found += " CATAGORY [" + text(a.CATAGORY) + "]/[" + text(b.CATAGORY) + "]";
  // Item and instruction lines are reported counting from 1, as in " ITEM1 [Salt]/[]".
  for (int k = 0; k < 15; ++k) {
    if (text(a.ITEM[k]) != text(b.ITEM[k])) found += " ITEM" + std::to_string(k + 1) + " [" + text(a.ITEM[k]) + "]/[" + text(b.ITEM[k]) + "]";
    if (text(a.HOW[k]) != text(b.HOW[k])) found += " HOW" + std::to_string(k + 1) + " [" + text(a.HOW[k]) + "]/[" + text(b.HOW[k]) + "]";
  }
  if (text(a.HINT1) != text(b.HINT1)) found += " HINT1 [" + text(a.HINT1) + "]/[" + text(b.HINT1) + "]";
  if (text(a.HINT2) != text(b.HINT2)) found += " HINT2 [" + text(a.HINT2) + "]/[" + text(b.HINT2) + "]";
  if (a.PREPTIME != b.PREPTIME) found += " PREPTIME " + std::to_string(a.PREPTIME) + "/" + std::to_string(b.PREPTIME);
  if (text(a.REMARKS) != text(b.REMARKS)) found += " REMARKS [" + text(a.REMARKS) + "]/[" + text(b.REMARKS) + "]";
  return found;
}

// The record read back from its own MealMaster text.
RECIPE_REC through_text(const RECIPE_REC& record, std::string* written) {
  *written = mealmaster_text(mealmaster_of(record));
  const std::vector<MealMasterRecipe> read = read_mealmaster(*written);
  // A line taken for an end mark or a header could split the text or lose the recipe. The empty
  // record then shows up as a difference in every filled field, and the text already stored in
  // *written can be printed with it.
  if (read.size() != 1) return RECIPE_REC{};
  const FittedRecipe fitted = fit_recipe(read[0]);
  RECIPE_REC back = fitted.record;
  back.NUMBER = fitted.wanted_number;
  return back;
}

// Records whose lines look like the format's marks.
std::vector<RECIPE_REC> marked_records() {
  // Numbers and texts are chosen to collide with the format. In the last record the line ending in
  // "give," has 67 characters, and "and" would make it 71, one over the 70 of a line: the two
  // lines look just like one wrapped paragraph and must still come back as two.
  return {
      recipe(-7, "Dash Lines", "Tests", {"Flour, 2 cups"}, {"Mix well.", "-----", "Bake one hour."}),
      recipe(-99, "Ends With Dashes", "Tests", {"Salt"}, {"Stir.", "----------"}),
      recipe(5, "MMMMM", "MMMMM", {"MMMMM", "-----", "- or dry white wine", "-shredded", "MMMMM-----FILLING-----"},
             {"MMMMM", "MMMMM----- Recipe via Meal-Master (tm) v8.05", "-----TOPPING-----", ":colon first"}),
      recipe(6, "Labels As Text", "Tests", {"Title: x", "Categories: y", "Yield: z"},
             {"Title: x", "Hint: x", "Recipe number: 77", "Preparation time: 5 minutes", "Categories: a, b",
              "Yield: 4", "Servings: 3", "Category: c"}),
      recipe(7, "Looks Like Ingredients", "Tests", {"2 c  Flour", "1", ".5"},
             {"1 c  Flour", "350", "1 1/2 c sugar"}),
      recipe(8, "Comma, In Category", "Soups, Stews", {"Onions, 2 chopped", "Eggs, 2 c large"},
             {"Headings: 1 CRUST; 2 FILLING"}),
      recipe(9, "Wide Word", "Tests", {"abcdefghijklmnopqrstuvwxyz1234", "Water, 1 abcdefghijklmnopqrstuvw"},
             {std::string(70, 'w'), "Keep  two  blanks", "A long line that wrapping a paragraph of the directions would "
                                                        "give,", "and its end."}),
  };
}

TEST(RoundTrip, RecordsWithMarkLikeLinesAndNegativeNumbersComeBackAsTheyWere) {
  for (RECIPE_REC record : marked_records()) {
    record.PREPTIME = 15;
    // The hint's text begins with the label hint paragraphs carry, so just one label may be taken
    // off on the way back.
    std::snprintf(record.HINT1, sizeof record.HINT1, "Hint: a hint in a hint");
    std::snprintf(record.REMARKS, sizeof record.REMARKS, "Yield: MMMMM");
    std::string written;
    const RECIPE_REC back = through_text(record, &written);
    EXPECT_EQ(difference(record, back), "") << written;
  }
}

// Lines drawn from those that were ever read as something else.
const std::vector<std::string> kTrickyItems{
    "Flour, 2 cups", "Salt", "- or dry white wine", "MMMMM", "-----", "Onions, 2 chopped", "Eggs, 3", "2 eggs",
    "Title: x", "Milk, 1 cups", "Butter, 1/2 cup melted", "a, b, c", "-- FILLING --", "Chiles, calif.; roast & peel",
    "1", "Oil, 2 tbsp for frying", "Water, 1 1/2 l", ":x", "x           y",
};
// The line of single letters is 69 characters long. Any further word would need at least 71, so a
// reader could take it and the line after it for one wrapped paragraph.
const std::vector<std::string> kTrickyHows{
    "Mix well.", "-----", "MMMMM", "Hint: x", "Recipe number: 77", "Preparation time: 5 minutes", "Title: x",
    "1 c  Flour", "350", ":", ": a colon", "Headings: 1 X", "MMMMM-----SAUCE-----", "Category: c",
    "a b c d e f g h i j k l m n o p q r s t u v w x y z a b c d e f g h i",
    "then the rest of it", "Double  blanks  here", "- a dash first", "Servings: 4",
};

TEST(RoundTrip, RecordsDrawnAtRandomFromSuchLinesComeBackAsTheyWere) {
  // A fixed seed repeats the same draws on each run with the same standard library, so a failing
  // record can be produced again.
  std::mt19937 random(29);
  const auto pick = [&](const std::vector<std::string>& from) {
    // Both bounds are inclusive, hence the - 1; the list must not be empty, or the upper bound
    // would wrap round.
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random)];
  };
  for (int n = 0; n < 400; ++n) {
    // Starts zeroed, so fields that are not filled below are empty.
    RECIPE_REC record{};
    record.NUMBER = static_cast<std::int16_t>(std::uniform_int_distribution<int>(-99, 999)(random));
    put_text(record.NAME, sizeof record.NAME, pick(kTrickyItems) + " " + std::to_string(n));
    // Every third record gets a category with a comma, which a Categories line would read as two.
    put_text(record.CATAGORY, sizeof record.CATAGORY, n % 3 ? "Soups" : "a, b");
    // Filled lines first: empty lines between filled ones close up.
    const int items = std::uniform_int_distribution<int>(0, 15)(random);
    // Zero and fifteen are both possible: no lines at all, or every line of the record filled.
    const int hows = std::uniform_int_distribution<int>(0, 15)(random);
    for (int k = 0; k < items; ++k) {
      const std::string item = pick(kTrickyItems);
      put_text(record.ITEM[k], sizeof record.ITEM[k], item);
    }
    for (int k = 0; k < hows; ++k) put_text(record.HOW[k], sizeof record.HOW[k], pick(kTrickyHows));
    if (n % 2) put_text(record.HINT1, sizeof record.HINT1, "Hint: x");
    // The two hints are filled independently: n = 1 has both, n = 5 only the first, n = 10
    // neither. With n = 2 the second stands alone and must not move up into the first.
    if (n % 5) put_text(record.HINT2, sizeof record.HINT2, "-----");
    // Multiples of 7 have no preparation time, so 0 has to survive as 0.
    record.PREPTIME = static_cast<std::int16_t>(n % 7 == 0 ? 0 : n);
    if (n % 4) put_text(record.REMARKS, sizeof record.REMARKS, pick(kTrickyHows));
    std::string written;
    const RECIPE_REC back = through_text(record, &written);
    // Stops at the first record that differs and prints its text, instead of repeating one fault
    // up to 400 times.
    ASSERT_EQ(difference(record, back), "") << written;
  }
}

class ArchiveTest : public EditorTest {};

// A file of `count` recipes in Meal-Master's two-column layout, each with
// its own title.
std::string archive(int count) {
  std::string text = "A preface before the recipes.\r\n\r\n";
  for (int n = 1; n <= count; ++n) {
    text += "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n\r\n";
    text += "      Title: Archive Recipe " + std::to_string(n) + "\r\n Categories: Archive, Tests\r\n      Yield: 4 servings\r\n\r\n";
    // The left column is read down before the right one, giving Chiles, Cheese, Eggs, Salt. The
    // "-shredded" below stands in the left column and so continues Cheese, not Salt.
    text += "      2    Chiles, calif.; roast & peel        1    Eggs; separated\r\n";
    text += "      1 c  Cheese                              1 ts Salt\r\n";
    text += "           -shredded\r\n\r\n";
    // The dashes inside the directions are no end of the recipe. The three lines form one
    // paragraph, and the changing temperature helps tell the recipes apart: number 999 has 999 %
    // 400 = 199.
    text += "  Roast the chiles and peel them.\r\n  -----\r\n  Bake one hour at " + std::to_string(n % 400) + " F.\r\n\r\n";
    text += "MMMMM\r\n\r\n";
  }
  return text;
}

TEST_F(ArchiveTest, ManyThousandsOfRecipesGoInWholeAndASecondImportAddsNothing) {
  constexpr int kRecipes = 3000;
  write_file(scratch / "archive.mmf", archive(kRecipes));
  const CommandRun first = command({"--import", "archive.mmf"});
  ASSERT_EQ(first.status, 0) << first.errors;
  // The numbers 1 to 999 are given out once each, which leaves 3000 - 999 = 2001 recipes without
  // one.
  EXPECT_TRUE(first.out.ends_with("3000 recipes imported, 2001 without a number\n")) << first.out;
  const std::vector<RECIPE_REC> stored = stored_recipes();
  ASSERT_EQ(stored.size(), static_cast<std::size_t>(kRecipes));
  EXPECT_EQ(stored.front().NUMBER, 0) << "those without a number come first under number 0";
  EXPECT_EQ(stored.back().NUMBER, 999);
  const RECIPE_REC& last = stored.back();
  // Numbers are given in the order of the file, so the 999th recipe has the last one.
  EXPECT_EQ(text(last.NAME), "Archive Recipe 999");
  // The file lists two categories and the record has room for one: the first is kept.
  EXPECT_EQ(text(last.CATAGORY), "Archive");
  EXPECT_EQ(text(last.ITEM[0]), "Chiles, 2 calif.; roast & peel");
  EXPECT_EQ(text(last.ITEM[1]), "Cheese shredded, 1 cup") << "the continuation in the left column";
  EXPECT_EQ(text(last.ITEM[2]), "Eggs, 1 separated");
  EXPECT_EQ(text(last.ITEM[3]), "Salt, 1 tsp");
  EXPECT_EQ(text(last.HOW[0]), "Roast the chiles and peel them. ----- Bake one hour at 199 F.");
  // Collects what is found in the data file and its six indexes, so one test at the end covers
  // them all.
  std::vector<std::string> findings;
  xbase::check_data_file(xbase::posix_file_system(), scratch / "RECIPES.DBF", &findings);
  for (int k = 1; k <= 6; ++k) {
    xbase::check_index(xbase::posix_file_system(), scratch / "RECIPES.DBF",
                       scratch / ("RECIPES" + std::to_string(k) + ".NTX"), &findings);
  }
  // The message is evaluated only on failure, when there is a first finding to show.
  EXPECT_TRUE(findings.empty()) << findings.front();

  const CommandRun second = command({"--import", "archive.mmf"});
  ASSERT_EQ(second.status, 0) << second.errors;
  EXPECT_NE(second.out.find("archive.mmf, line 3: \"Archive Recipe 1\" is in the table already: not imported\n"),
            std::string::npos) << second.out;
  // Twenty duplicates are named one by one and the rest only counted: 3000 - 20 = 2980.
  EXPECT_NE(second.out.find("... and 2980 more recipes already in the table, not imported\n"), std::string::npos);
  EXPECT_TRUE(second.out.ends_with("0 recipes imported; 3000 already in the table\n")) << second.out;
  EXPECT_EQ(stored_recipes().size(), static_cast<std::size_t>(kRecipes));
  // With duplicates let in, the first import still holds all 999 numbers, so none of these recipes
  // gets one.
  const CommandRun again = command({"--import", "--duplicates", "archive.mmf"});
  EXPECT_TRUE(again.out.ends_with("3000 recipes imported, 3000 without a number\n")) << again.out;
}

TEST_F(ArchiveTest, AWriteThatFailsWhileTheRecipesGoInStopsTheImportAndLeavesTheTableAsItWas) {
  // The file is read and fitted on a thread of its own, batches ahead: a
  // failure of the table's writing stops that thread too. Among the first
  // writes are the journal's and the records' (every 512 recipes); one
  // that fails harmlessly (the journal made ready at the open) leaves the
  // whole import.
  write_file(scratch / "archive.mmf", archive(3000));
  // One record beforehand gives the failed imports something to leave unchanged.
  make_recipes({recipe(1, "Old Bread", "Breads")});
  const std::vector<RECIPE_REC> before = stored_recipes();
  // The data file and its indexes are saved together, as they must agree with each other when put
  // back.
  std::vector<std::string> names{"RECIPES.DBF"}, saved;
  for (int k = 1; k <= 6; ++k) names.push_back("RECIPES" + std::to_string(k) + ".NTX");
  for (const std::string& name : names) saved.push_back(read_file(scratch / name));
  int stopped = 0;
  for (long failing = 1; failing <= 12; ++failing) {
    // Needed before each attempt, since a run whose failed write did no harm has added 3000
    // recipes.
    for (std::size_t i = 0; i < names.size(); ++i) write_file(scratch / names[i], saved[i]);
    CommandRun run;
    {
      // The faulty file system is in use for the import alone; the block ends before the table is
      // read again. Declared first, it also outlives the object that puts it in use.
      platform::FaultyFileSystem faulty(platform::FaultyFileSystem::kWrite);
      faulty.fail_at(failing);
      platform::UsingFileSystem in_use(faulty);
      run = command({"--import", "archive.mmf"});
    }
    const std::vector<RECIPE_REC> after = stored_recipes();
    if (run.status == 0) {
      // An import that reports success must be whole, never a part of the archive.
      EXPECT_EQ(after.size(), before.size() + 3000) << "write " << failing;
      continue;
    }
    ++stopped;
    EXPECT_NE(run.errors.find("nothing imported"), std::string::npos) << "write " << failing << ": " << run.errors;
    // Has to stop the test on a mismatch, because the comparison below reads one record from each
    // list.
    ASSERT_EQ(after.size(), before.size()) << "write " << failing;
    EXPECT_EQ(std::memcmp(after.data(), before.data(), sizeof before[0]), 0) << "write " << failing;
  }
  // Without this the test would pass even if no failing write ever stopped an import.
  EXPECT_GE(stopped, 6);
}

}  // namespace
}  // namespace recipes::testing
