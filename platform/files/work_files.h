// Files a program keeps for a while and removes itself, such as a new text
// written beside the file it is to replace. An ending signal (the terminal
// window closed, SIGTERM) or a crash stops the program before it can remove
// them; its signal handler removes them then, so none is left behind.
#pragma once

#include <string>

namespace platform {

// Notes the file at `path` (taken from the current directory when relative)
// as a work file; the number to forget it by, or -1 when too many are noted
// already (that file then stays after a signal).
int note_work_file(const std::string& path);

// The work file noted as `number` is the program's to keep or gone; -1 is
// ignored.
void forget_work_file(int number);

// Removes every work file noted and not forgotten. Safe in a signal handler.
void remove_work_files();

// Forgets every work file noted, as at program start (for tests).
void forget_work_files();

}  // namespace platform
