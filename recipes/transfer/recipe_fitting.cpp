#include "recipes/transfer/recipe_fitting.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "recipes/mealmaster/ingredient_lines.h"
#include "recipes/mealmaster/text_wrapping.h"
#include "runtime/core/fixed_field.h"

namespace recipes {
namespace {

constexpr std::string_view kHintLabel = "Hint: ";
constexpr std::string_view kPrepTimeLabel = "Preparation time: ";
constexpr std::string_view kNumberLabel = "Recipe number: ";
constexpr std::int16_t kLowestNumber = -99;  // a number field of the file has 3 places
constexpr std::int16_t kHighestNumber = 999;
constexpr int kLines = 15;

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The text of a fixed field, without its padding.
std::string text_of(const char* field, std::size_t width) {
  return trimmed(std::string_view(field, static_cast<std::size_t>(FSTRLEN(field, static_cast<std::int16_t>(width)))));
}

// Puts `text` into a field of `width` bytes, cut at the width (and the
// blanks before the cut); tells of a cut in `shortfalls` as `what`.
void put(char* field, std::size_t width, const std::string& text, const std::string& what,
         std::vector<std::string>& shortfalls) {
  std::string fitted = text;
  if (fitted.size() > width) {
    shortfalls.push_back(what + ": " + std::to_string(text.size()) + " characters, " + std::to_string(width) +
                         " fit");
    fitted = trimmed(std::string_view(text).substr(0, width));
  }
  FCOPY(field, fitted.c_str(), static_cast<std::int16_t>(width));
}

// A number from -99 to 999 written out in full, or nothing.
std::optional<std::int16_t> number_in(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  if (value < kLowestNumber || value > kHighestNumber) return std::nullopt;
  return static_cast<std::int16_t>(value);
}

// Takes the paragraphs that fill the hints, PREPTIME and the wanted
// number out of `directions`, the first of each kind (two hints).
std::vector<std::string> take_labelled(const std::vector<std::string>& directions, FittedRecipe& fitted,
                                       std::vector<std::string>& hints) {
  std::vector<std::string> rest;
  bool prep_time_taken = false;
  bool number_taken = false;
  for (const std::string& paragraph : directions) {
    const std::string_view text(paragraph);
    if (text.starts_with(kHintLabel) && hints.size() < 2 && text.size() - kHintLabel.size() <= 32) {
      hints.push_back(trimmed(text.substr(kHintLabel.size())));
      continue;
    }
    if (!prep_time_taken && text.starts_with(kPrepTimeLabel) && text.ends_with(" minutes")) {
      const std::string_view value = text.substr(kPrepTimeLabel.size(), text.size() - kPrepTimeLabel.size() - 8);
      if (const std::optional<std::int16_t> minutes = number_in(value)) {
        fitted.record.PREPTIME = *minutes;
        prep_time_taken = true;
        continue;
      }
    }
    if (!number_taken && text.starts_with(kNumberLabel)) {
      if (const std::optional<std::int16_t> number = number_in(text.substr(kNumberLabel.size()))) {
        fitted.wanted_number = *number;
        number_taken = true;
        continue;
      }
    }
    rest.push_back(paragraph);
  }
  return rest;
}

void fit_ingredients(const MealMasterRecipe& recipe, FittedRecipe& fitted) {
  const std::size_t count = recipe.ingredients.size();
  if (count > kLines) {
    fitted.shortfalls.push_back("ingredient lines: " + std::to_string(count) + ", " + std::to_string(kLines) +
                                " fit");
  }
  for (std::size_t k = 0; k < count && k < kLines; ++k) {
    const std::string line = table_line(recipe.ingredients[k]);
    put(fitted.record.ITEM[k], sizeof fitted.record.ITEM[k], line,
        "ingredient line " + std::to_string(k + 1) + " \"" + line + "\"", fitted.shortfalls);
  }
}

void fit_directions(const std::vector<std::string>& paragraphs, FittedRecipe& fitted) {
  std::vector<std::string> lines;
  for (const std::string& paragraph : paragraphs) {
    for (std::string& line : wrapped(paragraph, sizeof fitted.record.HOW[0])) lines.push_back(std::move(line));
  }
  if (lines.size() > kLines) {
    fitted.shortfalls.push_back("instruction lines: " + std::to_string(lines.size()) + ", " + std::to_string(kLines) +
                                " fit");
  }
  for (std::size_t k = 0; k < lines.size() && k < kLines; ++k) {
    FCOPY(fitted.record.HOW[k], lines[k].c_str(), sizeof fitted.record.HOW[k]);
  }
}

}  // namespace

FittedRecipe fit_recipe(const MealMasterRecipe& recipe) {
  FittedRecipe fitted;
  fitted.title = recipe.title;
  fitted.line = recipe.line;
  RECIPE_REC& record = fitted.record;
  put(record.NAME, sizeof record.NAME, recipe.title, "title", fitted.shortfalls);
  if (!recipe.categories.empty()) {
    put(record.CATAGORY, sizeof record.CATAGORY, recipe.categories.front(),
        "category \"" + recipe.categories.front() + "\"", fitted.shortfalls);
  }
  fit_ingredients(recipe, fitted);
  std::vector<std::string> hints;
  fit_directions(take_labelled(recipe.directions, fitted, hints), fitted);
  if (!hints.empty()) FCOPY(record.HINT1, hints[0].c_str(), sizeof record.HINT1);
  if (hints.size() > 1) FCOPY(record.HINT2, hints[1].c_str(), sizeof record.HINT2);
  put(record.REMARKS, sizeof record.REMARKS, recipe.yield, "yield", fitted.shortfalls);
  return fitted;
}

MealMasterRecipe mealmaster_of(const RECIPE_REC& record) {
  MealMasterRecipe recipe;
  recipe.title = text_of(record.NAME, sizeof record.NAME);
  const std::string catagory = text_of(record.CATAGORY, sizeof record.CATAGORY);
  if (!catagory.empty()) recipe.categories.push_back(catagory);
  recipe.yield = text_of(record.REMARKS, sizeof record.REMARKS);
  for (const auto& item : record.ITEM) {
    const std::string line = text_of(item, sizeof item);
    if (!line.empty()) recipe.ingredients.push_back(file_ingredient(line));
  }
  for (const auto& how : record.HOW) {
    const std::string line = text_of(how, sizeof how);
    if (!line.empty()) recipe.directions.push_back(line);
  }
  for (const std::string& hint : {text_of(record.HINT1, sizeof record.HINT1), text_of(record.HINT2, sizeof record.HINT2)}) {
    if (!hint.empty()) recipe.directions.push_back(std::string(kHintLabel) + hint);
  }
  if (record.PREPTIME != 0) {
    recipe.directions.push_back(std::string(kPrepTimeLabel) + std::to_string(record.PREPTIME) + " minutes");
  }
  if (record.NUMBER != 0) recipe.directions.push_back(std::string(kNumberLabel) + std::to_string(record.NUMBER));
  return recipe;
}

}  // namespace recipes
