// The usage screen of "tagsheet -h".
#pragma once

#include "tagsheet/cell_screen.h"

namespace tagsheet {

// Clears the screen and shows the switches under a bar of character 222,
// the title underlined on row 6.
void show_usage_screen(CellScreen& screen);

}  // namespace tagsheet
