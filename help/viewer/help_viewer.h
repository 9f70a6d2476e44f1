// The help viewer: help on F1 turned into a scrolling window over the
// program's screen, from the program's help file pair (help_store.h).
//
// A program calls OPEN_HELP once at start with its help file name; from then
// on every key loop's F1 (HELP_MSG, screen/widgets/help_request.h) runs one help
// request, CALL_HELP: the pair is opened, the text of the help number read
// (or, when it has none, created on F10), shown by DISPLAY_HELP until Esc,
// and the pair closed and compacted. Inside the viewer F2 opens the options
// menu of the window (help_window.h), from which the text can be edited in
// the user's editor (help_editor.h).
#pragma once

#include <cstdint>

#include "help/store/help_store.h"

// The base name of the running request: the help file name up to its first
// '.', at most 15 characters.
extern char H_FILE[16];

// Registers the program's help file: TFN becomes `name` up to its first '.'
// (the whole name when it has none), the pair is provided (a directory
// without it gets the shipped one, help::provide_pair) and CALL_HELP is
// installed as the viewer behind HELP_MSG. `variable` (the name of a
// directory variable) is not used: the help files are opened in the
// current directory, or where provide_pair found them.
void OPEN_HELP(const char* variable, const char* name);

// One help request for help number n of the pair `name` (up to its first
// '.'): 1 when a text was shown, else 0. Help number 0 shows nothing. While
// a request is running (a nested one, such as F1 in the editor selection
// window) it gives 0 at once and leaves the running request's files,
// number, index entry, header and text as they are. A number without text
// is offered for creation with F10 on the bottom line.
std::int16_t CALL_HELP(const char* name, std::int16_t n);

// The viewer: shows H_BUFFER in a window arranged by `header` (first
// brought into a usable form, see help::fit_on_screen) and scrolls it with
// the arrow keys, PgUp, PgDn, Home and End; F2 opens the options menu, which
// may change `header` and the text; Esc deletes the window and returns.
void DISPLAY_HELP(HELP_HEADER& header);

// Repaints the text rows of the current help window (window rows 2 to
// height - 1, columns 2 to width - 1) from the view state: the first line
// shown, the left offset, and the end marker "*** End of Help ***" on the
// bottom text row once the last page is reached.
void DISPLAY(const HELP_HEADER& header);

namespace help {

// Removes the viewer from HELP_MSG, empties TFN, EDITORNAME and H_FILE, and
// forgets a work file kept for editing again (for tests).
void forget_help_viewer();

}  // namespace help
