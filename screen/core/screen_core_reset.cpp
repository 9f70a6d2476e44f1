#include "screen/core/screen_core_reset.h"

#include "platform/devices/platform_reset.h"
#include "runtime/core/runtime_core_reset.h"
#include "screen/core/keyboard.h"
#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"

namespace screen {

FreshScreen reset_screen_core(const platform::HeadlessSetup& setup) {
  discard_window_stack();
  reset_screen_state();
  platform::HeadlessDisplay& display = platform::reset_platform(setup);
  runtime::reset_runtime_core();
  return FreshScreen{display, use_scripted_keys()};
}

}  // namespace screen
