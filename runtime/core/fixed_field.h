// Fixed-length fields: byte arrays of a given width holding text padded with
// NUL bytes, with no terminator when the text fills the width. Record fields
// of the data programs and of record files are such fields.
#pragma once

#include <cstdint>

// Copies at most `width` bytes of `text` into `field` and fills the rest of
// the width with NUL bytes (a null text copies nothing); no terminator when
// the text fills the field. Returns the address just past the field.
char* FCOPY(char* field, const char* text, std::int16_t width);

// Copies the field's text (at most `width` characters, stopping at a NUL)
// into `destination` with a terminator; `destination` needs width + 1 bytes.
// A null field gives an empty string. Returns `destination`.
char* FSTRCPY(char* destination, const char* field, std::int16_t width);

// The number of characters before the first NUL, at most `width`; 0 for a
// null field.
std::int16_t FSTRLEN(const char* field, std::int16_t width);
