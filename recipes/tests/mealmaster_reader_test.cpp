// Reading MealMaster text: the layouts of the ingredients (one column, two
// columns, continuation lines, headings), the header fields, the directions
// as paragraphs, and where recipes begin and end.
#include "recipes/mealmaster/mealmaster_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "editor_fixture.h"
#include "platform/testing/test_files.h"
#include "recipes/mealmaster/text_lines.h"
#include "recipes/transfer/recipe_fitting.h"

namespace recipes::testing {
namespace {

// Reads the fixture anew at each call and returns the recipes by value, so no test can disturb
// another's.
std::vector<MealMasterRecipe> fixture_recipes() {
  return read_mealmaster(platform::testing::read_file(fixture("importer_cases.mmf")));
}

// "amount|unit|text", a heading as "== TITLE".
std::vector<std::string> ingredients_of(const MealMasterRecipe& recipe) {
  // Parts that are missing stay empty between the bars: "||Water; lukewarm" has neither amount nor
  // unit. For a heading only the text is shown.
  std::vector<std::string> shown;
  for (const MealMasterIngredient& i : recipe.ingredients) {
    shown.push_back(i.heading ? "== " + i.text : i.amount + "|" + i.unit + "|" + i.text);
  }
  return shown;
}

// Takes the texts alone, in order, so a paragraph split or joined in the wrong place changes the
// list.
std::vector<std::string> paragraphs_of(const MealMasterRecipe& recipe) {
  std::vector<std::string> texts;
  for (const MealMasterParagraph& p : recipe.directions) texts.push_back(p.text);
  return texts;
}

TEST(MealMasterReader, FindsEveryRecipeWhereverItBeginsAndPassesOverTheLinesOutside) {
  const std::vector<MealMasterRecipe> recipes = fixture_recipes();
  ASSERT_EQ(recipes.size(), 4u);
  EXPECT_EQ(recipes[0].title, "One Column");
  // Lines are counted from 1, and the one kept is where the recipe begins. The import's report
  // names recipes by it.
  EXPECT_EQ(recipes[0].line, 4);
  EXPECT_EQ(recipes[1].title, "Two Columns");
  EXPECT_EQ(recipes[2].title, "Much Too Long For The Table Of Recipes") << "a header of dashes, CR LF line ends";
  EXPECT_EQ(recipes[3].title, "No Header Line") << "a Title: line outside a recipe begins one";
  EXPECT_EQ(ingredients_of(recipes[3]), std::vector<std::string>{"1|l|Water"});
  EXPECT_EQ(paragraphs_of(recipes[3]), std::vector<std::string>{"Boil it."});
}

TEST(MealMasterReader, OneColumnTakesAmountUnitAndTextFromTheirColumns) {
  // Has to be a copy: the vector is a temporary, and a reference to its element would dangle after
  // this statement.
  const MealMasterRecipe recipe = fixture_recipes()[0];
  EXPECT_EQ(recipe.categories, (std::vector<std::string>{"Breads", "Breakfast"}));
  EXPECT_EQ(recipe.yield, "1 loaf");
  EXPECT_EQ(ingredients_of(recipe),
            (std::vector<std::string>{"2|c|Flour", "1/2|ts|Salt", "||Water; lukewarm", "1|pk|Yeast, dry"}));
  EXPECT_EQ(paragraphs_of(recipe),
            (std::vector<std::string>{"Mix everything and knead for ten minutes.", "Bake at 400 F."}));
}

TEST(MealMasterReader, TwoColumnsReadDownTheLeftThenTheRightWithContinuationsInTheirColumn) {
  const MealMasterRecipe recipe = fixture_recipes()[1];
  EXPECT_EQ(recipe.yield, "24 servings") << "from Servings: 24";
  // The order is part of what is checked. The heading stands in the list as an entry of its own,
  // directly before the ingredient it introduces.
  EXPECT_EQ(ingredients_of(recipe),
            (std::vector<std::string>{"1|c|Butter", "1/2|c|Sugar; fine grain", "2|c|Flour", "1|ts|Soda; for the dough",
                                      "1|pn|Salt", "== TOPPING", "2|tb|Icing sugar"}));
  EXPECT_EQ(paragraphs_of(recipe), std::vector<std::string>{"Cream the butter and sugar."});
}

// A unit wider than its two columns, as other programs write some, runs
// into the blank before the text: read as the unit it names, the text after
// it. A word there that names no unit is no ingredient line: the directions
// begin with it.
TEST(MealMasterReader, AUnitWiderThanItsColumnsIsTheUnitItNames) {
  // The units are written as tbs, Lbs, cups and tsp and must come out in their short forms tb, lb,
  // c and ts. "eggs" stands in the same place but is no unit.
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
  // Rice shares a line with Salt but stands in the right column, so it comes last, after Milk from
  // the line below.
  EXPECT_EQ(ingredients_of(recipes[0]), (std::vector<std::string>{"2|tb|butter", "1|lb|Ground beef", "3|c|Flour, sifted",
                                                                 "1 1/2|ts|Salt", "1|c|Milk", "2|c|Rice"}));
  // The blank line before "Mix." keeps it from being joined to the line that began the directions.
  EXPECT_EQ(paragraphs_of(recipes[0]), (std::vector<std::string>{"2 eggs whites", "Mix."}));
}

// `titles` names the recipes expected, in order. `directions_of_first` is left empty when no
// recipe is expected, since there is nothing to compare it with.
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
  // The comparison of the titles does not stop the test, so an empty result has to be kept away
  // from recipes[0].
  if (!recipes.empty()) {
    EXPECT_EQ(paragraphs_of(recipes[0]), c.directions_of_first);
  }
}

// A tab is filled with blanks up to the next multiple of eight: "Stir" ends at 4, so four blanks
// follow, while the control character becomes one blank. In the Ctrl+Z case the second "Title:"
// line would begin a recipe if it were still read.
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

// The lines of `text` given in pieces of `piece` bytes: "TEXT" or
// "TEXT +N" when N bytes of the line were left out.
std::vector<std::string> lines_in_pieces(std::string_view text, std::size_t piece) {
  // `piece` must be greater than 0, or the loop would not move on. Feeding stops once the splitter
  // says the text has ended, and finish() brings out a last line that has no line end.
  std::vector<std::string> lines;
  LineSplitter splitter([&](std::string_view line, std::size_t left_out) {
    lines.push_back(std::string(line) + (left_out > 0 ? " +" + std::to_string(left_out) : ""));
  });
  for (std::size_t at = 0; at < text.size() && !splitter.ended(); at += piece) splitter.add(text.substr(at, piece));
  splitter.finish();
  return lines;
}

TEST(LineSplitter, GivesTheSameLinesWhereverThePiecesOfTheTextEnd) {
  // CR LF, a lone CR and a lone LF each end one line, so "\r\r\n" after the fourth line gives a
  // single empty line. Nothing after the \x1a is read; the literal is split there because the "a"
  // of "after" would otherwise belong to the escape.
  const std::string text = "one\r\ntwo\rthree\n\n\r\nfour\twith a tab and more than eight bytes\r\r\nlast\x1a" "after";
  const std::vector<std::string> lines{"one", "two", "three", "", "", "four\twith a tab and more than eight bytes", "",
                                       "last"};
  // With pieces of one byte every CR LF is torn apart, so the splitter has to remember the CR from
  // one call to the next or it would give an extra empty line.
  for (std::size_t piece = 1; piece <= text.size(); ++piece) EXPECT_EQ(lines_in_pieces(text, piece), lines) << piece;
}

TEST(LineSplitter, KeepsTheFirstBytesOfALineTooLongAndCountsTheRest) {
  const std::size_t most = LineSplitter::kMostLineBytes;
  // Tries both sides of the bound: a line of exactly `most` bytes is kept whole, and one byte more
  // is reported as "+1". That last line has no line end, so it comes from finish().
  const std::string text = std::string(most + 1000, 'x') + "\nnext\n" + std::string(most, 'y') + "\n" +
                           std::string(most + 1, 'z');
  const std::vector<std::string> lines{std::string(most, 'x') + " +1000", "next", std::string(most, 'y'),
                                       std::string(most, 'z') + " +1"};
  // The count has to add up over many small pieces as well as within a single large one.
  for (const std::size_t piece : {std::size_t(4096), std::size_t(7), text.size()}) {
    EXPECT_EQ(lines_in_pieces(text, piece), lines) << piece;
  }
}

TEST(MealMasterReader, KeepsABoundedTextOfARecipeAndCountsWhatItLeavesOut) {
  // A category line repeated, continuation lines without end and a line of
  // directions longer than a line is kept: a file of any size, of which
  // the reader holds no more than a recipe's bound.
  const std::size_t long_line = LineSplitter::kMostLineBytes + 500;
  std::string text = "MMMMM----- Meal-Master\n Title: Endless\n";
  for (int i = 0; i < 2000; ++i) text += " Categories: Soups, Stews\n";
  text += "\n      1 c  Flour\n";
  // The dash stands in the column where the ingredient's text begins, which makes each line a
  // continuation of "Flour".
  for (int i = 0; i < 20000; ++i) text += "           -flour\n";
  text += "\n  " + std::string(long_line, 'w') + "\nMMMMM\n";
  const std::vector<MealMasterRecipe> recipes = read_mealmaster(text);
  ASSERT_EQ(recipes.size(), 1u);
  const MealMasterRecipe& recipe = recipes[0];
  ASSERT_FALSE(recipe.ingredients.empty());
  const std::string& flour = recipe.ingredients[0].text;  // "Flour flour flour ...": a blank joins each continuation
  // The blanks that join the continuations are not in the source, so they are taken out before
  // kept and given characters are compared.
  std::size_t kept = flour.size() - static_cast<std::size_t>(std::count(flour.begin(), flour.end(), ' '));
  for (const std::string& category : recipe.categories) kept += category.size();
  for (const MealMasterParagraph& paragraph : recipe.directions) kept += paragraph.text.size();
  EXPECT_LE(kept, 64u * 1024);
  // Each category line gives the 10 letters of "Soups" and "Stews", "Flour" gives 5 and each
  // continuation 5 without its dash: 20000 + 5 + 100000, and the long line on top. That is well
  // over the bound of 65536, so the reader must drop something. The 500 bytes by which the long
  // line exceeds a line's limit have to be in `dropped` too.
  const std::size_t given = 2000 * std::string("SoupsStews").size() + 5 + 20000 * 5 + long_line;
  EXPECT_EQ(kept + static_cast<std::size_t>(recipe.dropped), given) << "every character kept or counted";
  const FittedRecipe fitted = fit_recipe(recipe);
  // The loss must reach the user: fitting turns the count into the last of the recipe's
  // shortfalls, the list the import's report is made from.
  EXPECT_EQ(fitted.shortfalls.back(), "text: " + std::to_string(recipe.dropped) + " characters more than an import keeps");
}

}  // namespace
}  // namespace recipes::testing
