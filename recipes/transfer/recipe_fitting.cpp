#include "recipes/transfer/recipe_fitting.h"

#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

#include "recipes/mealmaster/ingredient_lines.h"
#include "recipes/mealmaster/text_wrapping.h"
#include "runtime/core/fixed_field.h"

namespace recipes {
namespace {

constexpr std::string_view kHintLabel = "Hint: ";
constexpr std::string_view kPrepTimeLabel = "Preparation time: ";
constexpr std::string_view kNumberLabel = "Recipe number: ";
constexpr std::string_view kCategoryLabel = "Category: ";
constexpr std::string_view kHeadingsLabel = "Headings: ";
constexpr std::string_view kMinutes = " minutes";
constexpr std::string_view kBetweenHeadings = "; ";
constexpr std::int16_t kLowestNumber = -99;  // a number field of the file has 3 places
constexpr std::int16_t kHighestNumber = 999;
constexpr std::size_t kHintWidth = 32;
constexpr std::size_t kLines = 15;
constexpr std::size_t kInstructionWidth = 70;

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

// A whole number from `lowest` to `highest` written out in full, or nothing.
std::optional<int> number_in(std::string_view text, int lowest, int highest) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
  if (value < lowest || value > highest) return std::nullopt;
  return value;
}

// A heading among the ingredient lines: its title stands before line `before`.
struct Heading {
  int before;
  std::string title;
};

std::string headings_line(const std::vector<Heading>& headings) {
  std::string line(kHeadingsLabel);
  for (std::size_t i = 0; i < headings.size(); ++i) {
    line += (i == 0 ? "" : std::string(kBetweenHeadings)) + std::to_string(headings[i].before) + " " + headings[i].title;
  }
  return line;
}

// The headings an instruction line gives, when it is the very line
// headings_line() makes for headings before lines 1 to `lines`, in order.
std::optional<std::vector<Heading>> headings_in(std::string_view line, int lines) {
  if (!line.starts_with(kHeadingsLabel)) return std::nullopt;
  std::vector<Heading> headings;
  std::string_view rest = line.substr(kHeadingsLabel.size());
  while (!rest.empty()) {
    const std::size_t end = rest.find(kBetweenHeadings);
    const std::string_view part = rest.substr(0, end);
    const std::size_t blank = part.find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    const std::optional<int> before = number_in(part.substr(0, blank), headings.empty() ? 1 : headings.back().before, lines);
    if (!before) return std::nullopt;
    headings.push_back({*before, std::string(part.substr(blank + 1))});
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + kBetweenHeadings.size());
  }
  if (headings.empty() || headings_line(headings) != line) return std::nullopt;
  return headings;
}

// Takes the paragraphs that fill the hints, PREPTIME, CATAGORY and the
// wanted number out of `directions`, the first of each kind (two hints);
// only those that begin in column 1.
std::vector<std::string> take_labelled(const std::vector<MealMasterParagraph>& directions, FittedRecipe& fitted,
                                       std::vector<std::string>& hints, std::optional<std::string>& category) {
  std::vector<std::string> rest;
  bool prep_time_taken = false;
  bool number_taken = false;
  for (const MealMasterParagraph& paragraph : directions) {
    const std::string_view text(paragraph.text);
    if (paragraph.at_margin) {
      if (text == trimmed(kHintLabel) && hints.size() < 2) {  // an empty first hint before a second
        hints.emplace_back();
        continue;
      }
      if (text.starts_with(kHintLabel) && hints.size() < 2 && text.size() - kHintLabel.size() <= kHintWidth) {
        hints.push_back(trimmed(text.substr(kHintLabel.size())));
        continue;
      }
      if (!prep_time_taken && text.starts_with(kPrepTimeLabel) && text.ends_with(kMinutes)) {
        const std::string_view value = text.substr(kPrepTimeLabel.size(), text.size() - kPrepTimeLabel.size() - kMinutes.size());
        if (const std::optional<int> minutes = number_in(value, 0, kHighestNumber)) {
          fitted.record.PREPTIME = static_cast<std::int16_t>(*minutes);
          prep_time_taken = true;
          continue;
        }
      }
      if (!number_taken && text.starts_with(kNumberLabel)) {
        if (const std::optional<int> number = number_in(text.substr(kNumberLabel.size()), kLowestNumber, kHighestNumber)) {
          fitted.wanted_number = static_cast<std::int16_t>(*number);
          number_taken = true;
          continue;
        }
      }
      if (!category && text.starts_with(kCategoryLabel)) {
        category = trimmed(text.substr(kCategoryLabel.size()));
        continue;
      }
    }
    rest.push_back(paragraph.text);
  }
  return rest;
}

// The ingredient lines; the headings among them in `headings`.
std::vector<std::string> ingredient_lines_of(const MealMasterRecipe& recipe, std::vector<Heading>& headings) {
  std::vector<std::string> lines;
  for (const MealMasterIngredient& ingredient : recipe.ingredients) {
    if (ingredient.heading) {
      if (!ingredient.text.empty()) headings.push_back({static_cast<int>(lines.size()) + 1, ingredient.text});
    } else {
      lines.push_back(table_line(ingredient));
    }
  }
  // A heading after the last line that is kept heads nothing.
  const int kept = static_cast<int>(std::min(lines.size(), kLines));
  while (!headings.empty() && headings.back().before > kept) headings.pop_back();
  return lines;
}

void fit_ingredients(const std::vector<std::string>& lines, FittedRecipe& fitted) {
  if (lines.size() > kLines) {
    fitted.shortfalls.push_back("ingredient lines: " + std::to_string(lines.size()) + ", " + std::to_string(kLines) +
                                " fit");
  }
  for (std::size_t k = 0; k < lines.size() && k < kLines; ++k) {
    put(fitted.record.ITEM[k], sizeof fitted.record.ITEM[k], lines[k],
        "ingredient line " + std::to_string(k + 1) + " \"" + lines[k] + "\"", fitted.shortfalls);
  }
}

// A paragraph's instruction lines: as it is when it fits one line, else
// wrapped.
std::vector<std::string> instruction_lines(const std::string& paragraph) {
  if (paragraph.size() <= kInstructionWidth) return {paragraph};
  return wrapped(paragraph, kInstructionWidth);
}

void fit_directions(const std::vector<std::string>& paragraphs, const std::vector<Heading>& headings,
                    long dropped, FittedRecipe& fitted) {
  std::vector<std::string> lines;
  if (!headings.empty()) {
    const std::string line = headings_line(headings);
    if (line.size() > kInstructionWidth) {
      fitted.shortfalls.push_back("ingredient headings \"" + line + "\": " + std::to_string(line.size()) +
                                  " characters, " + std::to_string(kInstructionWidth) + " fit");
    }
    lines.push_back(trimmed(std::string_view(line).substr(0, kInstructionWidth)));
  }
  for (const std::string& paragraph : paragraphs) {
    for (std::string& line : instruction_lines(paragraph)) lines.push_back(std::move(line));
  }
  if (dropped > 0) {
    fitted.shortfalls.push_back("directions: " + std::to_string(dropped) + " characters more than an import keeps");
  } else if (lines.size() > kLines) {
    fitted.shortfalls.push_back("instruction lines: " + std::to_string(lines.size()) + ", " + std::to_string(kLines) +
                                " fit");
  }
  for (std::size_t k = 0; k < lines.size() && k < kLines; ++k) {
    FCOPY(fitted.record.HOW[k], lines[k].c_str(), sizeof fitted.record.HOW[k]);
  }
}

// The instruction lines as paragraphs: a line joins the paragraph before
// it when wrapping the joined text gives these very lines again.
std::vector<std::string> paragraphs_of(const std::vector<std::string>& lines) {
  std::vector<std::string> paragraphs;
  std::vector<std::string> in_paragraph;
  for (const std::string& line : lines) {
    if (!in_paragraph.empty()) {
      const std::string joined = paragraphs.back() + " " + line;
      std::vector<std::string> expected = in_paragraph;
      expected.push_back(line);
      if (instruction_lines(joined) == expected) {
        paragraphs.back() = joined;
        in_paragraph = std::move(expected);
        continue;
      }
    }
    paragraphs.push_back(line);
    in_paragraph = {line};
  }
  return paragraphs;
}

}  // namespace

FittedRecipe fit_recipe(const MealMasterRecipe& recipe) {
  FittedRecipe fitted;
  fitted.title = recipe.title;
  fitted.line = recipe.line;
  RECIPE_REC& record = fitted.record;
  put(record.NAME, sizeof record.NAME, recipe.title, "title", fitted.shortfalls);
  std::vector<std::string> hints;
  std::optional<std::string> category;
  const std::vector<std::string> paragraphs = take_labelled(recipe.directions, fitted, hints, category);
  if (!category && !recipe.categories.empty()) category = recipe.categories.front();
  if (category) put(record.CATAGORY, sizeof record.CATAGORY, *category, "category \"" + *category + "\"", fitted.shortfalls);
  std::vector<Heading> headings;
  fit_ingredients(ingredient_lines_of(recipe, headings), fitted);
  fit_directions(paragraphs, headings, recipe.dropped, fitted);
  if (!hints.empty()) FCOPY(record.HINT1, hints[0].c_str(), sizeof record.HINT1);
  if (hints.size() > 1) FCOPY(record.HINT2, hints[1].c_str(), sizeof record.HINT2);
  put(record.REMARKS, sizeof record.REMARKS, recipe.yield, "yield", fitted.shortfalls);
  return fitted;
}

MealMasterRecipe mealmaster_of(const RECIPE_REC& record) {
  MealMasterRecipe recipe;
  std::vector<MealMasterParagraph> labelled;
  recipe.title = text_of(record.NAME, sizeof record.NAME);
  const std::string catagory = text_of(record.CATAGORY, sizeof record.CATAGORY);
  if (catagory.find(',') != std::string::npos) {
    labelled.push_back({std::string(kCategoryLabel) + catagory, true});  // a comma would part it in two
  } else if (!catagory.empty()) {
    recipe.categories.push_back(catagory);
  }
  recipe.yield = text_of(record.REMARKS, sizeof record.REMARKS);
  for (const auto& item : record.ITEM) {
    const std::string line = text_of(item, sizeof item);
    if (!line.empty()) recipe.ingredients.push_back(file_ingredient(line));
  }
  std::vector<std::string> lines;
  for (const auto& how : record.HOW) {
    const std::string line = text_of(how, sizeof how);
    if (!line.empty()) lines.push_back(line);
  }
  const int items = static_cast<int>(recipe.ingredients.size());
  if (!lines.empty()) {
    if (const std::optional<std::vector<Heading>> headings = headings_in(lines.front(), items)) {
      for (auto h = headings->rbegin(); h != headings->rend(); ++h) {
        recipe.ingredients.insert(recipe.ingredients.begin() + (h->before - 1), {"", "", h->title, true});
      }
      lines.erase(lines.begin());
    }
  }
  for (std::string& paragraph : paragraphs_of(lines)) recipe.directions.push_back({std::move(paragraph), false});
  const std::string hint1 = text_of(record.HINT1, sizeof record.HINT1);
  const std::string hint2 = text_of(record.HINT2, sizeof record.HINT2);
  if (!hint1.empty() || !hint2.empty()) labelled.push_back({hint1.empty() ? trimmed(kHintLabel) : std::string(kHintLabel) + hint1, true});
  if (!hint2.empty()) labelled.push_back({std::string(kHintLabel) + hint2, true});
  if (record.PREPTIME != 0) {
    labelled.push_back({std::string(kPrepTimeLabel) + std::to_string(record.PREPTIME) + std::string(kMinutes), true});
  }
  if (record.NUMBER != 0) labelled.push_back({std::string(kNumberLabel) + std::to_string(record.NUMBER), true});
  for (MealMasterParagraph& paragraph : labelled) recipe.directions.push_back(std::move(paragraph));
  return recipe;
}

}  // namespace recipes
