// The reset of the data layer for tests: no table open, the key choices as
// at program start, then the screen
// widgets' reset below it (the data layer does not use help).
#pragma once

#include "screen/core/screen_core_reset.h"

namespace data {

screen::FreshScreen reset_data(const platform::HeadlessSetup& setup = {});

}  // namespace data
