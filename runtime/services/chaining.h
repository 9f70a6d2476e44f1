// Handing control to another program of the suite: the running program is
// replaced by the named one, the way the programs pass control to each
// other. The windows stay on the screen for the next program to paint over.
#pragma once

// Closes every record file and replaces this program with `program`, found
// by the rules of platform/programs/program_search.h: with `variable` naming an
// environment variable that is set ("VORNEX", any case), in the directory it
// names only (a drive letter is mapped, as for file names); otherwise in the
// current directory, then along PATH; names match whatever their case and
// ".COM" and ".EXE" are tried. The terminal's modes are restored with the
// start cursor shape, the screen is not cleared. When the program cannot be
// started the message line shows "Can't execute PATH". Either then or with
// an empty program name, the screen is reset and the program ends with exit
// code 0. Never returns.
[[noreturn]] void CHAIN(const char* variable, const char* program);
