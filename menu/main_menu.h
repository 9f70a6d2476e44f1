// The menu program: the title screen with its eight choices, and what each
// choice does. The program ends by chaining to another program of the suite
// or, on Esc and eXit, with exit code 0; the other choices come back to the
// menu with the same choice highlighted.
#pragma once

#include <cstdint>

// Typeover mode, the help file "pantrix.hlp", the menu; after Esc the end
// of the program (EXECUTE_PROG with the empty name). Does not return.
[[noreturn]] void MAIN();

// Creates the menu window (screen rows 1-24, all columns), reads the editor
// command, sets the palette MONITOR chooses, paints the title screen and
// runs the selection loop, carrying out every choice invoked. Returns on Esc.
void DO_MENU0();

// Replaces the program by `program`, found in the directory VORNEX names (or
// the current directory and PATH without it); the empty name ends the
// program with exit code 0, and so does a program that cannot be started,
// after "Can't execute PATH" on the message line. Does not return.
[[noreturn]] void EXECUTE_PROG(const char* program);

// Fills EDITORNAME from the environment: ED, else VISUAL, else EDITOR, with
// the words as given (a value with blanks is the program and its
// arguments); without one, the Editor choice looks for the first of TWRP,
// editor and vi along PATH when it is first chosen
// (help::name_editor_from_environment), and asks for a name when there is
// none.
void PARS_ED();
