// Reading the keyboard: INCHAR and INCHAR_NOWAIT over the key source in use.
// Reading a key is the moment the screen is brought up to date: every wait
// for a key comes after a full flush and the terminal's update, so that what
// one step drew goes out in one update.
//
// The key source is platform::key_source() (platform/keys/keys_in_use.h):
// the terminal's once a program has started on it (terminal_session.h), a
// script in unit tests. Until either happens there is no key to read.
#pragma once

#include <cstdint>

// Waits for one key and returns its key code (key_codes.h). Ctrl+C repaints
// the whole screen (REDRAWS) and the wait goes on. When no key will ever come
// (the terminal's input ended), the program ends through ABORT_MESS.
std::int16_t INCHAR();

// INCHAR() when a key is waiting; otherwise 0 at once, without a flush.
std::int16_t INCHAR_NOWAIT();

namespace screen {

// A full flush (FLUSHSCR), then the terminal sent what changed. For a notice
// the user must see while the program works without reading a key
// ("Opening Files ... Please Wait"); reading a key does it by itself.
void bring_screen_up_to_date();

}  // namespace screen
