// The message line and the bell: how the programs tell the user about a
// failure that does not end them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Shows the formatted message (printf rules, through VDISPBUFF: at most 81
// characters, of which 64 are shown) on the 24th screen line, over the key
// legend, with "CR to Continue " at column 66, all in attribute index 6;
// rings the bell and waits for Enter, ignoring every other key. The line's
// window is gone again afterwards. Returns 1.
[[gnu::format(printf, 1, 2)]] std::int16_t ERRMSG(const char* format, ...);

// Brings the screen up to date and sounds the bell.
void DO_BELL();

namespace runtime {

// Where ERRMSG's messages go in a program that runs without a screen (a
// command-line tool): each formatted message is handed over whole and
// ERRMSG returns 1 at once, drawing nothing and waiting for no key. Null
// puts the message line back (the state at program start).
using MessageSink = void (*)(const char* message);
void use_message_sink(MessageSink sink);

// `prefix` and `reason` ("PATH: ERROR", "NAME ended with status 1: ...") as
// one message for the 64 characters the message line shows: when too long,
// a path at the start of the reason (up to its first ": ") keeps only its
// last folders, "..." in place of the others; what is still too long is cut
// at the end by the message line.
std::string message_with_reason(std::string_view prefix, std::string_view reason);

// A path shown in `width` characters at most: when longer, "..." and its
// last folders, whole (the end names the file).
std::string path_in(std::string_view path, std::size_t width);

}  // namespace runtime
