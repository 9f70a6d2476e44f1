// The reset of the platform layer for tests: its swap points back to the
// real ones (the file door), no program directory, no work file noted, and
// a fresh headless display. The screen core's reset calls it; a test fixture
// calls the reset of the highest library it uses.
#pragma once

#include "platform/video/headless_display.h"

namespace platform {

// The real file system in use, no directory of the running program (so no
// shipped files; program_location.h), and a fresh headless display set up
// as `setup` made current, its video memory blank.
HeadlessDisplay& reset_platform(const HeadlessSetup& setup = {});

}  // namespace platform
