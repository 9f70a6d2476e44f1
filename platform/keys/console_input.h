// Reading the console: one line typed at the keyboard, as DOS's buffered
// line input reads it for a program's standard input.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "platform/keys/key_source.h"

namespace platform {

// Reads keys from `keys` until Enter, echoing them on the console at the
// cursor (console.h). A character (code page 437, 32-255 but 127) is added
// and echoed while the line holds fewer than `capacity` characters; a
// further one rings the bell and is dropped. Backspace takes back the last
// character and blanks its cell. Enter moves the cursor to the start of the
// next row and ends the line, which is returned without a line end. Other
// keys (function keys, the cursor block, control characters) are ignored.
// Nothing when the keyboard's input ends before Enter.
std::optional<std::string> console_read_line(KeySource& keys, std::size_t capacity);

}  // namespace platform
