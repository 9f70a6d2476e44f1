#include "recipes/mealmaster/mealmaster_writer.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "recipes/mealmaster/mealmaster_reader.h"
#include "recipes/mealmaster/text_wrapping.h"

namespace recipes {
namespace {

constexpr std::size_t kTextWidth = 28;        // columns 12-39
constexpr std::size_t kRightColumn = 41;      // the right ingredient from column 42
constexpr std::size_t kLineWidth = 75;        // of direction lines
constexpr std::size_t kHeadingWidth = 75;
const std::string kIndent = "  ";
const std::string kContinuation(11, ' ');

std::string joined(const std::vector<std::string>& parts, std::string_view between) {
  std::string text;
  for (const std::string& part : parts) text += (text.empty() ? "" : std::string(between)) + part;
  return text;
}

bool looks_marked(std::string_view text) { return text.starts_with("MMMMM") || text.starts_with("-----"); }

// The amount, unit and text in their columns; a text-only line whose text
// begins with "-" one column on, where it is no continuation.
std::string columns(const MealMasterIngredient& ingredient, const std::string& text) {
  char line[32];
  std::snprintf(line, sizeof line, "%7s %-2s ", ingredient.amount.c_str(), ingredient.unit.c_str());
  const bool escaped = ingredient.amount.empty() && ingredient.unit.empty() && text.starts_with("-");
  std::string whole = line + std::string(escaped ? " " : "") + text;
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

std::string one_column(const MealMasterIngredient& ingredient) {
  const std::vector<std::string> pieces = text_pieces(ingredient.text);
  std::string lines = columns(ingredient, pieces.front()) + "\n";
  for (std::size_t i = 1; i < pieces.size(); ++i) lines += kContinuation + "-" + pieces[i] + "\n";
  return lines;
}

// Whether an ingredient stands in a column of two: its text on one line,
// read as nothing else there.
bool fits_a_column(const MealMasterIngredient& i) {
  return !i.heading && !i.text.empty() && i.text.size() <= kTextWidth && i.text.find_first_not_of(' ') == 0 &&
         i.text.find("  ") == std::string::npos && !i.text.starts_with("-") && !looks_marked(i.text) &&
         i.amount.size() <= 7 && i.unit.size() <= 2;
}

// A run of ingredients between headings: in two columns when there are
// several and each fits its column, the left one holding the first half.
std::string run_lines(const std::vector<MealMasterIngredient>& run) {
  bool two = run.size() >= 2;
  for (const MealMasterIngredient& i : run) two = two && fits_a_column(i);
  std::string lines;
  if (!two) {
    for (const MealMasterIngredient& i : run) lines += one_column(i);
    return lines;
  }
  const std::size_t rows = (run.size() + 1) / 2;
  for (std::size_t row = 0; row < rows; ++row) {
    std::string line = columns(run[row], run[row].text);
    if (row + rows < run.size()) {
      line.resize(kRightColumn, ' ');
      line += columns(run[row + rows], run[row + rows].text);
    }
    lines += line + "\n";
  }
  return lines;
}

std::string heading_line(const std::string& title) {
  const std::string middle = " " + title + " ";
  const std::size_t room = kHeadingWidth > middle.size() + 10 ? kHeadingWidth - middle.size() - 5 : 5;
  const std::size_t left = std::max<std::size_t>(room / 2, 5);
  return "MMMMM" + std::string(left, '-') + middle + std::string(std::max<std::size_t>(room - room / 2, 5), '-') + "\n";
}

std::string ingredient_lines(const std::vector<MealMasterIngredient>& ingredients) {
  std::string lines;
  std::vector<MealMasterIngredient> run;
  for (const MealMasterIngredient& i : ingredients) {
    if (!i.heading) {
      run.push_back(i);
      continue;
    }
    lines += run_lines(run);
    run.clear();
    lines += heading_line(i.text);
  }
  return lines + run_lines(run);
}

// The lines of one paragraph: indented and wrapped, or from column 1. A
// paragraph that fits one line keeps its blanks as they are.
std::vector<std::string> paragraph_lines(const MealMasterParagraph& paragraph) {
  const bool at_margin =
      paragraph.at_margin && !paragraph.text.starts_with(":") && !looks_marked(paragraph.text) && paragraph.text[0] != ' ';
  const std::string& indent = at_margin ? std::string() : kIndent;
  const std::size_t width = kLineWidth - indent.size();
  std::vector<std::string> lines =
      paragraph.text.size() <= width ? std::vector<std::string>{paragraph.text} : wrapped(paragraph.text, width);
  for (std::string& line : lines) line = indent + line;
  return lines;
}

std::string field_line(const char* label, const std::string& value) {
  return std::string(label) + (value.empty() ? "" : " " + value) + "\n";
}

}  // namespace

std::string mealmaster_text(const MealMasterRecipe& recipe) {
  std::string text = std::string(kHeaderLine) + "\n\n";
  text += field_line("      Title:", recipe.title);
  if (!recipe.categories.empty()) text += field_line(" Categories:", joined(recipe.categories, ", "));
  if (!recipe.yield.empty()) text += field_line("      Yield:", recipe.yield);
  text += "\n";
  if (!recipe.ingredients.empty()) text += ingredient_lines(recipe.ingredients) + "\n";
  bool first = true;
  for (const MealMasterParagraph& paragraph : recipe.directions) {
    if (paragraph.text.empty()) continue;
    const std::vector<std::string> lines = paragraph_lines(paragraph);
    if (first && reads_as_ingredients(lines.front())) text += ":\n";
    first = false;
    for (const std::string& line : lines) text += line + "\n";
    text += "\n";
  }
  text += "MMMMM\n\n";
  return text;
}

}  // namespace recipes
