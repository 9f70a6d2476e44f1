// The reset of the screen's widgets (field entry, prompts, key legends,
// option lists, the front of help on F1) for tests: their globals as at
// program start, no help viewer behind F1, then the run-time services'
// reset below them.
#pragma once

#include "screen/core/screen_core_reset.h"

namespace screen {

FreshScreen reset_screen(const platform::HeadlessSetup& setup = {});

}  // namespace screen
