// Help on F1, as every key loop of the screen library asks for it. The help
// viewer lives in a library above this one; it installs itself here when a
// program opens its help file, so field entry and option lists ask for help
// without linking it, and a program without help works unchanged.
#pragma once

#include <cstdint>
#include <string>

// The program's help base name (the help file name up to its first '.').
// Empty, as at start, means the program has no help and F1 does nothing. Set
// once at program start by the help library when it opens the help file.
extern std::string TFN;

// Shows help number `n` of the program's help file: nothing when TFN is empty
// or no viewer is installed; otherwise hides the cursor, runs the viewer on
// (TFN, n) and sets the cursor state back as it was.
void HELP_MSG(std::int16_t n);

namespace screen {

// One help request: the help base name and the help number; returns 1 when a
// help text was shown, else 0. The help library's request function has
// exactly this form.
using HelpViewer = std::int16_t (*)(const char* name, std::int16_t n);

// Makes `viewer` the one HELP_MSG runs; null removes it.
void set_help_viewer(HelpViewer viewer);

}  // namespace screen
