// The reader goes through the lines once. A recipe's lines are, in order:
// its header fields (after the header line, up to the first blank line
// after them), its ingredients and its directions. Ingredient lines are
// taken while lines look like ingredient lines (or headings, or blank);
// the first line that does not begins the directions, which last to the
// end line. Marks count in column 1 only: direction lines are written
// indented, so that "-----" or "MMMMM" in their text stays text.
#include "recipes/mealmaster/mealmaster_reader.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>

#include "recipes/mealmaster/measure_units.h"
#include "recipes/mealmaster/text_lines.h"

namespace recipes {
namespace {

constexpr std::size_t kTabStop = 8;
constexpr std::size_t kLeftColumnEnd = 39;          // columns 1-39: the left ingredient
constexpr std::size_t kRightColumns[] = {41, 40};   // where a right column begins: Meal-Master's 42, and 41
constexpr std::size_t kTextColumn = 11;             // where the text of an ingredient begins in its column
constexpr long kMostTextCharacters = 64 * 1024;  // of the directions, ingredients and categories of a recipe
constexpr std::size_t kMostIngredients = 1000;

// The marks and field names are ASCII: only A-Z fold.
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool starts_with_ignoring_case(std::string_view text, std::string_view start) {
  if (text.size() < start.size()) return false;
  for (std::size_t i = 0; i < start.size(); ++i) {
    if (ascii_lower(text[i]) != ascii_lower(start[i])) return false;
  }
  return true;
}

bool contains_ignoring_case(std::string_view text, std::string_view part) {
  const char first = ascii_lower(part.front());
  for (std::size_t i = 0; i + part.size() <= text.size(); ++i) {
    if (ascii_lower(text[i]) == first && starts_with_ignoring_case(text.substr(i), part)) return true;
  }
  return false;
}

std::string_view trimmed_view(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Whether a byte of `text` is below 32, eight bytes looked at at once.
bool has_control_character(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + at, 8);
    if (((word - kOnes * 32) & ~word & kHighs) != 0) return true;  // a byte below 32 sets its high bit
  }
  for (; at < text.size(); ++at) {
    if (static_cast<unsigned char>(text[at]) < 32) return true;
  }
  return false;
}

// The line with tabs expanded, other control characters blanked and
// trailing blanks dropped: `raw` itself when it has no control character,
// else made in `buffer`.
std::string_view clean(std::string_view raw, std::string& buffer) {
  std::string_view line = raw;
  if (has_control_character(raw)) {
    buffer.clear();
    for (const char c : raw) {
      if (c == '\t') {
        buffer.append(kTabStop - buffer.size() % kTabStop, ' ');
      } else {
        buffer.push_back(static_cast<unsigned char>(c) < 32 ? ' ' : c);
      }
    }
    line = buffer;
  }
  const std::size_t last = line.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : line.substr(0, last + 1);
}

// Five "M" or five "-": looked at in place, for every line read.
bool begins_with_marks(std::string_view text) {
  if (text.size() < 5 || (text[0] != 'M' && text[0] != '-')) return false;
  for (std::size_t i = 1; i < 5; ++i) {
    if (text[i] != text[0]) return false;
  }
  return true;
}

// What stands between the marks of a marked text ("MMMMM---FILLING---"
// gives "FILLING"); empty for an end line.
std::string_view between_marks(std::string_view text) {
  text.remove_prefix(std::min(text.find_first_not_of('M'), text.size()));
  text.remove_prefix(std::min(text.find_first_not_of('-'), text.size()));
  const std::size_t last = text.find_last_not_of('-');
  text = last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
  return trimmed_view(text);
}

bool is_header_text(std::string_view text) {
  return begins_with_marks(text) && contains_ignoring_case(text, "meal-master");
}
bool is_end_text(std::string_view text) { return begins_with_marks(text) && between_marks(text).empty(); }

// In column 1: a header line, an end line, a heading.
bool is_header(std::string_view line) { return is_header_text(line); }
bool is_end_line(std::string_view line) { return is_end_text(line); }
bool is_heading(std::string_view line) { return begins_with_marks(line) && !is_end_text(line) && !is_header_text(line); }
// An end line indented: it ends the recipe only where nothing follows.
bool is_indented_end(std::string_view line) {
  if (line.empty() || line[0] != ' ') return false;
  const std::string_view text = trimmed_view(line);
  return !text.empty() && (text[0] == 'M' || text[0] == '-') && is_end_text(text);
}

// The value of a header field ("Title:" and the like, blanks before it
// allowed), or nothing when the line is not that field.
std::optional<std::string_view> field_value(std::string_view line, std::string_view name) {
  const std::string_view text = trimmed_view(line);
  if (!starts_with_ignoring_case(text, name)) return std::nullopt;
  return trimmed_view(text.substr(name.size()));
}

bool amount_character(char c) {
  const auto code = static_cast<unsigned char>(c);
  // AB and AC: the one-half and one-quarter signs of code page 437.
  return c == ' ' || c == '/' || c == '.' || c == '-' || (c >= '0' && c <= '9') || code == 0xAB || code == 0xAC;
}
bool unit_character(char c) {
  const auto code = static_cast<unsigned char>(c);
  return c == ' ' || (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z');
}
bool letter(char c) { return c != ' ' && unit_character(c); }
bool blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

// One ingredient column read as amount, unit and text (views of the
// line); nothing when the column is not laid out that way. `continues` is
// set for a continuation line: no amount, no unit, "-" where the text
// begins. A unit written wider than its two columns ("tbs") runs on into
// the blank before the text: the word is read as the unit it names
// (wide_unit_code) and the text follows it.
struct ColumnIngredient {
  std::string_view amount;
  std::string_view unit;
  std::string_view text;
  bool continues = false;
};

std::optional<ColumnIngredient> ingredient_in(std::string_view text) {
  const auto at = [text](std::size_t i) { return i < text.size() ? text[i] : ' '; };
  if (at(7) != ' ') return std::nullopt;
  for (std::size_t i = 0; i < 7; ++i) {
    if (!amount_character(at(i))) return std::nullopt;
  }
  ColumnIngredient read;
  std::size_t text_from = kTextColumn;
  if (at(10) == ' ') {
    if (!unit_character(at(8)) || !unit_character(at(9))) return std::nullopt;
    read.unit = text.size() > 8 ? trimmed_view(text.substr(8, 2)) : std::string_view();
  } else {
    const std::string_view word = text.substr(8, text.find(' ', 8) - 8);
    if (!std::all_of(word.begin(), word.end(), letter)) return std::nullopt;
    const std::optional<std::string_view> code = wide_unit_code(word);
    if (!code) return std::nullopt;
    read.unit = *code;
    text_from = 8 + word.size();
  }
  read.amount = trimmed_view(text.substr(0, std::min<std::size_t>(7, text.size())));
  read.text = text.size() > text_from ? trimmed_view(text.substr(text_from)) : std::string_view();
  if (read.amount.empty() && read.unit.empty() && read.text.empty()) return std::nullopt;
  read.continues = read.amount.empty() && read.unit.empty() && at(kTextColumn) == '-';
  return read;
}

// An ingredient line in one column or in two; in two columns the left one
// may be empty (the left column ran out first).
struct IngredientLine {
  std::optional<ColumnIngredient> left;
  std::optional<ColumnIngredient> right;
};

std::optional<IngredientLine> ingredient_line(std::string_view line) {
  for (const std::size_t right_at : kRightColumns) {
    if (line.size() <= right_at + kTextColumn || !blank(line.substr(kLeftColumnEnd, right_at - kLeftColumnEnd))) {
      continue;
    }
    const std::optional<ColumnIngredient> right = ingredient_in(line.substr(right_at));
    if (!right || right->text.empty()) continue;  // a right column has its text
    const std::string_view left_part = line.substr(0, kLeftColumnEnd);
    const std::optional<ColumnIngredient> left = ingredient_in(left_part);
    if (left || blank(left_part)) return IngredientLine{left, right};
  }
  const std::optional<ColumnIngredient> whole = ingredient_in(line);
  if (!whole) return std::nullopt;
  return IngredientLine{whole, std::nullopt};
}

}  // namespace

bool reads_as_ingredients(std::string_view line) { return ingredient_line(line).has_value(); }

MealMasterReader::MealMasterReader(RecipeSink recipe) : sink_(std::move(recipe)) {}

void MealMasterReader::add_line(std::string_view raw, std::size_t left_out) {
  ++line_number_;
  const std::string_view line = clean(raw, cleaned_);
  if (pending_) {
    if (line.empty()) {
      ++pending_blanks_;
      return;
    }
    pending_ = false;
    if (is_header(line)) {
      end_recipe();  // the indented end line ended it
    } else {
      take(pending_line_, true);
      for (int i = 0; i < pending_blanks_; ++i) take("", true);
    }
  }
  take(line, false);
  if (left_out > 0 && in_recipe_) recipe_.dropped += static_cast<long>(left_out);
}

void MealMasterReader::finish() {
  pending_ = false;
  end_recipe();
}

void MealMasterReader::take(std::string_view line, bool as_text) {
  switch (part_) {
    case Part::kOutside:
      if (is_header_text(trimmed_view(line))) {
        begin_recipe();
      } else if (field_value(line, "Title:")) {
        begin_recipe();
        take_field_or_body(line, as_text);
      }
      return;
    case Part::kFields:
      take_field_or_body(line, as_text);
      return;
    case Part::kIngredients:
      take_ingredient(line, as_text);
      return;
    case Part::kDirections:
      take_direction(line, as_text);
      return;
  }
}

bool MealMasterReader::take_marks(std::string_view line, bool as_text) {
  if (as_text) return false;
  if (is_header(line)) {
    end_recipe();
    begin_recipe();
    return true;
  }
  if (is_end_line(line)) {
    end_recipe();
    return true;
  }
  if (is_indented_end(line)) {
    pending_ = true;
    pending_line_.assign(line);
    pending_blanks_ = 0;
    return true;
  }
  return false;
}

void MealMasterReader::take_field_or_body(std::string_view line, bool as_text) {
  if (line.empty()) {
    if (fields_seen_) part_ = Part::kIngredients;
    return;
  }
  if (const auto title = field_value(line, "Title:")) {
    recipe_.title.assign(*title);
  } else if (const auto categories = field_value(line, "Categories:")) {
    std::string_view rest(*categories);
    for (std::size_t comma; !rest.empty(); rest = comma == std::string_view::npos ? "" : rest.substr(comma + 1)) {
      comma = rest.find(',');
      const std::string_view category = trimmed_view(rest.substr(0, comma));
      if (!category.empty() && keeps(category)) recipe_.categories.emplace_back(category);
    }
  } else if (const auto yield = field_value(line, "Yield:")) {
    recipe_.yield.assign(*yield);
  } else if (const auto servings = field_value(line, "Servings:")) {
    const bool number = !servings->empty() && servings->find_first_not_of("0123456789") == std::string_view::npos;
    recipe_.yield.assign(*servings);
    if (number) recipe_.yield += " servings";
  } else {
    part_ = Part::kIngredients;
    take_ingredient(line, as_text);
    return;
  }
  fields_seen_ = true;
}

void MealMasterReader::take_ingredient(std::string_view line, bool as_text) {
  if (take_marks(line, as_text)) return;
  if (line.empty()) {
    end_run();
    return;
  }
  if (!as_text && is_heading(line)) {
    end_run();
    const std::string_view title = between_marks(line);
    if (recipe_.ingredients.size() < kMostIngredients && keeps(title)) {
      MealMasterIngredient& heading = new_ingredient(recipe_.ingredients);
      heading.text.assign(title);
      heading.heading = true;
      run_begins_ = recipe_.ingredients.size();
    }
    return;
  }
  if (const std::optional<IngredientLine> read = ingredient_line(line)) {
    if (const auto& left = read->left) add_to_column(false, left->amount, left->unit, left->text, left->continues);
    if (const auto& right = read->right) add_to_column(true, right->amount, right->unit, right->text, right->continues);
    return;
  }
  end_run();
  part_ = Part::kDirections;
  take_direction(line, as_text);
}

void MealMasterReader::take_direction(std::string_view line, bool as_text) {
  if (take_marks(line, as_text)) return;
  if (line.empty()) {
    end_paragraph();
    return;
  }
  if (!as_text && is_heading(line)) {
    end_paragraph();
    add_text(between_marks(line), false);
    end_paragraph();
    return;
  }
  if (!as_text && line[0] == ':') {  // a line break forced
    end_paragraph();
    add_text(trimmed_view(line.substr(1)), false);
    return;
  }
  add_text(trimmed_view(line), line[0] != ' ');
}

bool MealMasterReader::keeps(std::string_view text) {
  if (kept_ + static_cast<long>(text.size()) > kMostTextCharacters) {
    recipe_.dropped += static_cast<long>(text.size());
    return false;
  }
  kept_ += static_cast<long>(text.size());
  return true;
}

void MealMasterReader::add_text(std::string_view text, bool at_margin) {
  if (text.empty() || !keeps(text)) return;
  if (paragraph_.text.empty()) {
    paragraph_.at_margin = at_margin;
    paragraph_.text.assign(text);
  } else {
    paragraph_.text += ' ';
    paragraph_.text.append(text);
  }
}

void MealMasterReader::add_to_column(bool right, std::string_view amount, std::string_view unit, std::string_view text,
                                     bool continues) {
  std::vector<MealMasterIngredient>& column = right ? right_ : recipe_.ingredients;
  const bool above = right ? !right_.empty() : recipe_.ingredients.size() > run_begins_;
  if (continues && above) {
    const std::string_view rest = trimmed_view(text.substr(1));
    std::string& above = column.back().text;
    if (!rest.empty() && keeps(rest)) {
      if (!above.empty()) above += ' ';
      above += rest;
    }
    return;
  }
  if (recipe_.ingredients.size() + right_.size() < kMostIngredients && keeps(text)) {
    MealMasterIngredient& ingredient = new_ingredient(column);
    ingredient.amount.assign(amount);
    ingredient.unit.assign(unit);
    ingredient.text.assign(text);
  }
}

MealMasterIngredient& MealMasterReader::new_ingredient(std::vector<MealMasterIngredient>& into) {
  if (spare_ingredients_.empty()) return into.emplace_back();
  MealMasterIngredient& ingredient = into.emplace_back(std::move(spare_ingredients_.back()));
  spare_ingredients_.pop_back();
  ingredient.amount.clear();
  ingredient.unit.clear();
  ingredient.text.clear();
  ingredient.heading = false;
  return ingredient;
}

void MealMasterReader::end_run() {
  for (MealMasterIngredient& i : right_) recipe_.ingredients.push_back(std::move(i));
  right_.clear();
  run_begins_ = recipe_.ingredients.size();
}

void MealMasterReader::end_paragraph() {
  if (paragraph_.text.empty()) return;
  recipe_.directions.push_back(std::move(paragraph_));
  if (spare_paragraphs_.empty()) {
    paragraph_ = {};
  } else {
    paragraph_ = std::move(spare_paragraphs_.back());
    spare_paragraphs_.pop_back();
  }
  paragraph_.text.clear();
  paragraph_.at_margin = false;
}

void MealMasterReader::clear_recipe() {
  recipe_.line = 0;
  recipe_.title.clear();
  recipe_.categories.clear();
  recipe_.yield.clear();
  for (MealMasterIngredient& i : recipe_.ingredients) spare_ingredients_.push_back(std::move(i));
  recipe_.ingredients.clear();
  for (MealMasterParagraph& p : recipe_.directions) spare_paragraphs_.push_back(std::move(p));
  recipe_.directions.clear();
  recipe_.dropped = 0;
  run_begins_ = 0;
}

void MealMasterReader::begin_recipe() {
  clear_recipe();
  recipe_.line = line_number_;
  kept_ = 0;
  in_recipe_ = true;
  fields_seen_ = false;
  part_ = Part::kFields;
}

void MealMasterReader::end_recipe() {
  if (!in_recipe_) return;
  end_run();
  end_paragraph();
  in_recipe_ = false;
  part_ = Part::kOutside;
  const bool empty = recipe_.title.empty() && recipe_.ingredients.empty() && recipe_.directions.empty();
  if (!empty) sink_(std::move(recipe_));
  clear_recipe();
}

std::vector<MealMasterRecipe> read_mealmaster(std::string_view text) {
  std::vector<MealMasterRecipe> recipes;
  MealMasterReader reader([&](MealMasterRecipe&& recipe) { recipes.push_back(std::move(recipe)); });
  LineSplitter lines([&](std::string_view line, std::size_t left_out) { reader.add_line(line, left_out); });
  lines.add(text);
  lines.finish();
  reader.finish();
  return recipes;
}

}  // namespace recipes
