/*
 * Wraps ncurses calls that work on the library's one global current terminal, so set_up has to
 * succeed before capabilities are read. To switch terminals for a while, take current() before
 * set_up and hand that value to drop_current afterwards.
 */
#include "platform/terminfo_access.h"

#include <curses.h>
#include <term.h>

namespace platform::terminfo {

bool set_up(const char* type, int fd) {
  int error = 0;
  return setupterm(type, fd, &error) == OK;
}

void* current() { return cur_term; }

void drop_current(void* previous) {
  TERMINAL* dropped = cur_term;
  // The previous terminal becomes current before the other is freed, so cur_term is not left
  // pointing at freed memory.
  set_curterm(static_cast<TERMINAL*>(previous));
  if (dropped != nullptr && dropped != previous) del_curterm(dropped);
}

// tigetstr/tigetflag/tigetnum take char* in older ncurses headers.
std::string string_cap(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  // tigetstr answers -1 cast to a pointer for a name that is no string capability, and null for
  // one the terminal lacks.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

// tigetflag gives -1 for a name that is no boolean capability, which a plain truth test would take
// as set.
bool flag_cap(const char* name) { return tigetflag(const_cast<char*>(name)) > 0; }

int number_cap(const char* name) {
  const int value = tigetnum(const_cast<char*>(name));
  return value < 0 ? 0 : value;
}

std::string format(const std::string& pattern, long p1, long p2) {
  if (pattern.empty()) return {};
  const char* result = tiparm(pattern.c_str(), p1, p2);
  return result == nullptr ? std::string{} : std::string(result);
}

std::optional<std::string> find_string_cap(std::string_view name) {
  if (cur_term == nullptr) return std::nullopt;
  const std::string value = string_cap(std::string(name).c_str());
  // A capability that is present but empty counts as absent here.
  if (value.empty()) return std::nullopt;
  return value;
}

std::string terminal_name() {
  const char* name = termname();
  return name == nullptr ? std::string{} : std::string(name);
}

}  // namespace platform::terminfo
