// The reset of the platform layer for tests: the services' record emptied
// (the real file system, processes, printer, clock and pause), no program
// directory, no work file noted, a fresh headless display and an empty key
// script. The screen core's reset calls it; a test fixture calls the reset
// of the highest library it uses.
#pragma once

#include "platform/keys/scripted_key_source.h"
#include "platform/video/headless_display.h"

namespace platform {

// What a fresh platform runs on: the headless display now current and the
// empty key script now in use (both owned by their libraries).
struct FreshPlatform {
  HeadlessDisplay& display;
  ScriptedKeySource& keys;
};

// The services' record emptied, no directory of the running program (so no
// shipped files; program_location.h), and a fresh headless display set up
// as `setup` made current, its video memory blank, with an empty key script.
FreshPlatform reset_platform(const HeadlessSetup& setup = {});

}  // namespace platform
