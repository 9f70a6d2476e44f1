// The reset of the help library for tests: no help pair open, no viewer
// installed, then the screen widgets' reset below it.
#pragma once

#include "screen/core/screen_core_reset.h"

namespace help {

screen::FreshScreen reset_help(const platform::HeadlessSetup& setup = {});

}  // namespace help
