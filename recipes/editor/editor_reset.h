// The reset of the recipe editor for tests: its remembered state as at
// program start (the pane's page, the file names, the popup's place), then
// the resets of the help library and of the data layer below it.
#pragma once

#include "screen/core/screen_core_reset.h"

namespace recipes {

screen::FreshScreen reset_editor(const platform::HeadlessSetup& setup = {});

}  // namespace recipes
