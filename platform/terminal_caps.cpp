/*
 * Reads a terminal's terminfo entry once and expands it into ready-made strings, so that cursor
 * moves and colours become table lookups. caps_of_current_terminal uses whichever entry is
 * current; caps_of_terminal_type makes the entry for a named type current for the time of the
 * reading. With the tables full, one pass decides whether the colour and attribute strings are
 * plain SGR codes, and another shortens cursor addresses where they are plain ECMA-48. Both passes
 * judge by the finished strings, so they have to come last.
 */
#include "platform/terminal_caps.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/terminfo_access.h"

namespace platform {
namespace {

using terminfo::flag_cap;
using terminfo::format;
using terminfo::number_cap;
using terminfo::string_cap;

// Entry i holds the pattern formatted with the number i. Counted moves start at `first` = 1 and
// leave entry 0 as it was, since a move by 0 is not expressed this way. `first` must not be
// negative, because it is cast to an unsigned index.
template <std::size_t N>
void format_all(std::array<std::string, N>& table, const std::string& pattern, int first) {
  for (std::size_t i = static_cast<std::size_t>(first); i < N; ++i) table[i] = format(pattern, static_cast<long>(i));
}

// Whether the colour and flag strings are the plain SGR codes, so that the
// writer may put several into one sequence.
bool speaks_plain_sgr(const TerminalCaps& caps) {
  // A capability the terminal lacks passes the test, as it adds no string that could break a
  // combined sequence.
  auto is = [](const std::string& cap, const std::string& expected) { return cap.empty() || cap == expected; };
  if (!is(caps.bold, "\x1b[1m") || !is(caps.underline, "\x1b[4m") || !is(caps.blink, "\x1b[5m") ||
      !is(caps.reverse, "\x1b[7m")) {
    return false;
  }
  // The reset is searched for, not compared whole, because terminals often add a character set
  // switch to it, as in ESC ( B ESC [ m.
  if (caps.reset_rendition.find("\x1b[m") == std::string::npos &&
      caps.reset_rendition.find("\x1b[0m") == std::string::npos) {
    return false;
  }
  // The colour tables are filled for at most 16 colours even if the terminal has 256, so the check
  // stops there. With no colours the loop is skipped and the attributes alone decide.
  const int count = caps.colours >= 16 ? 16 : caps.colours;
  for (int i = 0; i < count; ++i) {
    const std::string digit = std::to_string(i % 8);
    // Colour 1 must be ESC [ 31 m and colour 9 ESC [ 91 m (9 % 8 = 1). Backgrounds are compared
    // only for the first eight, the only ones that are filled.
    if (caps.foreground[i] != (i < 8 ? "\x1b[3" : "\x1b[9") + digit + "m") return false;
    if (i < 8 && caps.background[i] != "\x1b[4" + digit + "m") return false;
  }
  return true;
}

// ECMA-48 lets a parameter that equals its default (1) be left out:
// ESC [ 5 ; 1 H is ESC [ 5 H. Used only where the terminal's own strings are
// the plain ECMA-48 ones, so nothing else is assumed.
void leave_out_default_parameters(TerminalCaps& caps) {
  auto plain_cup = [&](int row, int column) {
    return "\x1b[" + std::to_string(row + 1) + ";" + std::to_string(column + 1) + "H";
  };
  // The whole table is checked before anything is changed: a single address that differs leaves
  // every string as the terminal gave it.
  for (int row = 0; row < TerminalCaps::kAddressRows; ++row) {
    for (int column = 0; column < kVideoColumns; ++column) {
      if (caps.cup(row, column) != plain_cup(row, column)) return;
    }
  }
  for (int row = 0; row < TerminalCaps::kAddressRows; ++row) {
    for (int column = 0; column < kVideoColumns; ++column) {
      std::string shortest = "\x1b[";
      if (row > 0) shortest += std::to_string(row + 1);
      // The semicolon stays when the row is left out, or the column would be read as a row: row 0,
      // column 9 gives ESC [ ; 10 H, and row 0, column 0 gives ESC [ H.
      if (column > 0) shortest += ";" + std::to_string(column + 1);
      caps.cursor_address[static_cast<std::size_t>(row * kVideoColumns + column)] = shortest + "H";
    }
  }
  // Only entry 0 carries the parameter 1 that may be dropped. These strings come from capabilities
  // of their own, so each is compared again here.
  if (caps.column_address[0] == "\x1b[1G") caps.column_address[0] = "\x1b[G";
  if (caps.row_address[0] == "\x1b[1d") caps.row_address[0] = "\x1b[d";
}

}  // namespace

// A terminfo entry must already be set up and current when this is called.
TerminalCaps caps_of_current_terminal() {
  TerminalCaps caps;
  caps.name = terminfo::terminal_name();
  caps.auto_margins = flag_cap("am");
  caps.eat_newline_glitch = flag_cap("xenl");
  caps.back_colour_erase = flag_cap("bce");
  caps.tab_width = number_cap("it");

  caps.carriage_return = string_cap("cr");
  caps.cursor_down = string_cap("cud1");
  caps.cursor_up = string_cap("cuu1");
  caps.cursor_right = string_cap("cuf1");
  caps.cursor_left = string_cap("cub1");
  caps.tab = string_cap("ht");
  caps.reverse_index = string_cap("ri");
  caps.cursor_home = string_cap("home");
  caps.clear_screen = string_cap("clear");
  caps.clear_to_line_end = string_cap("el");
  caps.clear_to_screen_end = string_cap("ed");
  caps.bell = string_cap("bel");
  caps.cursor_invisible = string_cap("civis");
  caps.cursor_normal = string_cap("cnorm");
  caps.cursor_visible = string_cap("cvvis");
  caps.keypad_transmit = string_cap("smkx");
  caps.keypad_local = string_cap("rmkx");
  caps.reset_rendition = string_cap("sgr0");
  caps.bold = string_cap("bold");
  caps.underline = string_cap("smul");
  caps.blink = string_cap("blink");
  caps.reverse = string_cap("rev");
  caps.enter_line_drawing = string_cap("smacs");
  caps.exit_line_drawing = string_cap("rmacs");
  caps.line_drawing_map = string_cap("acsc");
  // A tab width is meaningless without a string that moves to the next tab stop, so it becomes 0.
  if (caps.tab.empty()) caps.tab_width = 0;

  const std::string cup = string_cap("cup");
  caps.cursor_address.resize(TerminalCaps::kAddressRows * kVideoColumns);
  for (int row = 0; row < TerminalCaps::kAddressRows; ++row) {
    for (int column = 0; column < kVideoColumns; ++column) {
      // The table is laid out row by row, and leave_out_default_parameters uses the same index.
      // Rows and columns are passed counted from 0; a terminal that counts from 1 has that
      // correction in its own cup string.
      caps.cursor_address[static_cast<std::size_t>(row * kVideoColumns + column)] = format(cup, row, column);
    }
  }
  format_all(caps.column_address, string_cap("hpa"), 0);
  format_all(caps.row_address, string_cap("vpa"), 0);
  format_all(caps.cursor_right_n, string_cap("cuf"), 1);
  format_all(caps.cursor_left_n, string_cap("cub"), 1);
  format_all(caps.cursor_down_n, string_cap("cud"), 1);
  format_all(caps.cursor_up_n, string_cap("cuu"), 1);
  format_all(caps.erase_chars, string_cap("ech"), 1);

  const std::string setaf = string_cap("setaf");
  const std::string setab = string_cap("setab");
  // Colour counts only if both foreground and background can be set; fewer than 8 colours are
  // treated as none.
  caps.colours = (setaf.empty() || setab.empty()) ? 0 : number_cap("colors");
  if (caps.colours < 8) caps.colours = 0;
  for (int i = 0; i < 16 && i < caps.colours; ++i) {
    caps.foreground[static_cast<std::size_t>(i)] = format(setaf, i);
    // A terminal with 16 or more colours gets 16 foregrounds but 8 backgrounds; the other
    // background entries are not set here.
    if (i < 8) caps.background[static_cast<std::size_t>(i)] = format(setab, i);
  }
  caps.ansi_sgr = speaks_plain_sgr(caps);
  leave_out_default_parameters(caps);
  return caps;
}

std::optional<TerminalCaps> caps_of_terminal_type(const std::string& type) {
  // Remembered before set_up changes the current entry, and handed to drop_current afterwards so
  // the caller's terminal can be current again.
  void* previous = terminfo::current();
  const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  std::optional<TerminalCaps> caps;
  if (terminfo::set_up(type.c_str(), fd)) {
    // The strings must be read before drop_current, while the entry for `type` is still the
    // current one. If set_up fails, nothing is dropped and the result stays empty.
    caps = caps_of_current_terminal();
    terminfo::drop_current(previous);
  }
  if (fd >= 0) ::close(fd);
  return caps;
}

}  // namespace platform
