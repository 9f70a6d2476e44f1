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

  // `left_out`: characters of the line past what was kept of it
  // (text_lines.h), counted as not kept in the recipe it is part of.
  void add_line(std::string_view line, std::size_t left_out = 0);
  // The end of the text: a recipe under way ends here.
  void finish();

 private:
  enum class Part { kOutside, kFields, kIngredients, kDirections };
  // A line as it is read, or again as plain text (`as_text`: marks in it
  // are none).
  void take(std::string_view line, bool as_text);
  void take_field_or_body(std::string_view line, bool as_text);
  void take_ingredient(std::string_view line, bool as_text);
  void take_direction(std::string_view line, bool as_text);
  // Marks that end the recipe in column 1, begin a new one, or may end it
  // (an indented end line); true when the line was one of them.
  bool take_marks(std::string_view line, bool as_text);
  void begin_recipe();
  void end_recipe();
  void clear_recipe();
  void end_run();
  void end_paragraph();
  // An ingredient read in the left or the right column; a continuation
  // goes on with the one above it in its column.
  void add_to_column(bool right, std::string_view amount, std::string_view unit, std::string_view text,
                     bool continues);
  // A new empty ingredient at the end of `into`, with the storage of a spare one.
  MealMasterIngredient& new_ingredient(std::vector<MealMasterIngredient>& into);
  void add_text(std::string_view text, bool at_margin);
  // Whether `text` stays within what a recipe keeps of its directions,
  // ingredients and categories; else it is counted as not kept.
  bool keeps(std::string_view text);

  RecipeSink sink_;
  std::string cleaned_;  // the line being read, when cleaning it changed it
  int line_number_ = 0;
  Part part_ = Part::kOutside;
  bool in_recipe_ = false;
  bool fields_seen_ = false;
  MealMasterRecipe recipe_;
  long kept_ = 0;  // characters of directions, ingredients and categories kept in this recipe
  // The run of ingredient lines being read: in two columns the left one is
  // read down first, then the right one. The left column's ingredients go
  // into the recipe from `run_begins_` on, the right one's wait in `right_`
  // for the end of the run.
  std::size_t run_begins_ = 0;
  std::vector<MealMasterIngredient> right_;
  MealMasterParagraph paragraph_;
  // The ingredients and paragraphs of recipes handed on, kept for their
  // storage: the next recipes are read into it, with no allocation once
  // the reader has seen a recipe as long.
  std::vector<MealMasterIngredient> spare_ingredients_;
  std::vector<MealMasterParagraph> spare_paragraphs_;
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
