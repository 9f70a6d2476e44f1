// Reading MealMaster text: the layouts of the ingredients (one column, two
// columns, continuation lines, headings), the header fields, the directions
// as paragraphs, and where recipes begin and end.
#include "recipes/mealmaster/mealmaster_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor_fixture.h"
#include "platform/testing/test_files.h"

namespace recipes::testing {
namespace {

std::vector<MealMasterRecipe> fixture_recipes() {
  return read_mealmaster(platform::testing::read_file(fixture("importer_cases.mmf")));
}

// "amount|unit|text", a heading as "== TITLE".
std::vector<std::string> ingredients_of(const MealMasterRecipe& recipe) {
  std::vector<std::string> shown;
  for (const MealMasterIngredient& i : recipe.ingredients) {
    shown.push_back(i.heading ? "== " + i.text : i.amount + "|" + i.unit + "|" + i.text);
  }
  return shown;
}

TEST(MealMasterReader, FindsEveryRecipeWhereverItBeginsAndPassesOverTheLinesOutside) {
  const std::vector<MealMasterRecipe> recipes = fixture_recipes();
  ASSERT_EQ(recipes.size(), 4u);
  EXPECT_EQ(recipes[0].title, "One Column");
  EXPECT_EQ(recipes[0].line, 4);
  EXPECT_EQ(recipes[1].title, "Two Columns");
  EXPECT_EQ(recipes[2].title, "Much Too Long For The Table Of Recipes") << "a header of dashes, CR LF line ends";
  EXPECT_EQ(recipes[3].title, "No Header Line") << "a Title: line outside a recipe begins one";
  EXPECT_EQ(ingredients_of(recipes[3]), std::vector<std::string>{"1|l|Water"});
  EXPECT_EQ(recipes[3].directions, std::vector<std::string>{"Boil it."});
}

TEST(MealMasterReader, OneColumnTakesAmountUnitAndTextFromTheirColumns) {
  const MealMasterRecipe recipe = fixture_recipes()[0];
  EXPECT_EQ(recipe.categories, (std::vector<std::string>{"Breads", "Breakfast"}));
  EXPECT_EQ(recipe.yield, "1 loaf");
  EXPECT_EQ(ingredients_of(recipe),
            (std::vector<std::string>{"2|c|Flour", "1/2|ts|Salt", "||Water; lukewarm", "1|pk|Yeast, dry"}));
  EXPECT_EQ(recipe.directions,
            (std::vector<std::string>{"Mix everything and knead for ten minutes.", "Bake at 400 F."}));
}

TEST(MealMasterReader, TwoColumnsReadDownTheLeftThenTheRightWithContinuationsInTheirColumn) {
  const MealMasterRecipe recipe = fixture_recipes()[1];
  EXPECT_EQ(recipe.yield, "24 servings") << "from Servings: 24";
  EXPECT_EQ(ingredients_of(recipe),
            (std::vector<std::string>{"1|c|Butter", "1/2|c|Sugar; fine grain", "2|c|Flour", "1|ts|Soda; for the dough",
                                      "1|pn|Salt", "== TOPPING", "2|tb|Icing sugar"}));
  EXPECT_EQ(recipe.directions, std::vector<std::string>{"Cream the butter and sugar."});
}

// A unit wider than its two columns, as other programs write some, runs
// into the blank before the text: read as the unit it names, the text after
// it. A word there that names no unit is no ingredient line: the directions
// begin with it.
TEST(MealMasterReader, AUnitWiderThanItsColumnsIsTheUnitItNames) {
  const std::string text =
      "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n\r\n      Title: Wide Units\r\n\r\n"
      "      2 tbs butter\r\n"
      "      1 Lbs Ground beef\r\n"
      "      3 cups Flour, sifted\r\n"
      "  1 1/2 tsp Salt                              2 c  Rice\r\n"
      "      1 c  Milk\r\n"
      "      2 eggs whites\r\n"
      "\r\n  Mix.\r\nMMMMM\r\n";
  const std::vector<MealMasterRecipe> recipes = read_mealmaster(text);
  ASSERT_EQ(recipes.size(), 1u);
  EXPECT_EQ(ingredients_of(recipes[0]), (std::vector<std::string>{"2|tb|butter", "1|lb|Ground beef", "3|c|Flour, sifted",
                                                                 "1 1/2|ts|Salt", "1|c|Milk", "2|c|Rice"}));
  EXPECT_EQ(recipes[0].directions, (std::vector<std::string>{"2 eggs whites", "Mix."}));
}

struct TextCase {
  const char* name;
  const char* text;
  std::vector<std::string> titles;
  std::vector<std::string> directions_of_first;
};

class MealMasterTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(MealMasterTextTest, Reads) {
  const TextCase& c = GetParam();
  const std::vector<MealMasterRecipe> recipes = read_mealmaster(c.text);
  std::vector<std::string> titles;
  for (const MealMasterRecipe& r : recipes) titles.push_back(r.title);
  EXPECT_EQ(titles, c.titles);
  if (!recipes.empty()) {
    EXPECT_EQ(recipes[0].directions, c.directions_of_first);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MealMasterTextTest,
    ::testing::Values(
        TextCase{"no_end_line_before_the_next_header",
                 "MMMMM----- Meal-Master\n Title: A\n\nStir.\nMMMMM----- Meal-Master\n Title: B\n",
                 {"A", "B"}, {"Stir."}},
        TextCase{"end_of_text_without_end_line", "---------- Meal-Master\r\n Title: A\r\n\r\nStir.", {"A"}, {"Stir."}},
        TextCase{"ctrl_z_ends_the_text", "MMMMM-- meal-master\n Title: A\n\nStir.\n\x1aTitle: B\n", {"A"}, {"Stir."}},
        TextCase{"a_heading_in_the_directions_is_a_paragraph",
                 "MMMMM----- Meal-Master\n Title: A\n\nStir\nwell.\nMMMMM-----SAUCE-----\nPour it.\nMMMMM\n", {"A"},
                 {"Stir well.", "SAUCE", "Pour it."}},
        TextCase{"tabs_and_control_characters_are_blanks", "MMMMM Meal-Master\n Title: A\n\nStir\tit\x07now.\n",
                 {"A"}, {"Stir    it now."}},
        TextCase{"a_header_with_nothing_after_it_is_no_recipe", "MMMMM----- Meal-Master\n\nMMMMM\n", {}, {}},
        TextCase{"text_without_recipes", "Just a letter.\nMMMMM\n", {}, {}}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace recipes::testing
