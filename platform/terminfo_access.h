// The only door to ncurses' terminfo for the screen half: <term.h> defines a
// macro for every capability name, so it is kept out of every other file.
#pragma once

#include <string>

namespace platform::terminfo {

// Sets terminfo up for `type` (null: $TERM) on `fd` and makes it current.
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

}  // namespace platform::terminfo
