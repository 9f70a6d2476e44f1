/*
 * Brings the screen core and the layers below it to their start state by calling their resets from
 * the top down.
 */
#include "screen/core/screen_core_reset.h"

#include "runtime/core/runtime_core_reset.h"
#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"

namespace screen {

FreshScreen reset_screen_core(const platform::HeadlessSetup& setup) {
  discard_window_stack();
  reset_screen_state();
  const FreshScreen fresh = platform::reset_platform(setup);
  runtime::reset_runtime_core();
  return fresh;
}

}  // namespace screen
