// The recipe editor recipes on its screen: started by the menu program
// pantrix (choice "Recipes"), it opens the recipe table (a missing one is
// made empty), shows the form of one recipe with its top menu (Add, Edit,
// Review, Delete, Import, exPort, eXit) and hands control back to pantrix.
#pragma once

#include <cstdint>

namespace recipes {

inline constexpr const char* kMenuProgram = "PANTRIX";  // found whatever its case along PATH

// The screen, the table and the top menu: returns when the user leaves the
// top menu with eXit or Esc, the table closed. A table that cannot be
// opened is told and the function returns at once.
void run_editor();

}  // namespace recipes

// The whole program on the screen: run_editor, then the chain to pantrix.
[[noreturn]] void RECIPES_MAIN();
