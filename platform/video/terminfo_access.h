// The one door to ncurses' terminfo: the screen writer's capabilities and
// the key decoder's sequences are read through it. <term.h> defines a macro
// for every capability name, so it is kept out of every other file.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::terminfo {

// Sets terminfo up for terminal type `type` on `fd` and makes it current.
bool set_up(const char* type, int fd);

// Drops the current terminal set up by set_up and makes `previous` current.
void drop_current(void* previous);

// The current terminal (to hand to drop_current), or null.
void* current();

std::string string_cap(const char* name);  // empty when absent
bool flag_cap(const char* name);
int number_cap(const char* name);          // 0 when absent
std::string format(const std::string& pattern, long p1, long p2 = 0);
std::string terminal_name();

// The output speed of the current terminal's line in bits per second, as
// set up from its descriptor (0 when unknown, as for a file).
int line_speed();

// The string capability `name` of the current terminal, as the key decoder
// asks for it: nothing when the terminal lacks it or none is set up.
std::optional<std::string> find_string_cap(std::string_view name);

}  // namespace platform::terminfo
