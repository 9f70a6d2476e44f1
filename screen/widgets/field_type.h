// The type string of a typed field ("AA", "AN", "0AN", "I+", "0I", "RYN" ...)
// and the check of a field's text by its type. Letters of the type string are
// taken without regard to case.
//
// The type string is read three ways: flags anywhere in it ("R" fixed-length
// record field, "0" emptied before editing, "Y" followed by "Y" or "N" a
// default answer); the type letter, the first character after a leading run
// of "0" and "R"; and the qualifier, the character right after the type
// letter.
#pragma once

#include <string>

namespace screen {

struct FieldType {
  bool fixed_length = false;  // "R": a record field of exactly the width, NUL-padded, maybe without NUL
  bool empty_first = false;   // "0": the value is emptied before editing starts
  char default_answer = 0;    // 'Y' or 'N' given to a value still empty at the end; 0 for none
  char letter = 0;            // the type letter, upper case; 0 when the string has none
  char qualifier = 0;         // the qualifier, upper case for letters; 0 when none

  // Types I, L and F: an empty field means 0, and "0" is shown as empty.
  bool is_number() const { return letter == 'I' || letter == 'L' || letter == 'F'; }
};

// Reads a type string; a null string is an empty one (any text accepted).
FieldType parse_field_type(const char* type);

// Checks `text` by the type and puts it into its stored form: numbers lose
// their leading and trailing blanks (an integer of blanks only becomes "0"),
// a real number's trailing minus moves to the front, a yes/no answer is cut
// to one upper-case letter (an empty one takes the qualifier Y or N). The
// text keeps these changes also when refused. Returns the message to show
// on refusal, or null when the text is accepted.
const char* check_field_text(const FieldType& type, std::string& text);

}  // namespace screen
