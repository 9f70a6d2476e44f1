// The bottom of the screen library: the global screen state found at start
// (video segment, retrace wait, palettes, box-character sets, cursor shapes),
// the store of one cell into video memory, the hardware cursor, and putting
// the screen back in the DOS state. Coordinates here are 0-based screen rows
// (0-24) and columns (0-79).
//
// A cell as the library draws it is two bytes: the character, then an
// attribute index byte whose bits 0-3 select an entry of COLOUR and whose bit
// 4 (kBoxFlag) makes the character a 1-based index into BOXES.
#pragma once

#include <array>
#include <cstdint>

inline constexpr std::int16_t kBoxFlag = 16;

// The roles of the attribute indexes (bits 0-3 of an attribute index byte)
// in every program of the suite; the palettes give each role its colour.
namespace screen::attribute {
inline constexpr std::int16_t kNormal = 1;     // plain text and blank cells
inline constexpr std::int16_t kHighlight = 2;  // the highlighted prompt or choice, the keys of a key legend, title bars
inline constexpr std::int16_t kMoving = 3;     // the moving highlight of option lists, a yes/no answer while asked
inline constexpr std::int16_t kBright = 5;     // frames, trigger characters, the rest of a key legend
inline constexpr std::int16_t kMessage = 6;    // the message line
}  // namespace screen::attribute

extern std::uint8_t SCRN;       // high byte of the video segment: 0xB8 colour, 0xB0 monochrome
extern std::uint8_t SNOWWAIT;   // 1 when every video write waits for a retrace (a CGA)
extern std::uint8_t MONITOR;    // 1 when the video mode at start is 3 (80x25 colour)
extern std::uint8_t _PAGE;      // active display page, for the cursor calls
extern std::array<std::uint8_t, 16> COLOUR;  // active palette: attribute index to attribute byte
extern std::array<std::uint8_t, 16> MONO;    // the other palette (SWAP_ATTR exchanges them)
extern std::uint16_t _CURSORG;  // cursor shape found at start; cursor state -1 restores it
extern std::int16_t RESETCURS;  // cursor state current when RESETSCR last ran; REDRAWS restores it
extern std::array<std::uint8_t, 160> BLKBUF;  // one screen line of blank cells (0x20, attribute index 1)
extern std::array<std::uint8_t, 77> BOXES;    // seven box-character sets of eleven characters
extern std::int16_t BOXMAX;     // number of box-character sets
extern std::int16_t BOXSET;     // current box-character set (0-6) of the drawing primitives

// Finds out the display and sets the state above; returns 1. Called by
// CREATE_W when a program's first window is created.
std::int16_t GET_TERM();

// Writes one cell at screen (row, col): attr is an attribute index byte, ch a
// character or, with kBoxFlag in attr, a box index (1-77; others show a blank).
void SUBPOKE(std::int16_t row, std::int16_t col, std::int16_t attr, std::int16_t ch);

// Sets the cursor state and returns the previous one: -1 the shape found at
// start, 1 the edit cursor, anything else hides it. Setting the current state
// again costs no BIOS call.
std::int16_t CURSOR(std::int16_t state);

// Finishes pending line output (FLUSHLN) and places the hardware cursor.
void MOVETO(std::int16_t row, std::int16_t col);

// Brings the screen back to the DOS state: window output finished, the whole
// screen blank in attribute 07, the start cursor shape at row 1, column 1;
// the next flush recomposes the screen from the windows.
void RESETSCR();

// Exchanges the sixteen entries of COLOUR and MONO.
void SWAP_ATTR();

namespace screen {

// The built-in palettes GET_TERM loads (attribute bytes for indexes 0-15).
inline constexpr std::array<std::uint8_t, 16> kColourPalette = {
    0x00, 0x03, 0x6F, 0x2F, 0x13, 0x0F, 0x6E, 0x0C, 0x1F, 0x0E, 0x1F, 0x2F, 0x3F, 0x4F, 0x5F, 0x6F};
inline constexpr std::array<std::uint8_t, 16> kMonochromePalette = {
    0x00, 0x07, 0x70, 0x01, 0x87, 0x0F, 0xF0, 0x09, 0x8F, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07, 0x07};

// The box-character sets, code page 437. Box index k (1-77) is byte k; set s,
// position p is 11 * s + p. Positions: 1 top-right, 2 top-left, 3 bottom-left,
// 4 bottom-right, 5 left tee, 6 right tee, 7 horizontal, 8 vertical, 9 cross,
// 10 bottom tee, 11 top tee.
inline constexpr std::array<std::uint8_t, 77> kBoxSets = {
    0xBF, 0xDA, 0xC0, 0xD9, 0xC3, 0xB4, 0xC4, 0xB3, 0xC5, 0xC1, 0xC2,  // 0 single lines
    0xB8, 0xD5, 0xD4, 0xBE, 0xC6, 0xB5, 0xCD, 0xB3, 0xD8, 0xCF, 0xD1,  // 1 double horizontal, single vertical
    0xB7, 0xD6, 0xD3, 0xBD, 0xC7, 0xB6, 0xC4, 0xBA, 0xD7, 0xD0, 0xD2,  // 2 single horizontal, double vertical
    0xBB, 0xC9, 0xC8, 0xBC, 0xCC, 0xB9, 0xCD, 0xBA, 0xCE, 0xCA, 0xCB,  // 3 double lines
    0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB, 0xDB,  // 4 solid block
    0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2B, 0x2D, 0x7C, 0x2B, 0x2B, 0x2B,  // 5 plain ASCII: + - |
    0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20, 0x20,  // 6 blanks (invisible frame)
};

// Puts the screen state back as it is at program start (for tests).
void reset_screen_state();

}  // namespace screen
