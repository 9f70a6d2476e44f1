// The drawing primitives: text, fills, frames and dividers written into the
// current window (WINPTR), and the cursor placed on one of its cells. Every
// cell goes through POKE_W, so the window stack decides when it reaches the
// screen. Coordinates are 1-based window rows and columns; row 0 is the
// window's status line. Nothing is clipped or wrapped here beyond what POKE_W
// leaves out (cells outside the window are not stored).
//
// The box and line primitives add kBoxFlag to attr themselves and draw with
// the box set BOXSET (BORDER_W: the set it is given); for set s, position p
// (the positions of screen_state.h) is box index 11 * s + p.
#pragma once

#include <cstdint>

// Receives the formatted text of DISP_W, BDISP_W, CENTER_W and the message
// line: at most 81 characters and a NUL (longer text is cut there).
extern char VDISPBUFF[82];

// Formats (printf rules) into VDISPBUFF and writes the text from (row, col)
// rightwards in attr. Returns the number of characters written.
[[gnu::format(printf, 4, 5)]] std::int16_t DISP_W(std::int16_t row, std::int16_t col, std::int16_t attr,
                                                    const char* format, ...);

// Writes `text` unformatted: at most `max` characters, stopping at its NUL.
// Returns the number written.
std::int16_t FDISP_W(std::int16_t row, std::int16_t col, std::int16_t attr, std::int16_t max, const char* text);

// FDISP_W with max = width, then blanks in attr up to the width. Returns width.
std::int16_t NDISP_W(std::int16_t row, std::int16_t col, std::int16_t attr, std::int16_t width, const char* text);

// Formats into VDISPBUFF, writes at most `width` characters in attr and pads
// the rest of the width with blanks in attribute index 1 (whatever attr is).
// Returns the number of characters written.
[[gnu::format(printf, 5, 6)]] std::int16_t BDISP_W(std::int16_t row, std::int16_t col, std::int16_t attr,
                                                     std::int16_t width, const char* format, ...);

// Formats into VDISPBUFF and writes the whole text of length n from column
// col + (width - n) / 2 (truncated toward zero, so a text longer than the
// width starts left of col). Returns width.
[[gnu::format(printf, 5, 6)]] std::int16_t CENTER_W(std::int16_t row, std::int16_t col, std::int16_t attr,
                                                      std::int16_t width, const char* format, ...);

// Writes ch `count` times from (row, col) rightwards, or downwards.
void REPHORIZ_W(std::int16_t row, std::int16_t col, std::int16_t attr, std::int16_t count, std::int16_t ch);
void REPVERT_W(std::int16_t row, std::int16_t col, std::int16_t attr, std::int16_t count, std::int16_t ch);

// Fills rows x cols cells from (row, col) with the fill character (a blank,
// unless SET_W is running) in attr, one row at a time from the top.
void CLRBOX_W(std::int16_t row, std::int16_t col, std::int16_t attr, std::int16_t rows, std::int16_t cols);

// Fills the whole current window with ch in attr.
void SET_W(std::int16_t attr, std::int16_t ch);

// Draws a frame in the box set BOXSET on the edge cells of the rectangle of
// rows x cols cells from (row, col). Draws nothing when the current window
// has fewer than 2 rows or 2 columns (the test is on the window).
void BOX_W(std::int16_t row, std::int16_t col, std::int16_t attr, std::int16_t rows, std::int16_t cols);

// Draws a frame in box set `set` on the edge of the whole current window;
// BOXSET is left as it was.
void BORDER_W(std::int16_t set, std::int16_t attr);

// A horizontal divider of cols cells (left tee, lines, right tee), and a
// vertical one of rows cells (top tee, lines, bottom tee). Drawn on a frame
// line of the same set, they join it.
void UNDERLN_W(std::int16_t row, std::int16_t col, std::int16_t attr, std::int16_t cols);
void UPPERLN_W(std::int16_t row, std::int16_t col, std::int16_t attr, std::int16_t rows);

// Places the hardware cursor on cell (row, col) of the current window. While
// a window creation is pending (ON_CREATE) the move waits in SYSATROW and
// SYSATCOL for the end of the next full flush, when the window is shown.
void MOVETO_W(std::int16_t row, std::int16_t col);
