// The user's arrangement of the help window while a text is shown: its size,
// place, frame, colours and tab setting, all kept in the request's
// HELP_HEADER (row and col of the top-left corner, 1-based; width and height
// with the frame). Changes go into the header at once and reach the help
// file only through "Save setup" or with an edited text.
//
// The window always lies within screen columns 1-80 and rows 1-23: width
// 10-80, height 4-23, col up to 81 - width, row up to 24 - height.
#pragma once

#include "help/store/help_store.h"
#include "screen/core/window_stack.h"

// The position record of the help window; cleared each time the window is
// opened, so that it always opens where the header says.
extern WINPOS H_WINDOW;

// Opens the help window where the header says, with its frame when
// box_style names a box set (0 to BOXMAX - 1; 255 and the unused sets 7-15
// have none).
void SETUP_W(const HELP_HEADER& header);

// Changes the size of the current help window with the arrow keys (width
// 10 to 81 - col, height 4 to 24 - row); Enter keeps it, Esc brings back the
// size from before.
void RESIZE_W(HELP_HEADER& header);

// Moves the current help window with the arrow keys, within the screen;
// Enter keeps the place, Esc brings back the place from before.
void MOVE_W(HELP_HEADER& header);

// The options menu of the help window: "Resize window", "Move window",
// "Edit text", "Change setup", "Save setup" (which writes the header over the
// current node's header). Returns on Esc, after "Save setup" and after the
// editor ran.
void POPUP_MENU(HELP_HEADER& header);

// The setup window: frame style, frame attribute, text attribute and tab
// setting, each changed by blank with its sample shown; Esc returns.
void CHANGE_SETUP(HELP_HEADER& header);

namespace help {

// Brings a header read from a file into a form the window can be shown in:
// width 10-80 and height 4-23, then col and row moved so that the window
// lies on the screen, and a tab setting outside 1-8 replaced by 4. The frame
// style is left as it is (a style without box set shows no frame).
void fit_on_screen(HELP_HEADER& header);

// Draws the frame of the current help window when box_style names a box set.
void draw_frame(const HELP_HEADER& header);

}  // namespace help
