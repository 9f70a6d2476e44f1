// The constant tables that turn terminal input into PC keyboard pairs: what
// each control byte, printable character and escape sequence stands for, and
// what a key gives with Shift, Ctrl or Alt held. The key decoder reads only
// these tables, and the tests feed every row back through it as bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/keys/key.h"

namespace platform {

// One byte below 32, or 127, as the key that sends it.
struct ControlByteKey {
  std::uint8_t byte;
  Key key;
};

// A run of printable characters on consecutive PC keys, from first_scan on.
struct PrintableRow {
  std::uint8_t first_scan;
  std::string_view characters;
};

// An escape sequence a terminal sends for a key.
struct SequenceKey {
  std::string_view bytes;
  Key key;
};

// What a key without a character gives with Shift, Ctrl and Alt, found by the
// scan code it has alone.
struct ModifiedKey {
  std::uint8_t plain_scan;
  Key shift;
  Key ctrl;
  Key alt;
};

// A terminfo string capability naming a key's sequence, and the key.
struct CapabilityKey {
  std::string_view capability;
  Key key;
};

// Every byte 0-31 and 127; 27 (Esc) is here too, although the decoder waits to
// see whether a sequence follows it.
std::span<const ControlByteKey> control_byte_keys();
// The printable ASCII characters 32-126 by keyboard row (US layout).
std::span<const PrintableRow> printable_rows();
// The sequences understood whatever TERM says: the CSI and SS3 forms that
// xterm, screen, tmux, rxvt and the Linux console send.
std::span<const SequenceKey> builtin_sequences();
// The Shift, Ctrl and Alt forms of the function keys and the cursor block.
std::span<const ModifiedKey> modified_keys();
// The terminfo capabilities read for the terminal in use.
std::span<const CapabilityKey> capability_keys();

// The scan code of the PC key that types `character` (32-126), or 0.
std::uint8_t scan_of_printable(char character);
// The pair that Alt held with the key typing `character` (32-126) gives.
Key alt_of_printable(char character);

}  // namespace platform
