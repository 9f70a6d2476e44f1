// The end of the grocery list, on the plain console after the windows are
// gone: free notes typed as further numbered lines, the footer, and the
// offer to print the list.
#pragma once

namespace shop {

// The prompt of the print offer, after which the answer is typed.
inline constexpr const char* kPrintQuestion = "Enter (P) to Print, (F) to print with a Formfeed, or (X) to eXit: ";

// Clears the screen and offers to print the closed list: an answer of X
// (either case) prints nothing; anything else, Enter alone too, opens the
// list by its name again and copies it to the printer in pieces of up to
// 79 characters, F (either case) with a form feed after it. A list that
// cannot be opened gets "\a NAME is NOT available " on row 8; a printer
// that fails is told on row 17 with its reason, and Enter is awaited.
void offer_printing();

}  // namespace shop

// Takes the notes: a heading, then one line at a time, each written to the
// list as the next numbered line and shown numbered in place of what was
// typed, until an empty line (or the end of the keyboard's input). Then
// writes the footer with the date and time, puts the list in the place of
// the old one and offers to print it. A list that could not be written is
// told, with the reason, and Enter is awaited; the old file of that name
// stays as it was and nothing is offered for printing.
void LIST_FINISH();
