/*
 * Returns the screen core and the layers beneath it to their start state and hands out references
 * to the new display and key script.
 */
#include "screen/screen_core_reset.h"

#include "platform/platform_reset.h"
#include "runtime/runtime_core_reset.h"
#include "screen/keyboard.h"
#include "screen/screen_state.h"
#include "screen/window_stack.h"

namespace screen {

FreshScreen reset_screen_core(const platform::HeadlessSetup& setup) {
  discard_window_stack();
  reset_screen_state();
  platform::HeadlessDisplay& display = platform::reset_platform(setup);
  runtime::reset_runtime_core();
  return FreshScreen{display, use_scripted_keys()};
}

}  // namespace screen
