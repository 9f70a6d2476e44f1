// The reset of the screen core (screen state, window stack, drawing, keys)
// for tests: every global of the screen core and of the layers below it as
// at program start, on a fresh headless display. Each library above has a
// reset of its own that calls the one of the library below it, so a fixture
// makes one call and a new global is reset in one place: the reset of its
// library.
#pragma once

#include "platform/devices/platform_reset.h"

namespace screen {

// What a fresh screen runs on: the headless display now current and the
// empty key script now in use.
using FreshScreen = platform::FreshPlatform;

// No windows, the screen state as at start, the platform's reset (a fresh
// headless display set up as `setup`, an empty key script), and the
// run-time core's reset.
FreshScreen reset_screen_core(const platform::HeadlessSetup& setup = {});

}  // namespace screen
