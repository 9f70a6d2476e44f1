// Shows the key code of every key pressed, for test_key_codes.py: row 4 of
// the window reads "key N: CODE" for the N-th key read. "q" ends the probe.
#include <cstdint>

#include "screen/drawing.h"
#include "screen/keyboard.h"
#include "screen/terminal_session.h"
#include "screen/window_stack.h"

int main() {
  screen::start_on_terminal();
  CREATE_W(1, 1, 23, 80);
  BORDER_W(3, 5);
  DISP_W(2, 3, 2, " Key probe ");
  for (int count = 1;; ++count) {
    const std::int16_t code = INCHAR();
    BDISP_W(4, 3, 1, 40, "key %d: %d", count, code);
    if (code == 'q') break;
  }
  DELETE_W();
  return 0;
}
