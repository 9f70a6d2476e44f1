// Option lists: a short list of choices painted into the current window, in
// which the user moves a highlight with the arrow keys or types a choice's
// trigger character. The painter remembers the table and the choice it
// highlighted last, so that moving the highlight repaints two lines only.
#pragma once

#include <cstdint>

// One choice of a static option table. The table ends with a record whose
// text is null; that record's row is the attribute index of the moving
// highlight and its col that of the chosen highlight (the suite uses 3, 5).
struct OPTREC {
  std::int16_t row;   // window row of the choice
  std::int16_t col;   // window column of its first character
  const char* text;   // the choice, NUL-terminated; null ends the table
};

// Attribute index of the trigger character of a choice that is not
// highlighted (5).
extern std::int16_t TRIGGER_ATTR;

// Paints the option list `table` with choice `sel` highlighted. sel is
// wrapped into range (below 0 the last choice, beyond the last the first),
// stored back and returned. Every choice is painted when the table is not
// the one painted last or a window was created or deleted since the last
// full flush; otherwise only the choice highlighted last and the new one. A
// null table only forgets the table painted last and returns 0; a table
// without choices paints nothing and returns -1.
std::int16_t DSP_OPT(const OPTREC* table, std::int16_t& sel);

// Runs an option list from choice `start` under the legend
// "^F1^ Help  ^Arrows^ Select  ^Enter^ Accept  ^Esc^ Exit > SELECT ".
// Down, Right and blank move to the next choice, Up, Left and Tab to the
// previous one, wrapping around; F1 and "?" show help number `help`; a
// trigger character typed in either case, or Enter, chooses. Returns the
// chosen index, shown in the chosen highlight, with ICHAR 0; Esc returns -1
// with ICHAR 3.
std::int16_t DO_OPTIONS(const OPTREC* table, std::int16_t start, std::int16_t help);

// The trigger character of a choice: after any leading blanks, the first
// upper-case letter, digit or "!" of the text, else the upper-case form of
// the first non-blank character. Its index in the text goes to `position`.
// A text of blanks (or null) has none: 0, with position -1.
char KEYTRIG(const char* text, std::int16_t& position);

// An upper-cased copy of `text` (null: empty), held by this module until the
// next call.
const char* FORCEUPPER(const char* text);
