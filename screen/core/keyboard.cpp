#include "screen/core/keyboard.h"

#include "platform/keys/keys_in_use.h"
#include "platform/video/display.h"
#include "runtime/core/fatal_exit.h"
#include "screen/core/key_codes.h"
#include "screen/core/window_stack.h"

namespace screen {

// The window stack's pending changes, then whatever the terminal has not
// been sent yet (lines put on the screen by FLUSHLN, a cursor move).
void bring_screen_up_to_date() {
  FLUSHSCR();
  platform::present();
}

}  // namespace screen

std::int16_t INCHAR() {
  for (;;) {
    screen::bring_screen_up_to_date();
    const std::optional<platform::Key> key = platform::key_source().wait_key();
    if (!key) ABORT_MESS("Keyboard input has ended");
    if (const std::optional<std::int16_t> code = screen::key_code_of(*key)) return *code;
    REDRAWS();  // Ctrl+C: the user asks for a clean screen
  }
}

std::int16_t INCHAR_NOWAIT() {
  if (!platform::key_source().key_waiting()) return 0;
  return INCHAR();
}
