// The choices of the main menu: one prompt record per choice, in a table
// ended by a record of screen -1, and the program each choice starts.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

struct PROMPT {
  std::int16_t screen;  // menu screen the prompt belongs to; -1 ends the table
  std::int16_t row;     // window row (1-based)
  std::int16_t col;     // window column of the first character (1-based)
  const char* text;     // the prompt text, null in the end record
  std::int16_t attr;    // attribute index when not highlighted
};

namespace menu {

// The choices, by index.
enum Choice : std::int16_t {
  kRecipes = 0,
  kGroceryList = 1,
  kPrint = 2,
  kReports = 3,
  kEditor = 4,
  kDosEscape = 5,
  kExit = 6,
  kFormfeed = 7,
};
inline constexpr std::int16_t kChoiceCount = 8;
inline constexpr std::int16_t kMainScreen = 1;

// The eight prompts of the main menu (all on screen 1, column 25, attribute
// index 1, each text 29 characters long) and the end record.
inline constexpr std::array<PROMPT, kChoiceCount + 1> kMainPrompts = {{
    {kMainScreen, 4, 25, "Recipes - add, edit, review  ", 1},
    {kMainScreen, 6, 25, "Grocery list creation        ", 1},
    {kMainScreen, 8, 25, "Print - the grocery.lst file ", 1},
    {kMainScreen, 10, 25, "reporTs - display, printouts ", 1},
    {kMainScreen, 12, 25, "Editor  - for lists & reports", 1},
    {kMainScreen, 14, 25, "Dos escape                   ", 1},
    {kMainScreen, 16, 25, "eXit                         ", 1},
    {kMainScreen, 18, 25, "Formfeed -  eject a page     ", 1},
    {-1, 0, 0, nullptr, 0},
}};

// The program of each choice: the suite's programs by name, the command line
// of the Dos escape, and the empty name (end without starting anything) for
// eXit. The entries of Print, Editor and Formfeed are not used.
inline constexpr std::array<const char*, kChoiceCount> kProgramNames = {
    "recipes", "shop", "", "dishbook", "", "command", "", "",
};

// Whether `c` can be a trigger: an ASCII upper-case letter or digit.
constexpr bool is_trigger_character(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Where the trigger of a prompt text stands: its first upper-case letter or
// digit, else its first character.
std::size_t trigger_position(std::string_view text);

}  // namespace menu
