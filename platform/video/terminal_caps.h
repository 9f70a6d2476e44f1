// What a terminal can do, read once from its terminfo entry (through
// ncurses) into plain strings, so that the writer above it is pure code and
// tests can run it for any installed terminal type without a terminal. The
// strings are ready to send: terminfo padding ("$<2>") is already turned
// into the pad bytes the terminal needs, mostly none.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/video/video.h"

namespace platform {

struct TerminalCaps {
  std::string name;

  // Flags and numbers.
  bool auto_margins = false;       // am: printing past the last column wraps
  bool eat_newline_glitch = false; // xenl: ...after waiting at the last column
  bool back_colour_erase = false;  // bce: erases fill with the current background
  int colours = 0;                 // colors: 0 when it has no setaf/setab
  int tab_width = 0;               // it: tab stops every so many columns, 0 none
  // setaf, setab and the flag strings are the plain ECMA-48 SGR codes
  // (ESC [ 3n m, ESC [ 1 m ...), so one sequence may carry several of them.
  bool ansi_sgr = false;

  // Strings; empty when the terminal lacks them.
  std::string carriage_return, cursor_down, cursor_up, cursor_right, cursor_left,
      tab, reverse_index, cursor_home, clear_screen, clear_to_line_end,
      clear_to_screen_end, bell, cursor_invisible, cursor_normal, cursor_visible,
      keypad_transmit, keypad_local, reset_rendition, bold, underline, blink,
      reverse, enter_line_drawing, exit_line_drawing, line_drawing_map,
      enable_line_drawing;  // enacs: sent once before line drawing is first used

  // Parameterised strings, formatted for every value the screen can need
  // (index = the parameter); empty when absent.
  std::vector<std::string> cursor_address;   // cup: [row * kColumns + column], rows 0-25
  std::array<std::string, kVideoColumns + 1> column_address{};  // hpa
  std::array<std::string, kVideoRows + 1> row_address{};        // vpa
  std::array<std::string, kVideoColumns + 1> cursor_right_n{};  // cuf
  std::array<std::string, kVideoColumns + 1> cursor_left_n{};   // cub
  std::array<std::string, kVideoRows + 1> cursor_down_n{};      // cud
  std::array<std::string, kVideoRows + 1> cursor_up_n{};        // cuu
  std::array<std::string, kVideoColumns + 1> erase_chars{};     // ech
  std::array<std::string, 16> foreground{};                     // setaf 0-15
  std::array<std::string, 16> background{};                     // setab 0-7

  static constexpr int kAddressRows = kVideoRows + 1;  // row 25 parks the cursor below
  const std::string& cup(int row, int column) const {
    return cursor_address[static_cast<std::size_t>(row * kVideoColumns + column)];
  }
};

// The capabilities of the terminal ncurses has set up (cur_term).
TerminalCaps caps_of_current_terminal();

// The capabilities of a terminal type from the terminfo database, without a
// terminal (tests, the benchmark); nothing when the type is unknown.
// ncurses' current terminal is left as it was.
std::optional<TerminalCaps> caps_of_terminal_type(const std::string& type);

}  // namespace platform
