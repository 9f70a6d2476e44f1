/*
 * Runs the editor's session on the screen: it draws the form, opens the table, then loops between
 * the top menu and the mode chosen there. The table handle opened at the start is passed to each
 * mode and closed once after the loop. RECIPES_MAIN chains to the menu program afterwards, also
 * when the table could not be opened.
 */
#include "recipes/editor/editor_program.h"

#include "data/recipe_screen/recipe_field_places.h"
#include "data/recipe_screen/recipe_frame.h"
#include "data/table/recipe_table.h"
#include "data/table/status_messages.h"
#include "help/viewer/help_editor.h"
#include "help/viewer/help_viewer.h"
#include "recipes/editor/editor_modes.h"
#include "recipes/editor/editor_screen.h"
#include "recipes/editor/find_mode.h"
#include "recipes/editor/help_numbers.h"
#include "recipes/editor/import_screen.h"
#include "runtime/services/chaining.h"
#include "runtime/services/message_line.h"
#include "screen/core/drawing.h"
#include "screen/widgets/field_entry.h"
#include "screen/widgets/option_list.h"
#include "screen/core/keyboard.h"
#include "screen/core/window_stack.h"

namespace recipes {
namespace {

// The values are the positions in kTopMenu, which DO_OPTIONS returns: eXit is entry 7 and kExit is
// 7. A new choice goes into both at the same place; the entry with a null text ends the menu.
enum TopChoice : std::int16_t { kAdd, kEdit, kReview, kDelete, kFind, kImport, kExport, kExit };

// On the bottom line of the box, centred.
constexpr OPTREC kTopMenu[] = {
    {23, 14, "Add"},    {23, 19, "Edit"},   {23, 25, "Review"}, {23, 33, "Delete"}, {23, 41, "Find"},
    {23, 47, "Import"}, {23, 55, "exPort"}, {23, 63, "eXit"},   {3, 5, nullptr},
};

// The main window with its frame and empty fields.
void set_up_screen() {
  INSTOS = 0;
  OPEN_HELP("", "recipes.hlp");
  CREATE_W(1, 1, recipe_screen::kMainRows, recipe_screen::kMainColumns);
  help::name_editor_from_environment();
  recipe_screen::use_recipe_palette();
  draw_editor_frame();
  clear_form();
  RECIPE_LAYOUT();
}

// Opens the recipe table (a missing one is made empty) under a notice;
// -1 when it cannot be opened, after telling why.
std::int16_t open_recipes() {
  CREATE_W(22, 1, 3, recipe_screen::kMainColumns);
  BORDER_W(0, 1);
  DISP_W(2, 25, 1, "Opening Files ... Please Wait");
  // Shows the notice now, since the opening that follows would otherwise run before it is seen.
  screen::bring_screen_up_to_date();
  const std::int16_t table = RECIPE_OPEN(data::kOpenOrCreate);
  // kTblReported means the user was told already, so no second message is given.
  if (table < 0 && table != data::kTblReported) {
    ERRMSG("The recipe table %s cannot be opened: %s", data::kRecipeTable,
           data::screen_status_message(table).value_or("").c_str());
  }
  DELETE_W();
  // Callers see one failure value, whatever negative status the opening gave.
  return table < 0 ? -1 : table;
}

void run_choice(std::int16_t choice, std::int16_t table) {
  switch (choice) {
    case kAdd: add_recipes(table); break;
    case kEdit: edit_recipes(table); break;
    case kReview: review_recipes(table); break;
    case kDelete: delete_recipes(table); break;
    case kFind: find_by_words(table); break;
    case kImport: import_on_screen(table); break;
    case kExport: export_on_screen(table); break;
    default: break;
  }
}

}  // namespace

void run_editor() {
  set_up_screen();
  const std::int16_t table = open_recipes();
  if (table < 0) return;
  std::int16_t remembered = kAdd;
  for (;;) {
    // The last choice goes back in, so the menu comes up again on the mode just left.
    remembered = DO_OPTIONS(kTopMenu, remembered, kTopMenuHelp);
    // A negative result means the menu was left without a choice, and ends the loop as eXit does.
    if (remembered < 0 || remembered == kExit) break;
    run_choice(remembered, table);
  }
  TBL_CLOSE(table);
  FLUSHSCR();
}

}  // namespace recipes

void RECIPES_MAIN() {
  recipes::run_editor();
  CHAIN("", recipes::kMenuProgram);
}
