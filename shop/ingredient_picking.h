// Picking ingredient lines of the recipe on screen onto the grocery list:
// the user names a line by number, then walks the lines from there, each
// shown for a last correction and added to the list.
#pragma once

#include <cstdint>
#include <string>

#include "data/table/recipe_table.h"

namespace shop {

inline constexpr const char* kNumberLegend = "^F1^ Help  ^Number^ Select      ^Esc^ Write> CHANGE ";
inline constexpr const char* kPickingLegend = "^F1^ Help  ^Enter^ Next  ^Tab^ Prev  ^Esc^ Write> CHANGE ";

// The part of ingredient line `line` (1-15) of `recipe` that goes on the
// list: from its first character that is not a comma up to the next comma.
std::string list_text_of(const RECIPE_REC& recipe, std::int16_t line);

// Whether a text can go on the list: it begins with a letter A-Z or a-z.
bool can_be_listed(const std::string& text);

}  // namespace shop

// The selection for the recipe on screen (the run's recipe). Asks for an
// ingredient number (1-15; others get "Valid Responses are 1 thru 15 or
// ESC") at row 24, column 25, then walks the lines from that one: a line
// that can be listed is shown for editing (Enter takes the edit, Tab and
// Esc the text as shown) and added with LIST_ADD whichever key ended it;
// Enter moves to the next line, Tab to the one before (not before line 1),
// Esc ends. After line 15, or at a line that cannot be listed, the walk
// starts again at line 1. A walk from line 1 that cannot list line 1 ends
// the selection as Esc would, without adding a line, since no walk could
// reach a prompt again. Esc at the number prompt adds nothing.
void PICK_ITEMS();

// Counts one line of the list; when `text` can be listed, shows it with the
// recipe's number in the selection box and writes it to the list file as
// the next numbered line. A text that cannot be listed uses its number up.
void LIST_ADD(const char* text);
