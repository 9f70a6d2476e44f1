// A MealMaster recipe fitted into the recipe table's record: the ingredient
// lines in the table's "Name, amount unit" convention and back, the
// directions wrapped, the labelled paragraphs, and the report of what does
// not fit.
#include "recipes/transfer/recipe_fitting.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "platform/testing/test_files.h"
#include "recipes/mealmaster/ingredient_lines.h"
#include "recipes/mealmaster/mealmaster_reader.h"
#include "recipes/mealmaster/mealmaster_writer.h"
#include "recipes/mealmaster/text_wrapping.h"

namespace recipes::testing {
namespace {

// Turns MealMaster recipes into RECIPE_REC records with fit_recipe and checks the record, the
// wished-for number and the list of shortfalls it hands back. Below that, single ingredient lines
// go through table_line and file_ingredient in both directions, and wrapped is tried alone at a
// width of 10. Two tests also go the other way, from a record through mealmaster_of, one of them
// on through the written text and the reader, so a rule changed in one direction has to be matched
// in the other. The cases keep no state between them; one reads its recipes from a fixture file.
std::string mealmaster_text_of(const RECIPE_REC& record) { return mealmaster_text(mealmaster_of(record)); }

// The name becomes part of the test's name, so it may hold letters, digits and underscores only
// and must differ from case to case.
struct LineCase {
  const char* name;
  MealMasterIngredient ingredient;
  // Serves twice: as the line expected from the columns, and as the input for the way back.
  const char* table;
};

class IngredientLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(IngredientLineTest, PutsTheThingToBuyFirstAndComesBackToTheSameColumns) {
  const LineCase& c = GetParam();
  EXPECT_EQ(table_line(c.ingredient), c.table);
  const MealMasterIngredient back = file_ingredient(c.table);
  // Compares the line and not the columns, because different columns can give one line: "Onion;
  // chopped" becomes "Onion, 1 chopped", in which no semicolon is left to tell it from a comma.
  EXPECT_EQ(table_line(back), c.table) << "the line reads back unchanged";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IngredientLineTest,
    ::testing::Values(
        LineCase{"amount_and_unit", {"2", "c", "Flour", false}, "Flour, 2 cups"},
        LineCase{"one_cup_is_singular", {"1", "c", "Milk", false}, "Milk, 1 cup"},
        LineCase{"a_fraction_is_singular", {"3/4", "c", "Sugar", false}, "Sugar, 3/4 cup"},
        LineCase{"whole_and_fraction_plural", {"1 1/2", "c", "Oats", false}, "Oats, 1 1/2 cups"},
        LineCase{"preparation_after_a_semicolon", {"1", "", "Onion; chopped", false}, "Onion, 1 chopped"},
        LineCase{"preparation_after_a_comma", {"1/2", "c", "Butter, melted", false}, "Butter, 1/2 cup melted"},
        LineCase{"amount_alone", {"2", "", "Eggs", false}, "Eggs, 2"},
        LineCase{"text_alone", {"", "", "Salt and pepper", false}, "Salt and pepper"},
        LineCase{"an_unknown_unit_stays", {"2", "zz", "Widgets", false}, "Widgets, 2 zz"}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(IngredientLines, TheAmountGoesToItsColumnWhereTheLineComesBackElseTheLineStaysWholeInTheText) {
  // The right side is amount|unit|text, with nothing between the bars for an empty column. In
  // "Eggs, 2 c large" the c stays in the text, because in the unit column it would come back as
  // "cups".
  const std::vector<std::pair<std::string, std::string>> cases{
      {"Butter, 1/2 cup melted", "1/2|c|Butter, melted"},
      {"Onions, 2 chopped", "2||Onions, chopped"},
      {"Bananas, 3 ripe", "3||Bananas, ripe"},
      {"Garlic, 2 cloves", "2||Garlic, cloves"},
      {"Milk, 1 cups", "||Milk, 1 cups"},  // "1 cup" is what the columns give back
      {"Flour", "||Flour"},
      {"Eggs, 2 c large", "2||Eggs, c large"},
      {"- or dry white wine", "||- or dry white wine"},
  };
  for (const auto& [line, columns] : cases) {
    const MealMasterIngredient ingredient = file_ingredient(line);
    EXPECT_EQ(ingredient.amount + "|" + ingredient.unit + "|" + ingredient.text, columns) << line;
    // Holds for the lines kept whole as well: with amount and unit empty, the text alone must be
    // the table line.
    EXPECT_EQ(table_line(ingredient), line);
  }
}

TEST(RecipeFitting, DirectionsAreWrappedIntoInstructionLinesEachParagraphFromANewLine) {
  MealMasterRecipe recipe;
  recipe.title = "Stew";
  // An instruction line holds 70 characters. The first paragraph needs 60 + 1 + 20 = 81 up to its
  // second word, so it breaks at that blank; the 75 x's have no blank and split into 70 and 5.
  recipe.directions = {{std::string(60, 'a') + " " + std::string(20, 'b') + " c"}, {"Serve hot."},
                       {std::string(75, 'x')}, {"Keep  its  blanks."}};
  const FittedRecipe fitted = fit_recipe(recipe);
  EXPECT_EQ(text(fitted.record.HOW[0]), std::string(60, 'a'));
  EXPECT_EQ(text(fitted.record.HOW[1]), std::string(20, 'b') + " c");
  EXPECT_EQ(text(fitted.record.HOW[2]), "Serve hot.");
  EXPECT_EQ(text(fitted.record.HOW[3]), std::string(70, 'x')) << "a word longer than a line is broken";
  EXPECT_EQ(text(fitted.record.HOW[4]), "xxxxx");
  EXPECT_EQ(text(fitted.record.HOW[5]), "Keep  its  blanks.") << "a paragraph that fits a line stays as it is";
  EXPECT_TRUE(fitted.shortfalls.empty());
}

TEST(RecipeFitting, LabelledParagraphsAtTheMarginFillTheHintsTimeNumberAndCategoryAndOthersStay) {
  MealMasterRecipe recipe;
  recipe.title = "Stew";
  recipe.categories = {"Soups"};
  // The flag says whether the paragraph stands at the margin; with false, the last two remain
  // instruction text although their labels match. The hint of 33 characters does not fit its field
  // and uses up no place, so the next hint still gets HINT2.
  recipe.directions = {{"Hint: Use a heavy pot", true},
                       {"Recipe number: 404", true},
                       {"Preparation time: 90 minutes", true},
                       {"Hint: " + std::string(33, 'h'), true},
                       {"Hint: Brown the meat well", true},
                       {"Hint: A third hint", true},
                       {"Recipe number: 1000", true},
                       {"Preparation time: about an hour", true},
                       {"Preparation time: -5 minutes", true},
                       {"Category: Soups, Stews", true},
                       {"Hint: indented, so instruction text", false},
                       {"Recipe number: 77", false}};
  const FittedRecipe fitted = fit_recipe(recipe);
  EXPECT_EQ(text(fitted.record.HINT1), "Use a heavy pot");
  EXPECT_EQ(text(fitted.record.HINT2), "Brown the meat well");
  EXPECT_EQ(fitted.record.PREPTIME, 90);
  // The number is handed back beside the record, and it is for the caller to put it into NUMBER.
  EXPECT_EQ(fitted.wanted_number, 404);
  EXPECT_EQ(text(fitted.record.CATAGORY), "Soups, Stews") << "the label before the Categories line";
  // What found no field keeps its order, label included, and each paragraph starts a line of its
  // own.
  const std::vector<std::string> rest{"Hint: " + std::string(33, 'h'), "Hint: A third hint", "Recipe number: 1000",
                                      "Preparation time: about an hour", "Preparation time: -5 minutes",
                                      "Hint: indented, so instruction text", "Recipe number: 77"};
  for (std::size_t k = 0; k < rest.size(); ++k) EXPECT_EQ(text(fitted.record.HOW[k]), rest[k]) << k;
}

TEST(RecipeFitting, HeadingsAreNoIngredientLinesButTheFirstInstructionLine) {
  MealMasterRecipe recipe;
  recipe.title = "Pie";
  // A heading is noted with the number of the ingredient line it stands before, headings not
  // counted: Flour is 1, Butter 2, Apples 3, hence "1 CRUST; 3 FILLING". The last heading has no
  // ingredient after it and is left out.
  recipe.ingredients = {{"", "", "CRUST", true},  {"2", "c", "Flour", false},  {"1/2", "c", "Butter", false},
                        {"", "", "FILLING", true}, {"4", "", "Apples", false}, {"", "", "NOTHING AFTER", true}};
  recipe.directions = {{"Bake."}};
  const FittedRecipe fitted = fit_recipe(recipe);
  EXPECT_EQ(text(fitted.record.ITEM[0]), "Flour, 2 cups");
  EXPECT_EQ(text(fitted.record.ITEM[2]), "Apples, 4");
  EXPECT_EQ(text(fitted.record.ITEM[3]), "");
  EXPECT_EQ(text(fitted.record.HOW[0]), "Headings: 1 CRUST; 3 FILLING");
  EXPECT_EQ(text(fitted.record.HOW[1]), "Bake.");
  const MealMasterRecipe back = mealmaster_of(fitted.record);
  // Three ingredients and two headings. The size must hold before the elements are looked at, and
  // FILLING is at index 3, after CRUST, Flour and Butter.
  ASSERT_EQ(back.ingredients.size(), 5u);
  EXPECT_TRUE(back.ingredients[0].heading && back.ingredients[0].text == "CRUST");
  EXPECT_TRUE(back.ingredients[3].heading && back.ingredients[3].text == "FILLING");
  // The "Headings:" line was used up in rebuilding the headings and must not show among the
  // directions too.
  EXPECT_EQ(back.directions.front().text, "Bake.");
}

TEST(RecipeFitting, EveryFieldThatDoesNotFitIsReportedAndCutAtItsWidth) {
  const std::vector<MealMasterRecipe> recipes =
      read_mealmaster(platform::testing::read_file(fixture("importer_cases.mmf")));
  ASSERT_EQ(recipes.size(), 4u);
  EXPECT_TRUE(fit_recipe(recipes[0]).shortfalls.empty());
  EXPECT_TRUE(fit_recipe(recipes[1]).shortfalls.empty());
  const FittedRecipe long_one = fit_recipe(recipes[2]);
  // The whole list is compared, so the order and wording of the messages count. The lengths are
  // those before the cut, and an ingredient line is measured in the table's convention, amount and
  // unit included.
  EXPECT_EQ(long_one.shortfalls,
            (std::vector<std::string>{
                "title: 38 characters, 30 fit",
                "category \"A category much too long\": 24 characters, 20 fit",
                "ingredient lines: 16, 15 fit",
                "ingredient line 3 \"Spice number three, 3 g ground very fine\": 40 characters, 30 fit",
                "instruction lines: 24, 15 fit",
                "yield: 73 characters, 70 fit",
            }));
  EXPECT_EQ(text(long_one.record.NAME), "Much Too Long For The Table Of");
  // Twenty characters would end in the blank after "too"; without it 19 remain.
  EXPECT_EQ(text(long_one.record.CATAGORY), "A category much too") << "the blank before the cut goes too";
  EXPECT_EQ(text(long_one.record.ITEM[2]), "Spice number three, 3 g ground");
  EXPECT_EQ(text(long_one.record.ITEM[14]), "Spice number 15, 15 g");
  EXPECT_EQ(text(long_one.record.HOW[14]), "recipe.");
}

TEST(TextWrapping, BreaksAtBlanksJoiningWordsByOneAndBreaksAWordLongerThanALine) {
  // In the second case "uvwxyz end" is exactly 10 wide and still fits. In the fourth, the long
  // word starts a new line instead of filling the space after "ab cd".
  const struct {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"  one two  three   four five ", {"one two", "three four", "five"}},  // more blanks than one between words
      {"abcdefghijklmnopqrstuvwxyz end", {"abcdefghij", "klmnopqrst", "uvwxyz end"}},
      {"ab abcdefghij", {"ab", "abcdefghij"}},                                // a word as long as the line
      {"ab  cd abcdefghijklm", {"ab cd", "abcdefghij", "klm"}},
      {"   ", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(wrapped(c.text, 10), c.lines) << c.text;
}

TEST(RecipeFitting, TheReportQuotesALongTextCutAfterAHundredCharacters) {
  MealMasterRecipe recipe;
  recipe.title = "Long";
  // One character over the limit of the quotation, so it is cut and gets the dots; the ingredient
  // of exactly 100 is quoted whole. Both counts give the full length.
  recipe.categories = {std::string(101, 'c')};
  recipe.ingredients = {{"", "", std::string(100, 'i'), false}};
  const FittedRecipe fitted = fit_recipe(recipe);
  EXPECT_EQ(fitted.shortfalls,
            (std::vector<std::string>{"category \"" + std::string(100, 'c') + "...\": 101 characters, 20 fit",
                                      "ingredient line 1 \"" + std::string(100, 'i') + "\": 100 characters, 30 fit"}));
}

TEST(RecipeFitting, ARecordComesBackFromItsMealMasterTextAsItWas) {
  RECIPE_REC record = recipe(303, "Chicken Salad", "Salads",
                             {"Chicken, 2 cups cooked", "Celery, 2 stalks", "Mayonnaise, 1/3 cup", "Salt and pepper",
                              "-- DRESSING --", "Lemon, 1/2 juiced", "Eggs, 12 large, hard boiled"},
                             {"Headings: 6 DRESSING", "Cut the chicken in cubes.",
                              "Stir everything together; chill an hour before serving."});
  std::snprintf(record.HINT1, sizeof record.HINT1, "Use leftover roast chicken");
  std::snprintf(record.HINT2, sizeof record.HINT2, "Keeps two days");
  std::snprintf(record.REMARKS, sizeof record.REMARKS, "Serves 4 as a light lunch");
  record.PREPTIME = 20;
  const std::vector<MealMasterRecipe> read = read_mealmaster(mealmaster_text_of(record));
  ASSERT_EQ(read.size(), 1u);
  const FittedRecipe fitted = fit_recipe(read[0]);
  EXPECT_TRUE(fitted.shortfalls.empty());
  EXPECT_EQ(fitted.wanted_number, 303);
  RECIPE_REC back = fitted.record;
  back.NUMBER = fitted.wanted_number;
  // Compares every byte, so what follows the end of each text in its field has to match as well.
  EXPECT_EQ(std::memcmp(&back, &record, sizeof record), 0);
}

}  // namespace
}  // namespace recipes::testing
