/*
 * Wraps ncurses' terminfo calls and turns their C results into plain values. The lookups work on
 * the global cur_term, so set_up comes before them; find_string_cap and line_speed test it for
 * null themselves. To get a former terminal back, a caller takes current() before set_up and hands
 * it to drop_current later.
 */
#include "platform/video/terminfo_access.h"

#include <curses.h>
#include <term.h>
#include <termcap.h>
#include <termios.h>

#include <utility>

namespace platform::terminfo {

bool set_up(const char* type, int fd) {
  int error = 0;
  // With &error passed, setupterm returns a failure; given null it would print a message and exit
  // the program.
  return setupterm(type, fd, &error) == OK;
}

void* current() { return cur_term; }

void drop_current(void* previous) {
  TERMINAL* dropped = cur_term;
  set_curterm(static_cast<TERMINAL*>(previous));
  // Freed only after the switch, so cur_term never points at a deleted terminal; if `previous` is
  // still the current one it is kept.
  if (dropped != nullptr && dropped != previous) del_curterm(dropped);
}

// tigetstr/tigetflag/tigetnum take char* in older ncurses headers.
std::string string_cap(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  // Null means absent, the pointer -1 that the name is no string capability.
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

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
  if (value.empty()) return std::nullopt;
  return value;
}

int line_speed() {
  static constexpr std::pair<speed_t, int> kSpeeds[] = {
      {B50, 50},         {B75, 75},         {B110, 110},       {B134, 134},       {B150, 150},
      {B200, 200},       {B300, 300},       {B600, 600},       {B1200, 1200},     {B1800, 1800},
      {B2400, 2400},     {B4800, 4800},     {B9600, 9600},     {B19200, 19200},   {B38400, 38400},
      {B57600, 57600},   {B115200, 115200}, {B230400, 230400}, {B460800, 460800}, {B921600, 921600},
  };
  if (cur_term == nullptr) return 0;
  for (const auto& [code, bits] : kSpeeds) {
    // ospeed holds a termios code, not a rate, hence the table.
    if (static_cast<speed_t>(ospeed) == code) return bits;
  }
  return 0;
}

std::string terminal_name() {
  const char* name = termname();
  return name == nullptr ? std::string{} : std::string(name);
}

}  // namespace platform::terminfo
