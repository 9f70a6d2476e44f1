#include "recipes/mealmaster/mealmaster_writer.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "recipes/mealmaster/text_wrapping.h"

namespace recipes {
namespace {

constexpr std::size_t kTextWidth = 28;  // columns 12-39
const std::string kContinuation(11, ' ');

std::string joined(const std::vector<std::string>& parts, std::string_view between) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : std::string(between)) + part;
  return text;
}

std::string columns(const std::string& amount, const std::string& unit, const std::string& text) {
  char line[32];
  std::snprintf(line, sizeof line, "%7s %-2s ", amount.c_str(), unit.c_str());
  std::string whole = line + text;
  whole.erase(whole.find_last_not_of(' ') + 1);
  return whole;
}

// The text in pieces of at most 28 characters at blanks, the pieces after
// the first as continuation lines; the whole text on one line when the
// pieces would not join back into it (a word longer than the column,
// blanks that joining would close up).
std::vector<std::string> text_pieces(const std::string& text) {
  const std::vector<std::string> pieces = wrapped(text, kTextWidth);
  if (pieces.size() <= 1 || joined(pieces, " ") != text) return {text};
  for (const std::string& piece : pieces) {
    if (piece.size() > kTextWidth) return {text};
  }
  return pieces;
}

std::string ingredient_lines(const MealMasterIngredient& ingredient) {
  if (ingredient.heading) return "MMMMM-----" + ingredient.text + "-----\n";
  const std::vector<std::string> pieces = text_pieces(ingredient.text);
  std::string lines = columns(ingredient.amount, ingredient.unit, pieces.front()) + "\n";
  for (std::size_t i = 1; i < pieces.size(); ++i) lines += kContinuation + "-" + pieces[i] + "\n";
  return lines;
}

std::string field_line(const char* label, const std::string& value) {
  return std::string(label) + (value.empty() ? "" : " " + value) + "\n";
}

}  // namespace

std::string mealmaster_text(const MealMasterRecipe& recipe) {
  std::string text = std::string(kHeaderLine) + "\n\n";
  text += field_line("      Title:", recipe.title);
  text += field_line(" Categories:", joined(recipe.categories, ", "));
  text += field_line("      Yield:", recipe.yield) + "\n";
  for (const MealMasterIngredient& ingredient : recipe.ingredients) text += ingredient_lines(ingredient);
  for (const std::string& paragraph : recipe.directions) text += "\n" + paragraph + "\n";
  text += "\nMMMMM\n\n";
  return text;
}

}  // namespace recipes
