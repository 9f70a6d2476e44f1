// Editing a help text in the user's text editor: the text goes out to the
// work file "prochelp.txt" in the current directory, the editor runs as a
// child program with the terminal lent to it, and what it leaves in the
// file becomes the new text of the request's help number.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The editor command: a program and its own arguments, separated by blanks.
// Programs fill it at start from the environment
// (help::name_editor_from_environment) and read it through
// help::editor_name(); empty, the user is asked for a name when a text is
// to be edited.
extern std::string EDITORNAME;

// Runs the editor on the current text: 1 when it ran and its file was stored
// as the new text of H_NUM (with the current H_HEADER), else 0. An editor
// that cannot be started is told as run_editor tells it, and the text stays
// as it was. The screen is repainted afterwards. When the
// edited text was longer than the longest text, the cut text is stored, the
// message line says the whole text stays in "prochelp.txt", and the next
// edit of the same help number hands the editor that file as it is.
std::int16_t INVOKE_EDITOR();

namespace help {

// The editor named by the environment: ED, else VISUAL, else EDITOR, with
// its words as the variable gives them, not cut to any length; without one
// the first of TWRP, editor and vi found along PATH; else empty
// (platform::chosen_editor).
std::string editor_name_from_environment();

// At a program's start: EDITORNAME from ED, else VISUAL, else EDITOR. When
// none is set it stays empty, and the look along PATH for TWRP, editor and
// vi waits until an editor is first needed (editor_name()): it reads every
// directory of PATH, and most runs of a program never need an editor.
void name_editor_from_environment();

// EDITORNAME, after the look along PATH that the start left to the first
// need (made once, and only while EDITORNAME is still empty); empty when
// nothing was found.
const std::string& editor_name();

// Back as before any start: EDITORNAME empty, no look left to make.
void forget_editor_name();

// Runs `command` (program and arguments) as a child with the terminal lent
// to it: true when it ran, whatever its exit status. When it cannot be
// started, "Error from editor call: COMMAND: REASON" and "Press Enter to
// continue" stand on the standard error stream of the handed-back terminal
// until a line is read from standard input; false then. The caller repaints.
bool run_editor(const std::vector<std::string>& command);

// The length of the text in H_BUFFER with its form feed: the place of the
// first form feed plus 1. Without one, "No FormFeed in buffer_size" on the
// message line and 0.
std::int16_t text_length();

// The editor selection window: asks for the editor's name in a field of 10
// characters (help number 14); Enter stores it in EDITORNAME, Esc leaves
// EDITORNAME as it was.
void ask_editor_name();

// Forgets a work file kept for editing again (for tests).
void forget_kept_work_file();

}  // namespace help
