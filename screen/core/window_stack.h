// The stack of overlapping windows. Every window keeps its contents in a
// buffer of its own; the screen is brought up to date by writing only the
// cells that differ, recomposing the picture before and after a change from
// the buffers (there is no copy of the screen). Output into the current window
// reaches the screen line by line; after a window was created the output is
// held back and shown in one composed update by the next full flush. The
// screen is the video memory: the terminal is sent what changed in it when
// the program reads the keyboard or shows a notice while it works
// (bring_screen_up_to_date, keyboard.h), so that all the drawing of one step
// goes out as one update.
//
// Window coordinates are 1-based; window row 0 is the window's status line
// (key legend), shown on screen row 23. Windows are owned by the stack and
// freed by DELETE_W (through the next full flush).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A caller's record of where a window was last shown; all zero means none.
struct WINPOS {
  std::int8_t left_plus_one = 0;  // 0-based screen column of the left edge, plus 1
  std::int8_t top = 0;            // 0-based screen row of the top edge
};

struct WINREC {
  WINREC* next;                   // the window directly above; null for the top one
  std::int16_t creation_top;      // 0-based screen row of the first row when created
  std::int16_t creation_left;     // 0-based screen column of the first column when created
  std::int16_t rows;              // rows of the cell buffer
  std::int16_t row_bytes;         // bytes per buffer row: 2 x columns
  std::int16_t top;               // 0-based screen row where the window is shown now
  std::int16_t left;              // 0-based screen column where it is shown now
  std::int16_t display_rows;      // rows shown (equal to rows)
  std::int16_t display_row_bytes; // bytes per shown row (equal to row_bytes)
  std::uint8_t* cells;            // rows x row_bytes: (character, attribute index) pairs
  std::uint8_t* status_line;      // 80 cells shown on screen row 23, or null
  WINPOS* name;                   // the caller's position record, or null
  std::uint16_t flags;            // WIN_* below
};

// Window flags.
inline constexpr std::uint16_t WIN_NEW = 1;          // not on the screen yet: left out of the picture before
inline constexpr std::uint16_t WIN_GOING = 2;        // deleted or replaced: left out of the picture after, freed by the next full flush
inline constexpr std::uint16_t WIN_BORROWED = 4;     // its cell buffer belongs to another record (status lines are never shared)
inline constexpr std::uint16_t WIN_ON_ROW = 8;       // scratch of the full flush
inline constexpr std::uint16_t WIN_STATUS_NEW = 16;  // its status line is not on the screen yet

extern WINREC* WINBASE;  // bottom window of the stack
extern WINREC* WINPTR;   // current window: all drawing goes to it
// Row table of the current window: entry 0 the status line (null if none),
// entry r (1-25) buffer row r. Cell (r, k) is at DVECT[r] + 2 * (k - 1).
extern std::array<std::uint8_t*, 26> DVECT;
extern std::int16_t ON_CREATE;  // a window record was created, or the screen reset, since the last full flush
extern std::int16_t ON_DELETE;  // a window was deleted since the last full flush
extern std::int16_t ON_STATUS;  // a status line was added since the last full flush
extern std::int16_t SYSATROW;   // cursor position to set at the end of the next full flush; -1 none
extern std::int16_t SYSATCOL;

// Creates a window of rows x cols blank cells (0x20, attribute index 1) with
// its top-left cell at 1-based screen (row, col), on top of the stack, and
// makes it current. The first window of a program sets the screen up. A size
// beyond the 25 x 80 screen (or negative) ends the program with "Out of memory".
void CREATE_W(std::int16_t row, std::int16_t col, std::int16_t rows, std::int16_t cols);

// CREATE_W, then names the window `name`; a non-zero record places it where
// the record says instead.
void NCREATE_W(std::int16_t row, std::int16_t col, std::int16_t rows, std::int16_t cols, WINPOS* name);

// Deletes the current window; the one below becomes current. Deleting the
// last window puts the screen back in the DOS state. An empty stack ends the
// program with "Window Stack Underflow".
void DELETE_W();

// Stores one cell of the current window: row 0 (the status line, columns
// 1-80) or 1..rows, column 1..cols; with kBoxFlag in attr, ch is a box index.
// Cells outside the window are not stored.
void POKE_W(std::int16_t row, std::int16_t col, std::int16_t attr, std::int16_t ch);

void FLUSHLN();   // puts the open line on the screen now
void FLUSHSCR();  // full flush, when a window was created or deleted or a status line added
void REDRAWS();   // repaints every window, whatever the screen shows, and restores RESETCURS

void MV_W(std::int16_t rows, std::int16_t cols);  // moves the current window
std::int16_t TOP_W(WINPOS* name);  // raises the named window and makes it current; 1 found, 0 none
std::int16_t SEL_W(WINPOS* name);  // makes the lowest named window current; 1 found, 0 none
void DUP_W();      // replaces the current window by a private copy, to show the next page at once

WINREC* LN_W();          // inserts a copy of the current record above it (sharing its cells); returns the former
void NEW_W();            // links a zeroed record above the current window and makes it current
void FREE_W(WINREC* w);  // unlinks and frees a record, storing its position in its name
void LOADVECT(WINREC* w);

namespace screen {

// The first half of showing a key legend: gives the current window its
// status line (80 blank cells) when it has none. True when the window is on
// the screen already, so that the caller must FLUSHSCR after drawing it.
bool give_status_line();

// What is wrong with the stack and its globals (empty when nothing is).
std::vector<std::string> check_window_stack();

// Frees every window without touching the screen and puts the stack's state
// back as at program start (for tests).
void discard_window_stack();

}  // namespace screen
