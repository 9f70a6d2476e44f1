/*
 * Converts ingredient lines both ways between the table's single text and amount, unit and text
 * columns. Going to the table, the text is split at its first comma or semicolon and the quantity
 * put between the halves. Going back, the line is split at its first comma, the columns are
 * guessed, and the guess is kept only if table_line rebuilds the line exactly. So a change to
 * table_line also changes which lines file_ingredient can split.
 */
#include "recipes/mealmaster/ingredient_lines.h"

#include <optional>
#include <vector>

#include "recipes/mealmaster/measure_units.h"

namespace recipes {
namespace {

// The reader takes an amount from the first seven characters of a column, so a longer one would
// not read back.
constexpr std::size_t kAmountWidth = 7;

std::string_view trimmed_view(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::vector<std::string> words_of(std::string_view text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while ((at = text.find_first_not_of(' ', at)) != std::string_view::npos) {
    const std::size_t end = text.find(' ', at);
    words.emplace_back(text.substr(at, end - at));
    // After the last word this is npos, from which the next search finds nothing, ending the loop.
    at = end;
  }
  return words;
}

// The amount at the start of `words`: one word, or a whole number and a
// fraction ("1 1/2"); the number of words it takes (0: none).
std::size_t amount_words(const std::vector<std::string>& words) {
  if (words.empty() || !amount_value(words[0])) return 0;
  // The first word must be a plain whole number: "1/2 1/4" counts as one word of amount, and "1/4"
  // goes to the rest.
  if (words.size() > 1 && words[1].find('/') != std::string::npos && words[0].find_first_of("/.-") == std::string::npos &&
      amount_value(words[0] + " " + words[1])) {
    return 2;
  }
  return 1;
}

std::string joined(const std::vector<std::string>& words, std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t i = from; i < to; ++i) text += (text.empty() ? "" : " ") + words[i];
  return text;
}

// The columns for "name, rest" when rest begins with an amount.
std::optional<MealMasterIngredient> columns_for(std::string_view name, std::string_view rest) {
  const std::vector<std::string> words = words_of(rest);
  const std::size_t taken = amount_words(words);
  if (taken == 0) return std::nullopt;
  MealMasterIngredient ingredient{joined(words, 0, taken), "", std::string(name), false};
  if (ingredient.amount.size() > kAmountWidth) return std::nullopt;
  std::size_t next = taken;
  if (next < words.size()) {
    // A word after the amount that is no unit begins the rest of the text.
    if (const std::optional<std::string> code = unit_code(words[next])) {
      ingredient.unit = *code;
      ++next;
    }
  }
  // The comma lets table_line split here again: "Flour" and "2 cups sifted" give the text "Flour,
  // sifted".
  if (next < words.size()) ingredient.text += ", " + joined(words, next, words.size());
  return ingredient;
}

}  // namespace

std::string table_line(const MealMasterIngredient& ingredient) {
  std::string line;
  table_line(ingredient, line);
  return line;
}

// `line` must not be a string of `ingredient`: it is cleared while name and rest still view the
// text.
void table_line(const MealMasterIngredient& ingredient, std::string& line) {
  if (ingredient.amount.empty() && ingredient.unit.empty()) {  // no quantity
    line.assign(ingredient.text);
    return;
  }
  const std::string_view text(ingredient.text);
  std::size_t split = 0;  // the first comma or semicolon
  while (split < text.size() && text[split] != ',' && text[split] != ';') ++split;
  const std::string_view name = trimmed_view(text.substr(0, split));
  const std::string_view rest = split == text.size() ? std::string_view() : trimmed_view(text.substr(split + 1));
  const bool named = !name.empty() || !rest.empty();
  line.clear();
  if (named) {
    line += name;
    line += ", ";
  }
  line += ingredient.amount;
  if (!ingredient.unit.empty()) {
    if (!ingredient.amount.empty()) line += ' ';
    line += unit_word(ingredient.unit, ingredient.amount);
  }
  if (!rest.empty()) {
    line += ' ';
    line += rest;
  }
}

MealMasterIngredient file_ingredient(std::string_view line) {
  const MealMasterIngredient as_text{"", "", std::string(line), false};
  const std::size_t comma = line.find(',');
  if (comma == std::string_view::npos) return as_text;
  const std::optional<MealMasterIngredient> columns = columns_for(line.substr(0, comma), line.substr(comma + 1));
  // "Flour,  2 cups" with two blanks would come back with one, and "Salt; fine, 2 cups" would be
  // split at the semicolon, so both stay text.
  if (!columns || table_line(*columns) != line) return as_text;
  return *columns;
}

}  // namespace recipes
