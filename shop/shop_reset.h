// The reset of the grocery-list program for tests: the run's state as at
// program start (a list left open abandoned), then the resets of the help
// library and of the data layer below it.
#pragma once

#include "screen/core/screen_core_reset.h"

namespace shop {

screen::FreshScreen reset_shop(const platform::HeadlessSetup& setup = {});

}  // namespace shop
