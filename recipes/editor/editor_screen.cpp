/*
 * Draws the editor's form: the shared recipe screen above and a pane of two pages below it.
 * page_in_view remembers the page, so show_form and clear_form redraw the one the user turned to;
 * show_pane sets it. A null recipe stands for an empty form throughout.
 */
#include "recipes/editor/editor_screen.h"

#include <cstring>
#include <string>

#include "data/recipe_screen/recipe_field_places.h"
#include "data/recipe_screen/recipe_frame.h"
#include "recipes/editor/form_fields.h"
#include "screen/core/drawing.h"

namespace recipes {
namespace {

using recipe_screen::FieldPlace;
using recipe_screen::FrameLine;

constexpr std::int16_t kLabel = 2;        // attribute of labels on the frame
constexpr std::int16_t kLineNumber = 1;   // attribute of the instruction numbers
constexpr std::int16_t kEmptyLook = '_';
constexpr std::int16_t kPaneTop = 14;
constexpr std::int16_t kPaneBottom = 22;
// Rows 14 to 22 are nine lines, so the second page has to start with instruction 10.
static_assert(kPaneBottom - kPaneTop + 1 == kFirstHowOfSecondPage - 1, "the first page holds nine lines");
constexpr std::int16_t kHintsDivider = 20;  // on the second page, above the hints and remarks
constexpr std::int16_t kNumberColumn = 3;

std::int16_t page_in_view = kFirstPage;

// A label centred on a frame line.
void frame_label(std::int16_t row, const char* label) {
  // The 19 characters of " Hints and Remarks " start at 40 - 9 = 31 and end at column 49.
  const auto length = static_cast<std::int16_t>(std::strlen(label));
  DISP_W(row, static_cast<std::int16_t>(40 - length / 2), kLabel, "%s", label);
}

void show_field(const FieldPlace& place, const char* text) {
  // Null gives the row of underscores; a text, even an empty one, is written as a field.
  if (text == nullptr) {
    REPHORIZ_W(place.row, place.col, place.attr, place.width, kEmptyLook);
  } else {
    NDISP_W(place.row, place.col, place.attr, place.width, text);
  }
}

// The rows of the pane blanked between the frame's sides, with the
// dividing line above it naming the page.
void pane_background(std::int16_t page) {
  recipe_screen::draw_frame_line(13, FrameLine::kDivider);
  frame_label(13, page == kFirstPage ? " Instructions 1 to 9 " : " Instructions 10 to 15 ");
  for (std::int16_t row = kPaneTop; row <= kPaneBottom; ++row) {
    recipe_screen::draw_frame_sides(row);
    // Wipes what the other page left, from column 2 and two columns short of the full width, so
    // the frame's sides stay.
    REPHORIZ_W(row, 2, 1, recipe_screen::kMainColumns - 2, ' ');
  }
  if (page == kSecondPage) {
    // Drawn after the loop, which blanks row 20 along with the rest of the pane.
    recipe_screen::draw_frame_line(kHintsDivider, FrameLine::kDivider);
    frame_label(kHintsDivider, " Hints and Remarks ");
  }
}

// The instruction lines of a page, from..to.
std::int16_t first_line_of(std::int16_t page) { return page == kFirstPage ? 1 : kFirstHowOfSecondPage; }
std::int16_t last_line_of(std::int16_t page) { return page == kFirstPage ? kFirstHowOfSecondPage - 1 : 15; }

}  // namespace

void draw_editor_frame() {
  recipe_screen::draw_recipe_frame(kSubtitle);
  recipe_screen::draw_frame_line(23, FrameLine::kBottom);
  show_pane(kFirstPage, nullptr);
}

void show_pane(std::int16_t page, const RECIPE_REC* recipe) {
  // Anything but kSecondPage counts as the first page, so page_in_view holds one of the two.
  page_in_view = page == kSecondPage ? kSecondPage : kFirstPage;
  pane_background(page_in_view);
  for (std::int16_t k = first_line_of(page_in_view); k <= last_line_of(page_in_view); ++k) {
    const FieldPlace place = instruction_place(k);
    DISP_W(place.row, kNumberColumn, kLineNumber, "%2d", k);
    show_field(place, recipe != nullptr ? recipe->HOW[k - 1] : nullptr);
  }
  if (page_in_view == kSecondPage) {
    show_field(hint_place(1), recipe != nullptr ? recipe->HINT1 : nullptr);
    show_field(hint_place(2), recipe != nullptr ? recipe->HINT2 : nullptr);
    show_field(remarks_place(), recipe != nullptr ? recipe->REMARKS : nullptr);
  }
}

std::int16_t pane_page() { return page_in_view; }

// Draws nothing; the change shows at the next show_form or clear_form.
void forget_pane() { page_in_view = kFirstPage; }

void show_form(const RECIPE_REC& recipe) {
  SHOW_RECIPE(recipe);
  show_pane(page_in_view, &recipe);
}

void clear_form() {
  CLEAR_RECIPE();
  show_pane(page_in_view, nullptr);
}

}  // namespace recipes
