// Field entry: INPUT_W edits one typed field in place in the current window,
// checks it by its type (field_type.h) and hands it back to the caller only
// when it is accepted with Enter. A data-entry screen is a sequence of these
// calls; the caller picks the next field from the key that ended this one.
#pragma once

#include <concepts>
#include <cstdint>
#include <span>

#include "screen/widgets/exit_keys.h"

extern std::int16_t INSTOS;     // 1 insert mode, 0 typeover; shared by all fields, toggled with Ins
extern std::int16_t PAINTCHAR;  // shows the empty part of a field while it is edited ("_")
extern std::int16_t PAINTATTR;  // attribute index of that empty part (1)
extern std::int16_t ICHAR;      // key that ended the last INPUT_W or YN_W; 0 for an accepted Enter

namespace screen {

// Where and how a field is shown: window (row, col), attribute index of the
// text, width in characters (1-80; other widths are taken as the nearest of
// those), help number for F1.
struct FieldPlace {
  std::int16_t row = 0;
  std::int16_t col = 0;
  std::int16_t attr = 1;
  std::int16_t width = 1;
  std::int16_t help = 0;
};

// The core of INPUT_W. `value` is the caller's buffer: a NUL-terminated
// string of room width + 1, or with "R" in the type a field of exactly width
// bytes; at most width characters of it are read. It is written only when
// the field is accepted (and when the type empties it first or gives a
// default answer to an empty value). Returns 0 for Enter, else the exit key.
std::int16_t edit_field(const FieldPlace& place, const char* type, char* value,
                        std::span<const std::int16_t> exit_keys);

}  // namespace screen

// Edits the caller's `value` at window (row, col) in attribute index attr,
// `width` cells wide, by the type string `type`; F1 shows help number
// `help`. The key codes after `value`, ended by 0, are the exit keys: one of
// them ends editing at once, the value left as it was. Returns 0 when the
// value was accepted with Enter, else the exit key; ICHAR is set to the same.
// A refused value is reported on the message line and editing goes on.
template <std::integral... Keys>
std::int16_t INPUT_W(std::int16_t row, std::int16_t col, std::int16_t attr, std::int16_t width, std::int16_t help,
                     const char* type, char* value, Keys... exit_keys) {
  const auto keys = screen::exit_key_list(exit_keys...);
  return screen::edit_field({row, col, attr, width, help}, type, value, keys);
}
