#include "menu/main_menu.h"

#include <string>
#include <vector>

#include "help/viewer/help_editor.h"
#include "help/viewer/help_viewer.h"
#include "menu/grocery_printing.h"
#include "menu/prompt_selection.h"
#include "menu/prompt_table.h"
#include "menu/title_screen.h"
#include "platform/settings/settings.h"
#include "runtime/services/chaining.h"
#include "runtime/services/dos_command.h"
#include "screen/widgets/field_entry.h"
#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"

namespace {

constexpr std::int16_t kEscape = -1;

// The editor as a child program: EDITORNAME's words as its argument vector
// (asked for in the editor selection window when there are none), the
// program found along PATH, the terminal lent to it with the menu's picture
// left in place. Afterwards every window is repainted over whatever the
// editor left. One that cannot start is told with the command tried; one
// that fails is not reported.
void run_editor() {
  if (platform::split_words(help::editor_name()).empty()) help::ask_editor_name();
  const std::vector<std::string> command = platform::split_words(EDITORNAME);
  if (!command.empty()) help::run_editor(command);
  REDRAWS();
}

// Carries out an invoked choice; the ones that end the program do not
// return.
void carry_out(std::int16_t choice) {
  switch (choice) {
    case menu::kRecipes:
    case menu::kGroceryList:
    case menu::kReports:
      EXECUTE_PROG(menu::kProgramNames[static_cast<std::size_t>(choice)]);
    case menu::kPrint:
      PRINT_SHOPLIST();
      break;
    case menu::kEditor:
      run_editor();
      break;
    case menu::kDosEscape:
      DO_CMD("%s", menu::kProgramNames[menu::kDosEscape]);
      break;
    case menu::kExit:
      RESETSCR();
      EXECUTE_PROG(menu::kProgramNames[menu::kExit]);
    case menu::kFormfeed:
      menu::eject_page();
      break;
    default:
      break;
  }
}

}  // namespace

void MAIN() {
  INSTOS = 0;
  OPEN_HELP("VORNEX", "pantrix.hlp");
  DO_MENU0();
  EXECUTE_PROG("");
}

void DO_MENU0() {
  CREATE_W(1, 1, 24, 80);
  PARS_ED();
  COLOUR = MONITOR != 0 ? screen::kColourPalette : screen::kMonochromePalette;
  DRAW_SCREEN();

  std::int16_t highlighted = menu::kRecipes;
  std::int16_t step_flag = 1;
  std::int16_t first_pass = 0;
  for (;;) {
    const std::int16_t chosen =
        GET_PSELECTION(highlighted, menu::kMainPrompts.data(), menu::kChoiceCount, step_flag, first_pass);
    if (chosen == kEscape) return;
    if (step_flag == 0) carry_out(chosen);
    highlighted = chosen;
    first_pass = 1;
  }
}

void EXECUTE_PROG(const char* program) { CHAIN("VORNEX", program); }

void PARS_ED() { help::name_editor_from_environment(); }
