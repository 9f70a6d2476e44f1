// What the menu sends to the printer: the grocery list file and a page eject.
// A job that does not arrive is told on the message line ("PRN not ready:
// REASON", waiting for Enter); the menu goes on.
#pragma once

// Copies "GROCERY.LST" of the current directory (found whatever its case)
// to the printer as one print job, byte for byte, with no page eject added.
// When the file cannot be opened, " GROCERY.LST is NOT available" (after a
// bell) and "<- Create it first " go to the console on screen row 8, over
// the Print prompt and to the right of the frame, where they stay until the
// menu repaints those cells.
void PRINT_SHOPLIST();

namespace menu {

// Sends one form feed (character 12) to the printer as a print job.
void eject_page();

}  // namespace menu
