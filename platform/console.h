// The console device CON: text written the way DOS writes it to the screen,
// at the hardware cursor straight into video memory, beside any window. The
// windows of the screen library do not know of these cells, so what is
// written stays on the screen until a window repaints a cell under it.
#pragma once

#include <string_view>

namespace platform {

// Writes `text` at the cursor of the active page as the console does: BEL
// (7) sounds the bell, CR goes to column 0, LF to the next row, any other
// byte is stored as a code page 437 character that keeps the attribute of
// its cell, the cursor moving right and on to the next row after column 79.
// Below the last row the screen scrolls up by one row (the new row blank in
// attribute 07). The terminal is brought up to date afterwards.
void console_write(std::string_view text);

}  // namespace platform
