/*
 * Moves the user through the form: each turn brings the field's page into view, lets
 * enter_form_field edit it and picks the next field from the key that ended the entry.
 */
#include "recipes/editor/recipe_form.h"

#include "recipes/editor/editor_screen.h"
#include "recipes/editor/form_fields.h"
#include "screen/core/key_codes.h"
#include "screen/widgets/key_legend.h"

namespace recipes {
namespace {

namespace key = screen::key_code;

// Adding the count first keeps the remainder from going negative: up from field 0 gives (0 - 1 +
// 37) % 37 = 36.
int next_field(int field, int step) { return (field + step + kFormFieldCount) % kFormFieldCount; }

// Brings the pane to the page of `field`, when it lies in the pane.
void bring_into_view(RECIPE_REC& recipe, int field) {
  const std::int16_t page = form_field(field).page;
  if (page != 0 && page != pane_page()) show_pane(page, &recipe);
}

}  // namespace

FormEnd fill_in(RECIPE_REC& recipe, int& field, const char* legend) {
  KEYS_W(legend);
  for (;;) {
    bring_into_view(recipe, field);
    const std::int16_t ended = enter_form_field(recipe, field);
    if (ended == key::f10) return FormEnd::kStore;
    if (ended == key::esc) return FormEnd::kLeave;
    if (ended == key::up) {
      field = next_field(field, -1);
    } else if (ended == key::page_down) {
      // 19 + 10 - 1 = 28, the field of HOW10.
      field = kFirstHowField + kFirstHowOfSecondPage - 1;
    } else if (ended == key::page_up) {
      field = kFirstHowField;
    } else {
      field = next_field(field, 1);  // Enter, Tab, Down
    }
  }
}

}  // namespace recipes
