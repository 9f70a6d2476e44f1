// Reading the keyboard: INCHAR and INCHAR_NOWAIT over the key source in use.
// Reading a key is the moment the screen is brought up to date: every wait
// for a key comes after a full flush and the terminal's update, so that what
// one step drew goes out in one update.
//
// The key source is the terminal's once a program has started on it
// (terminal_session.h); unit tests put a script in its place. Until either
// happens there is no key to read.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/keys/key_source.h"
#include "platform/keys/scripted_key_source.h"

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

// The key source INCHAR reads: also where the console's line input
// (platform/console_input.h) takes its keys.
platform::KeySource& key_source_in_use();

// Makes `source` the one INCHAR reads; the previous one is dropped.
void use_key_source(std::unique_ptr<platform::KeySource> source);

// Makes a fresh empty script the key source and gives it, for tests to push
// keys or terminal bytes into.
platform::ScriptedKeySource& use_scripted_keys();

}  // namespace screen
