// tagsheet's own small form editor: fields edited in place on the cell
// screen, one after the other. Typed characters overwrite (Ins switches to
// inserting), Left, Right, Home and End move, Backspace and Del delete,
// Enter (also Tab and Down) runs the field's check and goes on to the next
// field, Up goes back to the one before; the last Enter ends the form. A
// value wider than its place on the screen scrolls in it. Esc ends the
// program, as X does. Values are code page 437 text, as typed keys come.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "tagsheet/session.h"

namespace tagsheet {

// What a field's check makes of the value it is given.
enum class Check {
  accept,  // go on to the next field
  stay,    // the value is refused: edit it again
  quit,    // end the program
};

struct FormField {
  enum class Picture {
    upper,     // any character, letters turned to upper case ("!")
    digits,    // digits and blanks ("99")
    as_typed,  // any character, in the case it was typed (a Linux name tells "abc" from "ABC")
  };
  int row = 0;
  int column = 0;
  int width = 1;          // characters of the value
  int shown = 1;          // columns it takes on the screen (less than width: it scrolls)
  Picture picture = Picture::upper;
  std::string value;      // padded with blanks to `width` while edited
  std::function<Check(FormField& field)> check;  // run when the field is left forward; none accepts
};

enum class FormEnd {
  done,
  quit,         // Esc, or a check that ends the program
  input_ended,  // no key will come
};

// Edits `fields` from the first; done after the last is accepted.
FormEnd edit_form(Session& session, std::vector<FormField*> fields);

// A field's value with trailing blanks cut.
std::string field_text(const FormField& field);

// Draws a field's value in its place (the form does this itself; checks
// that change a value call it).
void show_field(CellScreen& screen, const FormField& field, int offset = 0);

}  // namespace tagsheet
