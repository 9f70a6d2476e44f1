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

namespace recipes::testing {
namespace {

std::string mealmaster_text_of(const RECIPE_REC& record) { return mealmaster_text(mealmaster_of(record)); }

struct LineCase {
  const char* name;
  MealMasterIngredient ingredient;
  const char* table;
};

class IngredientLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(IngredientLineTest, PutsTheThingToBuyFirstAndComesBackToTheSameColumns) {
  const LineCase& c = GetParam();
  EXPECT_EQ(table_line(c.ingredient), c.table);
  const MealMasterIngredient back = file_ingredient(c.table);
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
        LineCase{"an_unknown_unit_stays", {"2", "zz", "Widgets", false}, "Widgets, 2 zz"},
        LineCase{"a_heading", {"", "", "FILLING", true}, "-- FILLING --"}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

TEST(IngredientLines, ALineTheColumnsCannotGiveBackStaysWholeInTheText) {
  for (const char* line : {"Bananas, 3 ripe", "Garlic, 2 cloves", "Milk, 1 cups", "Flour", "Yeast, 1 packet"}) {
    const MealMasterIngredient ingredient = file_ingredient(line);
    EXPECT_EQ(ingredient.amount + "|" + ingredient.unit + "|" + ingredient.text, std::string("||") + line);
  }
  const MealMasterIngredient split = file_ingredient("Butter, 1/2 cup melted");
  EXPECT_EQ(split.amount + "|" + split.unit + "|" + split.text, "1/2|c|Butter, melted");
}

TEST(RecipeFitting, DirectionsAreWrappedIntoInstructionLinesEachParagraphFromANewLine) {
  MealMasterRecipe recipe;
  recipe.title = "Stew";
  recipe.directions = {std::string(60, 'a') + " " + std::string(20, 'b') + " c", "Serve hot.",
                       std::string(75, 'x')};
  const FittedRecipe fitted = fit_recipe(recipe);
  EXPECT_EQ(text(fitted.record.HOW[0]), std::string(60, 'a'));
  EXPECT_EQ(text(fitted.record.HOW[1]), std::string(20, 'b') + " c");
  EXPECT_EQ(text(fitted.record.HOW[2]), "Serve hot.");
  EXPECT_EQ(text(fitted.record.HOW[3]), std::string(70, 'x')) << "a word longer than a line is broken";
  EXPECT_EQ(text(fitted.record.HOW[4]), "xxxxx");
  EXPECT_TRUE(fitted.shortfalls.empty());
}

TEST(RecipeFitting, LabelledParagraphsFillTheHintsTimeAndNumberAndOthersStay) {
  MealMasterRecipe recipe;
  recipe.title = "Stew";
  recipe.directions = {"Hint: Use a heavy pot", "Recipe number: 404", "Preparation time: 90 minutes",
                       "Hint: " + std::string(33, 'h'), "Hint: Brown the meat well", "Hint: A third hint",
                       "Recipe number: 1000", "Preparation time: about an hour"};
  const FittedRecipe fitted = fit_recipe(recipe);
  EXPECT_EQ(text(fitted.record.HINT1), "Use a heavy pot");
  EXPECT_EQ(text(fitted.record.HINT2), "Brown the meat well");
  EXPECT_EQ(fitted.record.PREPTIME, 90);
  EXPECT_EQ(fitted.wanted_number, 404);
  EXPECT_EQ(text(fitted.record.HOW[0]), "Hint: " + std::string(33, 'h')) << "too long for a hint";
  EXPECT_EQ(text(fitted.record.HOW[1]), "Hint: A third hint");
  EXPECT_EQ(text(fitted.record.HOW[2]), "Recipe number: 1000");
  EXPECT_EQ(text(fitted.record.HOW[3]), "Preparation time: about an hour");
}

TEST(RecipeFitting, EveryFieldThatDoesNotFitIsReportedAndCutAtItsWidth) {
  const std::vector<MealMasterRecipe> recipes =
      read_mealmaster(platform::testing::read_file(fixture("importer_cases.mmf")));
  ASSERT_EQ(recipes.size(), 4u);
  EXPECT_TRUE(fit_recipe(recipes[0]).shortfalls.empty());
  EXPECT_TRUE(fit_recipe(recipes[1]).shortfalls.empty());
  const FittedRecipe long_one = fit_recipe(recipes[2]);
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
  EXPECT_EQ(text(long_one.record.CATAGORY), "A category much too") << "the blank before the cut goes too";
  EXPECT_EQ(text(long_one.record.ITEM[2]), "Spice number three, 3 g ground");
  EXPECT_EQ(text(long_one.record.ITEM[14]), "Spice number 15, 15 g");
  EXPECT_EQ(text(long_one.record.HOW[14]), "recipe.");
}

TEST(RecipeFitting, ARecordComesBackFromItsMealMasterTextAsItWas) {
  RECIPE_REC record = recipe(303, "Chicken Salad", "Salads",
                             {"Chicken, 2 cups cooked", "Celery, 2 stalks", "Mayonnaise, 1/3 cup", "Salt and pepper",
                              "-- DRESSING --", "Lemon, 1/2 juiced", "Eggs, 12 large, hard boiled"},
                             {"Cut the chicken in cubes.", "Stir everything together; chill an hour before serving."});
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
  EXPECT_EQ(std::memcmp(&back, &record, sizeof record), 0);
}

}  // namespace
}  // namespace recipes::testing
