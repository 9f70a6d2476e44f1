// The console device CON: text written the way DOS writes it to the screen,
// at the hardware cursor straight into video memory, beside any window. The
// windows of the screen library do not know of these cells, so what is
// written stays on the screen until a window repaints a cell under it.
// Reading the console is line input from the keyboard (console_input.h).
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

// The console's two inks: what DOS leaves on a cleared screen, and the high
// intensity the programs use for headings and prompts.
inline constexpr std::uint8_t kConsoleNormal = 0x07;
inline constexpr std::uint8_t kConsoleBright = 0x0F;

// Writes `text` at the cursor of the active page as the console does: BEL
// (7) sounds the bell, CR goes to column 0, LF to the next row, BS one cell
// back (not past column 0), TAB blanks up to the next column that is a
// multiple of 8; any other byte is stored as a code page 437 character, the
// cursor moving right and on to the next row after column 79. Characters
// get `attribute`, or without one keep the attribute of their cell. Below
// the last row the screen scrolls up by one row (the new row blank in
// attribute 07). Like any change of the cells, the text reaches the terminal
// with the next present() (display.h): a wait for a key, a bell.
void console_write(std::string_view text, std::optional<std::uint8_t> attribute = std::nullopt);

// console_write as a C program's text stream writes to the screen: every
// "\n" goes out as CR LF.
void console_print(std::string_view text, std::optional<std::uint8_t> attribute = std::nullopt);

// Blanks the whole screen in attribute 07 and puts the cursor at the top
// left, as the console's clear-screen does.
void console_clear();

// Puts the console's cursor at 0-based screen (row, column).
void console_move_to(int row, int column);

// Where the console's cursor stands, 0-based.
struct ConsolePosition {
  int row = 0;
  int column = 0;
};
ConsolePosition console_cursor();

}  // namespace platform
