// A small program with help on F1, for test_help_viewer.py: one field
// (help number 1) in a full-screen window; Esc in the field ends it. The
// help file is "probe.hlp" in the current directory, the editor the one the
// environment names.
#include <cstdint>

#include "help/viewer/help_editor.h"
#include "help/viewer/help_viewer.h"
#include "screen/core/drawing.h"
#include "screen/widgets/field_entry.h"
#include "screen/core/key_codes.h"
#include "screen/widgets/key_legend.h"
#include "screen/core/terminal_session.h"
#include "screen/core/window_stack.h"

int main() {
  screen::start_on_terminal();
  OPEN_HELP("VORNEX", "probe.hlp");
  help::name_editor_from_environment();
  CREATE_W(1, 1, 23, 80);
  BORDER_W(3, 5);
  DISP_W(2, 3, 2, " Help probe ");
  DISP_W(4, 3, 1, "Field:");
  char value[21] = {};
  constexpr std::int16_t kHelpNumber = 1;
  for (;;) {
    KEYS_W("^F1^ Help  ^Esc^ Exit");
    if (INPUT_W(4, 10, 2, 20, kHelpNumber, "AA", value, screen::key_code::esc) == screen::key_code::esc) break;
  }
  DELETE_W();
  return 0;
}
