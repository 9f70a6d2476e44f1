#include "recipes/transfer/recipe_fitting.h"

#include <algorithm>
#include <charconv>
#include <cstring>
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
constexpr std::size_t kMostQuoted = 100;

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

std::string_view trimmed_view(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The text of a fixed field, without its padding.
std::string text_of(const char* field, std::size_t width) {
  return trimmed(std::string_view(field, static_cast<std::size_t>(FSTRLEN(field, static_cast<std::int16_t>(width)))));
}

// Copies `text` into a field of `width` bytes of the record, which is
// all NUL bytes before, as FCOPY does: up to a NUL, at most the width.
void copy_field(char* field, std::size_t width, std::string_view text) {
  const std::size_t length = std::min(width, text.size());
  if (length == 0) return;
  const void* nul = std::memchr(text.data(), '\0', length);
  std::memcpy(field, text.data(), nul == nullptr ? length : static_cast<std::size_t>(static_cast<const char*>(nul) - text.data()));
}

// Puts `text` into a field of `width` bytes, cut at the width (and the
// blanks before the cut); tells of a cut in `shortfalls` as what `what()`
// names, made only then.
template <class What>
void put(char* field, std::size_t width, std::string_view text, const What& what,
         std::vector<std::string>& shortfalls) {
  if (text.size() > width) {
    shortfalls.push_back(what() + ": " + std::to_string(text.size()) + " characters, " + std::to_string(width) +
                         " fit");
    text = trimmed_view(text.substr(0, width));
  }
  copy_field(field, width, text);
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
  std::string_view title;
};

std::string headings_line(const std::vector<Heading>& headings) {
  std::string line(kHeadingsLabel);
  for (std::size_t i = 0; i < headings.size(); ++i) {
    if (i > 0) line += kBetweenHeadings;
    line += std::to_string(headings[i].before);
    line += ' ';
    line += headings[i].title;
  }
  return line;
}

// The headings an instruction line gives, when it is the very line
// headings_line() makes for headings before lines 1 to `lines`, in order.
// The titles are views of `line`.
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
    headings.push_back({*before, part.substr(blank + 1)});
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + kBetweenHeadings.size());
  }
  if (headings.empty() || headings_line(headings) != line) return std::nullopt;
  return headings;
}

// The paragraphs of the directions that fill the hints, PREPTIME, CATAGORY
// and the wanted number: the first of each kind (two hints), and only
// those that begin in column 1. Going through the same paragraphs again
// takes the same ones.
class LabelledParagraphs {
 public:
  // Whether `paragraph` is one of them; its value is kept.
  bool take(const MealMasterParagraph& paragraph) {
    if (!paragraph.at_margin) return false;
    const std::string_view text(paragraph.text);
    if (text == trimmed_view(kHintLabel) && hint_count < 2) {  // an empty first hint before a second
      hints[hint_count++] = {};
      return true;
    }
    if (text.starts_with(kHintLabel) && hint_count < 2 && text.size() - kHintLabel.size() <= kHintWidth) {
      hints[hint_count++] = trimmed_view(text.substr(kHintLabel.size()));
      return true;
    }
    if (!prep_time && text.starts_with(kPrepTimeLabel) && text.ends_with(kMinutes)) {
      const std::string_view value = text.substr(kPrepTimeLabel.size(), text.size() - kPrepTimeLabel.size() - kMinutes.size());
      if (const std::optional<int> minutes = number_in(value, 0, kHighestNumber)) {
        prep_time = static_cast<std::int16_t>(*minutes);
        return true;
      }
    }
    if (!number && text.starts_with(kNumberLabel)) {
      if (const std::optional<int> wanted = number_in(text.substr(kNumberLabel.size()), kLowestNumber, kHighestNumber)) {
        number = static_cast<std::int16_t>(*wanted);
        return true;
      }
    }
    if (!category && text.starts_with(kCategoryLabel)) {
      category = trimmed_view(text.substr(kCategoryLabel.size()));
      return true;
    }
    return false;
  }

  std::string_view hints[2];
  int hint_count = 0;
  std::optional<std::int16_t> prep_time;
  std::optional<std::int16_t> number;
  std::optional<std::string_view> category;
};

// The ingredient lines into ITEM; the headings among them that stand
// before a line that is kept into `headings`.
void fit_ingredients(const MealMasterRecipe& recipe, std::vector<Heading>& headings, std::string& line,
                     FittedRecipe& fitted) {
  std::size_t count = 0;
  for (const MealMasterIngredient& ingredient : recipe.ingredients) count += ingredient.heading ? 0 : 1;
  if (count > kLines) {
    fitted.shortfalls.push_back("ingredient lines: " + std::to_string(count) + ", " + std::to_string(kLines) + " fit");
  }
  const std::size_t kept = std::min(count, kLines);
  std::size_t k = 0;
  for (const MealMasterIngredient& ingredient : recipe.ingredients) {
    if (ingredient.heading) {
      // A heading after the last line that is kept heads nothing.
      if (!ingredient.text.empty() && k + 1 <= kept) headings.push_back({static_cast<int>(k) + 1, ingredient.text});
      continue;
    }
    if (k < kLines) {
      table_line(ingredient, line);
      put(fitted.record.ITEM[k], sizeof fitted.record.ITEM[k], line,
          [&] { return "ingredient line " + std::to_string(k + 1) + " " + quoted(line); }, fitted.shortfalls);
    }
    ++k;
  }
}

// The instruction lines: the headings' line, then each paragraph but the
// labelled ones, as it is when it fits one line, else wrapped.
void fit_directions(const MealMasterRecipe& recipe, const std::vector<Heading>& headings, FittedRecipe& fitted) {
  std::size_t count = 0;
  const auto add = [&](std::string_view line) {
    if (count < kLines) copy_field(fitted.record.HOW[count], sizeof fitted.record.HOW[count], line);
    ++count;
  };
  if (!headings.empty()) {
    const std::string line = headings_line(headings);
    if (line.size() > kInstructionWidth) {
      fitted.shortfalls.push_back("ingredient headings " + quoted(line) + ": " + std::to_string(line.size()) +
                                  " characters, " + std::to_string(kInstructionWidth) + " fit");
    }
    add(trimmed_view(std::string_view(line).substr(0, kInstructionWidth)));
  }
  LabelledParagraphs labelled;
  for (const MealMasterParagraph& paragraph : recipe.directions) {
    if (labelled.take(paragraph)) continue;
    if (paragraph.text.size() <= kInstructionWidth) {
      add(paragraph.text);
    } else {
      each_wrapped_line(paragraph.text, kInstructionWidth, add);
    }
  }
  if (recipe.dropped > 0) {
    fitted.shortfalls.push_back("text: " + std::to_string(recipe.dropped) + " characters more than an import keeps");
  } else if (count > kLines) {
    fitted.shortfalls.push_back("instruction lines: " + std::to_string(count) + ", " + std::to_string(kLines) + " fit");
  }
}

// A paragraph's instruction lines: as it is when it fits one line, else
// wrapped.
std::vector<std::string> instruction_lines(const std::string& paragraph) {
  if (paragraph.size() <= kInstructionWidth) return {paragraph};
  return wrapped(paragraph, kInstructionWidth);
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

std::string quoted(std::string_view text) {
  if (text.size() <= kMostQuoted) return "\"" + std::string(text) + "\"";
  return "\"" + std::string(text.substr(0, kMostQuoted)) + "...\"";
}

FittedRecipe fit_recipe(const MealMasterRecipe& recipe) {
  FittedRecipe fitted;
  fit_recipe(recipe, fitted);
  return fitted;
}

void fit_recipe(const MealMasterRecipe& recipe, FittedRecipe& fitted) {
  fitted.title.assign(recipe.title);
  fitted.line = recipe.line;
  fitted.record = {};
  fitted.wanted_number = 0;
  fitted.shortfalls.clear();
  RECIPE_REC& record = fitted.record;
  put(record.NAME, sizeof record.NAME, recipe.title, [] { return std::string("title"); }, fitted.shortfalls);
  LabelledParagraphs labelled;
  for (const MealMasterParagraph& paragraph : recipe.directions) labelled.take(paragraph);
  if (labelled.prep_time) record.PREPTIME = *labelled.prep_time;
  if (labelled.number) fitted.wanted_number = *labelled.number;
  std::optional<std::string_view> category = labelled.category;
  if (!category && !recipe.categories.empty()) category = recipe.categories.front();
  if (category) {
    put(record.CATAGORY, sizeof record.CATAGORY, *category,
        [&] { return "category " + quoted(*category); }, fitted.shortfalls);
  }
  std::vector<Heading> headings;
  std::string line;  // each ingredient line in turn
  fit_ingredients(recipe, headings, line, fitted);
  fit_directions(recipe, headings, fitted);
  if (labelled.hint_count > 0) copy_field(record.HINT1, sizeof record.HINT1, labelled.hints[0]);
  if (labelled.hint_count > 1) copy_field(record.HINT2, sizeof record.HINT2, labelled.hints[1]);
  put(record.REMARKS, sizeof record.REMARKS, recipe.yield, [] { return std::string("yield"); }, fitted.shortfalls);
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
        recipe.ingredients.insert(recipe.ingredients.begin() + (h->before - 1), {"", "", std::string(h->title), true});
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
