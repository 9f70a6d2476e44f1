// Reading MealMaster text: every recipe a file holds, in file order, line
// by line, holding only the recipe being read.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "recipes/mealmaster/mealmaster_recipe.h"

namespace recipes {

// Takes the lines of a text (code page 437, without their line ends; tabs
// at every 8th column) and hands on each recipe when it has ended. A
// recipe begins at a header line, or at a "Title:" line outside any
// recipe, and ends at its end line, at the next header line or at the end
// of the text. Lines outside recipes are passed over.
class MealMasterReader {
 public:
  using RecipeSink = std::function<void(MealMasterRecipe&&)>;
  explicit MealMasterReader(RecipeSink recipe);

  void add_line(std::string_view line);
  // The end of the text: a recipe under way ends here.
  void finish();

 private:
  enum class Part { kOutside, kFields, kIngredients, kDirections };
  // A line as it is read, or again as plain text (`as_text`: marks in it
  // are none).
  void take(const std::string& line, bool as_text);
  void take_field_or_body(const std::string& line, bool as_text);
  void take_ingredient(const std::string& line, bool as_text);
  void take_direction(const std::string& line, bool as_text);
  // Marks that end the recipe in column 1, begin a new one, or may end it
  // (an indented end line); true when the line was one of them.
  bool take_marks(const std::string& line, bool as_text);
  void begin_recipe();
  void end_recipe();
  void end_run();
  void end_paragraph();
  void add_to_column(std::vector<MealMasterIngredient>& column, MealMasterIngredient ingredient, bool continues);
  void add_text(std::string_view text, bool at_margin);

  RecipeSink sink_;
  std::string line_;  // the line being read, cleaned
  int line_number_ = 0;
  Part part_ = Part::kOutside;
  bool in_recipe_ = false;
  bool fields_seen_ = false;
  MealMasterRecipe recipe_;
  long kept_ = 0;  // characters of directions kept in this recipe
  // The ingredients of the run of lines being read: in two columns the
  // left one is read down first, then the right one.
  std::vector<MealMasterIngredient> left_, right_;
  MealMasterParagraph paragraph_;
  // An indented end line, with the blank lines after it: it ends the
  // recipe when only the next header or the end of the text follows.
  bool pending_ = false;
  std::string pending_line_;
  int pending_blanks_ = 0;
};

// Whether `line` reads as a line of ingredients (in one column or two).
bool reads_as_ingredients(std::string_view line);

// The recipes of a whole text (code page 437; line ends LF, CR LF or CR;
// a Ctrl+Z ends the text).
std::vector<MealMasterRecipe> read_mealmaster(std::string_view text);

}  // namespace recipes
