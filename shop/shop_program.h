// The grocery-list program shop: started by the menu (without arguments)
// or from a shell with the name of the list file. It writes the list's
// header, shows the recipe screen with its top menu (MakeList, Inquire,
// eXit), and at the end takes the notes, finishes and offers to print the
// list, and hands control back to the menu program pantrix.
#pragma once

#include <cstdint>
#include <optional>

namespace shop {

inline constexpr const char* kMenuProgram = "PANTRIX";  // found whatever its case along PATH
inline constexpr std::int16_t kTopMenuHelp = 25;

// The start on the plain console: the screen cleared, then the list file
// named by the one argument (none, or more than one, give "grocery.lst")
// created with its header. An exit status when the program ends here: 0
// for a name that begins with a capital X (nothing is created), 1 when the
// file cannot be created or the name is longer than 81 characters (with a
// message on the console). Nothing when the list is open.
std::optional<int> start_list(int argc, const char* const* argv);

// The screen, the table and the top menu, then the end: returns when the
// user leaves the top menu with eXit or Esc, the table closed.
void run_top_menu();

}  // namespace shop

// The whole program. Returns only with the exit status of start_list;
// otherwise it ends by chaining to the menu program.
int SHOP_MAIN(int argc, const char* const* argv);
