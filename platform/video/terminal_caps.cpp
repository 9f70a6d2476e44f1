/*
 * Copies the current terminfo entry into a TerminalCaps of finished strings, so that code using it
 * needs no further terminfo calls. CapReader resolves padding by one rule and formats the
 * parameterised strings ahead of time. Two passes then work on the filled table, the check for
 * plain SGR codes and the shortening of cursor addresses, so they have to come last.
 * caps_of_terminal_type wraps the same reading in a temporary switch of the current terminal.
 */
#include "platform/video/terminal_caps.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/video/terminfo_access.h"
#include "platform/video/terminfo_padding.h"

namespace platform {
namespace {

using terminfo::flag_cap;
using terminfo::number_cap;

// The padding of the current terminal, as tputs applies it.
PaddingRule padding_rule() {
  PaddingRule rule;
  rule.flow_control = flag_cap("xon");
  rule.padding_baud_rate = number_cap("pb");
  rule.line_speed = terminfo::line_speed();
  rule.no_pad_character = flag_cap("npc");
  const std::string pad = terminfo::string_cap("pad");
  rule.pad_character = pad.empty() ? '\0' : pad[0];
  return rule;
}

// Reads the strings of the current terminal with their padding applied.
class CapReader {
 public:
  // A string capability.
  std::string text(const char* name) const { return with_padding(terminfo::string_cap(name), rule_); }
  // A parameterised string formatted (tparm keeps the "$<..>" of the pattern).
  std::string formatted(const std::string& pattern, long p1, long p2 = 0) const {
    return with_padding(terminfo::format(pattern, p1, p2), rule_);
  }
  // Entries below `first` stay empty. Addresses start at 0, but counts start at 1: terminals
  // commonly take a count of 0 as 1, so a string formatted for 0 would still move the cursor.
  template <std::size_t N>
  void format_all(std::array<std::string, N>& table, const char* name, int first) const {
    const std::string pattern = terminfo::string_cap(name);
    for (std::size_t i = static_cast<std::size_t>(first); i < N; ++i) table[i] = formatted(pattern, static_cast<long>(i));
  }

 private:
  // Read when the reader is made, so a reader must be created after its terminal has been set up.
  PaddingRule rule_ = padding_rule();
};

// Whether the colour and flag strings are the plain SGR codes, so that the
// writer may put several into one sequence.
bool speaks_plain_sgr(const TerminalCaps& caps) {
  // A string the terminal lacks passes, since attribute_map_for masks that flag out of its
  // renditions.
  auto is = [](const std::string& cap, const std::string& expected) { return cap.empty() || cap == expected; };
  if (!is(caps.bold, "\x1b[1m") || !is(caps.underline, "\x1b[4m") || !is(caps.blink, "\x1b[5m") ||
      !is(caps.reverse, "\x1b[7m")) {
    return false;
  }
  // Searched for and not compared, because sgr0 often leaves line drawing as well, as in ESC ( B
  // ESC [ m.
  if (caps.reset_rendition.find("\x1b[m") == std::string::npos &&
      caps.reset_rendition.find("\x1b[0m") == std::string::npos) {
    return false;
  }
  const int count = caps.colours >= 16 ? 16 : caps.colours;
  for (int i = 0; i < count; ++i) {
    const std::string digit = std::to_string(i % 8);
    // Colour 12, for example, must be ESC [ 94 m, the code RenditionChange writes for it.
    // Backgrounds are compared for 0-7 only, as no others are read.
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
  // Every address is compared before any is changed, so a single one that differs leaves the whole
  // table as it was.
  for (int row = 0; row < TerminalCaps::kAddressRows; ++row) {
    for (int column = 0; column < kVideoColumns; ++column) {
      if (caps.cup(row, column) != plain_cup(row, column)) return;
    }
  }
  for (int row = 0; row < TerminalCaps::kAddressRows; ++row) {
    for (int column = 0; column < kVideoColumns; ++column) {
      std::string shortest = "\x1b[";
      // Row 0, column 5 becomes ESC [ ; 6 H, row 4, column 0 becomes ESC [ 5 H, and the top left
      // corner ESC [ H. The semicolon has to stay when only the row is dropped, or the 6 would be
      // read as the row.
      if (row > 0) shortest += std::to_string(row + 1);
      if (column > 0) shortest += ";" + std::to_string(column + 1);
      caps.cursor_address[static_cast<std::size_t>(row * kVideoColumns + column)] = shortest + "H";
    }
  }
  if (caps.column_address[0] == "\x1b[1G") caps.column_address[0] = "\x1b[G";
  if (caps.row_address[0] == "\x1b[1d") caps.row_address[0] = "\x1b[d";
}

}  // namespace

TerminalCaps caps_of_current_terminal() {
  const CapReader read;
  TerminalCaps caps;
  caps.name = terminfo::terminal_name();
  caps.auto_margins = flag_cap("am");
  caps.eat_newline_glitch = flag_cap("xenl");
  caps.back_colour_erase = flag_cap("bce");
  caps.tab_width = number_cap("it");

  caps.carriage_return = read.text("cr");
  caps.cursor_down = read.text("cud1");
  caps.cursor_up = read.text("cuu1");
  caps.cursor_right = read.text("cuf1");
  caps.cursor_left = read.text("cub1");
  caps.tab = read.text("ht");
  caps.reverse_index = read.text("ri");
  caps.cursor_home = read.text("home");
  caps.clear_screen = read.text("clear");
  caps.clear_to_line_end = read.text("el");
  caps.clear_to_screen_end = read.text("ed");
  caps.bell = read.text("bel");
  caps.cursor_invisible = read.text("civis");
  caps.cursor_normal = read.text("cnorm");
  caps.cursor_visible = read.text("cvvis");
  caps.keypad_transmit = read.text("smkx");
  caps.keypad_local = read.text("rmkx");
  caps.reset_rendition = read.text("sgr0");
  caps.bold = read.text("bold");
  caps.underline = read.text("smul");
  caps.blink = read.text("blink");
  caps.reverse = read.text("rev");
  caps.enter_line_drawing = read.text("smacs");
  caps.exit_line_drawing = read.text("rmacs");
  caps.line_drawing_map = read.text("acsc");
  caps.enable_line_drawing = read.text("enacs");
  // A width of 0 means no tab stops; stops are of no use without a string that reaches them.
  if (caps.tab.empty()) caps.tab_width = 0;

  const std::string cup = terminfo::string_cap("cup");
  // Sized first, because the loop below and cup() index the vector without a check.
  caps.cursor_address.resize(TerminalCaps::kAddressRows * kVideoColumns);
  for (int row = 0; row < TerminalCaps::kAddressRows; ++row) {
    for (int column = 0; column < kVideoColumns; ++column) {
      caps.cursor_address[static_cast<std::size_t>(row * kVideoColumns + column)] = read.formatted(cup, row, column);
    }
  }
  read.format_all(caps.column_address, "hpa", 0);
  read.format_all(caps.row_address, "vpa", 0);
  read.format_all(caps.cursor_right_n, "cuf", 1);
  read.format_all(caps.cursor_left_n, "cub", 1);
  read.format_all(caps.cursor_down_n, "cud", 1);
  read.format_all(caps.cursor_up_n, "cuu", 1);
  read.format_all(caps.erase_chars, "ech", 1);

  const std::string setaf = terminfo::string_cap("setaf");
  const std::string setab = terminfo::string_cap("setab");
  caps.colours = (setaf.empty() || setab.empty()) ? 0 : number_cap("colors");
  // Afterwards the count is either 0 or at least 8, also when the entry gives a negative number.
  // Code that finds colours can therefore rely on the first 8 entries of both tables.
  if (caps.colours < 8) caps.colours = 0;
  for (int i = 0; i < 16 && i < caps.colours; ++i) {
    caps.foreground[static_cast<std::size_t>(i)] = read.formatted(setaf, i);
    if (i < 8) caps.background[static_cast<std::size_t>(i)] = read.formatted(setab, i);
  }
  caps.ansi_sgr = speaks_plain_sgr(caps);
  leave_out_default_parameters(caps);
  return caps;
}

std::optional<TerminalCaps> caps_of_terminal_type(const std::string& type) {
  // Taken before set_up makes another terminal current, so that it can be put back. The caps own
  // their strings and stay valid after drop_current.
  void* previous = terminfo::current();
  const int fd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  std::optional<TerminalCaps> caps;
  if (terminfo::set_up(type.c_str(), fd)) {
    caps = caps_of_current_terminal();
    terminfo::drop_current(previous);
  }
  if (fd >= 0) ::close(fd);
  return caps;
}

}  // namespace platform
