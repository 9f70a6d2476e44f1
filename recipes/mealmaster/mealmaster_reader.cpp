// The reader goes through the lines once. A recipe's lines are, in order:
// its header fields (after the header line), its ingredients and its
// directions. Ingredient lines are taken while lines look like ingredient
// lines (or headings, or blank); the first line that does not begins the
// directions, which last to the end line.
#include "recipes/mealmaster/mealmaster_reader.h"

#include <cctype>
#include <optional>
#include <string>

#include "recipes/mealmaster/measure_units.h"

namespace recipes {
namespace {

constexpr std::size_t kTabStop = 8;
constexpr std::size_t kColumnWidth = 39;   // one ingredient column: amount 7, blank, unit 2, blank, text 28
constexpr std::size_t kRightColumn = 40;   // where the second column of the two-column layout begins
constexpr std::size_t kTextColumn = 11;    // where the text of an ingredient begins in its column
constexpr char kEndOfText = 0x1A;          // Ctrl+Z, which DOS files may end with

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

bool starts_with_ignoring_case(std::string_view text, std::string_view start) {
  if (text.size() < start.size()) return false;
  for (std::size_t i = 0; i < start.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(text[i])) != std::tolower(static_cast<unsigned char>(start[i]))) {
      return false;
    }
  }
  return true;
}

bool contains_ignoring_case(std::string_view text, std::string_view part) {
  for (std::size_t i = 0; i + part.size() <= text.size(); ++i) {
    if (starts_with_ignoring_case(text.substr(i), part)) return true;
  }
  return false;
}

// The lines of the text: tabs expanded, other control characters blanked,
// trailing blanks dropped.
std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < text.size() && text[i] != kEndOfText; ++i) {
    const char c = text[i];
    std::string& line = lines.back();
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else if (c == '\t') {
      line.append(kTabStop - line.size() % kTabStop, ' ');
    } else {
      line.push_back(static_cast<unsigned char>(c) < 32 ? ' ' : c);
    }
  }
  for (std::string& line : lines) line.erase(line.find_last_not_of(' ') + 1);
  return lines;
}

// A line of five or more "M" or "-" characters at its start.
bool begins_with_marks(std::string_view line) {
  const std::string text = trimmed(line);
  return text.starts_with("MMMMM") || text.starts_with("-----");
}

bool is_header(std::string_view line) { return begins_with_marks(line) && contains_ignoring_case(line, "meal-master"); }

// What stands between the marks of a marked line ("MMMMM---FILLING---"
// gives "FILLING"); empty for an end line.
std::string between_marks(std::string_view line) {
  std::string text = trimmed(line);
  const std::size_t first = text.find_first_not_of("M-");
  if (first == std::string::npos) return {};
  text = text.substr(first);
  text.erase(text.find_last_not_of('-') + 1);
  return trimmed(text);
}

bool is_end_line(std::string_view line) { return begins_with_marks(line) && between_marks(line).empty(); }
bool is_heading(std::string_view line) { return begins_with_marks(line) && !between_marks(line).empty(); }

// The value of a header field ("Title:" and the like, blanks before it
// allowed), or nothing when the line is not that field.
std::optional<std::string> field_value(std::string_view line, std::string_view name) {
  const std::string text = trimmed(line);
  if (!starts_with_ignoring_case(text, name)) return std::nullopt;
  return trimmed(std::string_view(text).substr(name.size()));
}

bool all_of(std::string_view text, bool (*test)(char)) {
  for (const char c : text) {
    if (!test(c)) return false;
  }
  return true;
}
bool amount_character(char c) { return c == ' ' || c == '/' || c == '.' || c == '-' || (c >= '0' && c <= '9'); }
bool unit_character(char c) { return c == ' ' || std::isalpha(static_cast<unsigned char>(c)); }

bool letter(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

// One ingredient column read as amount, unit and text; nothing when the
// column is not laid out that way. `column` may run past the text column's
// end: the text then takes the rest. A unit written wider than its two
// columns ("tbs") runs on into the blank before the text: the word is read
// as the unit it names (wide_unit_code) and the text follows it.
std::optional<MealMasterIngredient> ingredient_in(std::string_view column) {
  std::string padded(column);
  if (padded.size() < kTextColumn) padded.resize(kTextColumn, ' ');
  const std::string_view text(padded);
  if (text[7] != ' ' || !all_of(text.substr(0, 7), amount_character)) return std::nullopt;
  std::string unit;
  std::size_t text_from = kTextColumn;
  if (text[10] == ' ') {
    if (!all_of(text.substr(8, 2), unit_character)) return std::nullopt;
    unit = trimmed(text.substr(8, 2));
  } else {
    const std::string_view word = text.substr(8, text.find(' ', 8) - 8);
    if (!all_of(word, letter)) return std::nullopt;
    const std::optional<std::string> code = wide_unit_code(word);
    if (!code) return std::nullopt;
    unit = *code;
    text_from = 8 + word.size();
  }
  MealMasterIngredient ingredient{trimmed(text.substr(0, 7)), unit, trimmed(text.substr(text_from)), false};
  if (ingredient.amount.empty() && ingredient.unit.empty() && ingredient.text.empty()) return std::nullopt;
  return ingredient;
}

// An ingredient line in one column or in two; in two columns the left one
// may be empty (the left column ran out first).
struct IngredientLine {
  std::optional<MealMasterIngredient> left;
  std::optional<MealMasterIngredient> right;
};

std::optional<IngredientLine> ingredient_line(std::string_view line) {
  if (line.size() > kRightColumn && line[kRightColumn - 1] == ' ') {
    // A right column has its text: a stray digit after a long text is none.
    const std::optional<MealMasterIngredient> right = ingredient_in(line.substr(kRightColumn));
    const std::optional<MealMasterIngredient> left = ingredient_in(line.substr(0, kColumnWidth));
    const bool left_empty = line.substr(0, kColumnWidth).find_first_not_of(' ') == std::string_view::npos;
    if ((left || left_empty) && right && !right->text.empty()) return IngredientLine{left, right};
  }
  const std::optional<MealMasterIngredient> whole = ingredient_in(line);
  if (!whole) return std::nullopt;
  return IngredientLine{whole, std::nullopt};
}

// The ingredients of a recipe as they are read. In the two-column layout
// the left column is read down first, then the right one, in each run of
// lines between headings and blank lines.
class IngredientCollector {
 public:
  explicit IngredientCollector(std::vector<MealMasterIngredient>& into) : into_(into) {}

  void add(const IngredientLine& line) {
    if (line.left) add_to(left_, *line.left);
    if (line.right) add_to(right_, *line.right);
  }
  void add_heading(std::string title) {
    end_run();
    into_.push_back({"", "", std::move(title), true});
  }
  // Ends the run of lines (at a blank line, a heading, the directions).
  void end_run() {
    into_.insert(into_.end(), left_.begin(), left_.end());
    into_.insert(into_.end(), right_.begin(), right_.end());
    left_.clear();
    right_.clear();
  }

 private:
  // A line with only text that begins with "-" continues the one above it.
  static void add_to(std::vector<MealMasterIngredient>& column, const MealMasterIngredient& ingredient) {
    const bool continues = ingredient.amount.empty() && ingredient.unit.empty() && ingredient.text.starts_with("-");
    if (continues && !column.empty()) {
      const std::string rest = trimmed(std::string_view(ingredient.text).substr(1));
      if (!rest.empty()) column.back().text += (column.back().text.empty() ? "" : " ") + rest;
      return;
    }
    column.push_back(ingredient);
  }

  std::vector<MealMasterIngredient>& into_;
  std::vector<MealMasterIngredient> left_, right_;
};

// The directions as paragraphs: lines joined by blanks, a blank line or a
// heading ending a paragraph, a heading a paragraph of its own.
class DirectionCollector {
 public:
  explicit DirectionCollector(std::vector<std::string>& into) : into_(into) {}

  void add(std::string_view line) {
    if (is_heading(line)) {
      end_paragraph();
      into_.push_back(between_marks(line));
      return;
    }
    const std::string text = trimmed(line);
    if (text.empty()) {
      end_paragraph();
      return;
    }
    paragraph_ += (paragraph_.empty() ? "" : " ") + text;
  }
  void end_paragraph() {
    if (!paragraph_.empty()) into_.push_back(paragraph_);
    paragraph_.clear();
  }

 private:
  std::vector<std::string>& into_;
  std::string paragraph_;
};

// Reads the header fields from lines[i] on, past blank lines, up to the
// first line that is none of them. Returns where the body begins.
std::size_t read_header_fields(const std::vector<std::string>& lines, std::size_t i, MealMasterRecipe& recipe) {
  for (; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty()) continue;
    if (const auto title = field_value(line, "Title:")) {
      recipe.title = *title;
    } else if (const auto categories = field_value(line, "Categories:")) {
      std::string_view rest(*categories);
      for (std::size_t comma; !rest.empty(); rest = comma == std::string_view::npos ? "" : rest.substr(comma + 1)) {
        comma = rest.find(',');
        const std::string category = trimmed(rest.substr(0, comma));
        if (!category.empty()) recipe.categories.push_back(category);
      }
    } else if (const auto yield = field_value(line, "Yield:")) {
      recipe.yield = *yield;
    } else if (const auto servings = field_value(line, "Servings:")) {
      const bool number = !servings->empty() && all_of(*servings, [](char c) { return c >= '0' && c <= '9'; });
      recipe.yield = number ? *servings + " servings" : *servings;
    } else {
      break;
    }
  }
  return i;
}

// Reads the ingredients and directions from lines[i] on; returns the line
// after the recipe (past its end line; at the next header line).
std::size_t read_body(const std::vector<std::string>& lines, std::size_t i, MealMasterRecipe& recipe) {
  IngredientCollector ingredients(recipe.ingredients);
  DirectionCollector directions(recipe.directions);
  bool in_directions = false;
  for (; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (is_header(line)) break;
    if (is_end_line(line)) {
      ++i;
      break;
    }
    if (!in_directions) {
      if (line.empty()) {
        ingredients.end_run();
        continue;
      }
      if (is_heading(line)) {
        ingredients.add_heading(between_marks(line));
        continue;
      }
      if (const std::optional<IngredientLine> ingredient = ingredient_line(line)) {
        ingredients.add(*ingredient);
        continue;
      }
      ingredients.end_run();
      in_directions = true;
    }
    directions.add(line);
  }
  ingredients.end_run();
  directions.end_paragraph();
  return i;
}

}  // namespace

std::vector<MealMasterRecipe> read_mealmaster(std::string_view text) {
  const std::vector<std::string> lines = lines_of(text);
  std::vector<MealMasterRecipe> recipes;
  std::size_t i = 0;
  while (i < lines.size()) {
    const bool header = is_header(lines[i]);
    if (!header && !field_value(lines[i], "Title:")) {
      ++i;
      continue;
    }
    MealMasterRecipe recipe;
    recipe.line = static_cast<int>(i + 1);
    i = read_header_fields(lines, header ? i + 1 : i, recipe);
    i = read_body(lines, i, recipe);
    const bool empty = recipe.title.empty() && recipe.ingredients.empty() && recipe.directions.empty();
    if (!empty) recipes.push_back(std::move(recipe));
  }
  return recipes;
}

}  // namespace recipes
