#include "screen/core/keyboard.h"

#include "platform/video/display.h"
#include "runtime/core/fatal_exit.h"
#include "screen/core/key_codes.h"
#include "screen/core/window_stack.h"

namespace screen {
namespace {

std::unique_ptr<platform::KeySource>& key_source_slot() {
  static std::unique_ptr<platform::KeySource> source = std::make_unique<platform::ScriptedKeySource>();
  return source;
}

}  // namespace

// The window stack's pending changes, then whatever the terminal has not
// been sent yet (lines put on the screen by FLUSHLN, a cursor move).
void bring_screen_up_to_date() {
  FLUSHSCR();
  platform::present();
}

platform::KeySource& key_source_in_use() { return *key_source_slot(); }

void use_key_source(std::unique_ptr<platform::KeySource> source) { key_source_slot() = std::move(source); }

platform::ScriptedKeySource& use_scripted_keys() {
  auto script = std::make_unique<platform::ScriptedKeySource>();
  platform::ScriptedKeySource& keys = *script;
  use_key_source(std::move(script));
  return keys;
}

}  // namespace screen

std::int16_t INCHAR() {
  for (;;) {
    screen::bring_screen_up_to_date();
    const std::optional<platform::Key> key = screen::key_source_slot()->wait_key();
    if (!key) ABORT_MESS("Keyboard input has ended");
    if (const std::optional<std::int16_t> code = screen::key_code_of(*key)) return *code;
    REDRAWS();  // Ctrl+C: the user asks for a clean screen
  }
}

std::int16_t INCHAR_NOWAIT() {
  if (!screen::key_source_slot()->key_waiting()) return 0;
  return INCHAR();
}
