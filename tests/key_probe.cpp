// Shows the key code of every key pressed, for test_key_codes.py: row 4 of
// the window reads "key N: CODE" for the N-th key read. Some keys act:
//   q  ends the probe
//   c  chains to the program "next" of the directory PROBE_DIR names
//   d  runs the DOS command "echo from the shell; exit 3" and shows its result
#include <cstdint>

#include "runtime/services/chaining.h"
#include "runtime/services/dos_command.h"
#include "screen/core/drawing.h"
#include "screen/core/keyboard.h"
#include "screen/core/terminal_session.h"
#include "screen/core/window_stack.h"

int main() {
  screen::start_on_terminal();
  CREATE_W(1, 1, 23, 80);
  BORDER_W(3, 5);
  DISP_W(2, 3, 2, " Key probe ");
  for (int count = 1;; ++count) {
    const std::int16_t code = INCHAR();
    BDISP_W(4, 3, 1, 40, "key %d: %d", count, code);
    if (code == 'q') break;
    if (code == 'c') CHAIN("probe_dir", "NEXT");
    if (code == 'd') BDISP_W(5, 3, 1, 40, "command gave %d", DO_CMD("echo from the shell; exit %d", 3));
  }
  DELETE_W();
  return 0;
}
