/*
 * Paints a fixed help page into a cell screen: it clears the screen, draws a bar, writes a table
 * of lines on consecutive rows and adds an underline. The row constants and the order of the table
 * together decide the layout.
 */
#include "tagsheet/usage_screen.h"

#include <string>

namespace tagsheet {
namespace {

constexpr int kBarRow = 2;
constexpr int kFirstTextRow = 4;
// Two rows below the first text row, so it falls on the third entry of the text, which holds a
// single blank.
constexpr int kUnderlineRow = 6;
constexpr std::uint8_t kBarCharacter = 222;

// One entry per screen row. The 21 entries fill rows 4 to 24, so adding or removing one moves the
// lines after it, while the underline stays on row 6.
constexpr const char* kUsageText[] = {
    "    ",
    "     TAGsheet  --   For Diskette Labels and Directory Printouts. ",
    " ",
    "     Usage: tagsheet [-h -spf -j -# -i -k -e -t -q]  C:\\DBF\\*.DOC ",
    "                   [   -foutput_file   optional parameters]",
    "",
    "       -s   screen    To direct to the screen instead of a printer.",
    "       -p   printer   To direct to an Epson compatible printer (default).",
    "       -f   file      To direct to a filename.  Use \"PRN\" for other printers.",
    "       -j   eJect     To ask for a formfeed after the run.",
    "       -#3  columns   The number of columns wide.  High numbers are messy",
    "                      on the screen and printers.",
    "       -i   noindex   No index, to allow default file order. ",
    "       -e   noepson   To turn off the default Epson printer codes.  Allows",
    "                      you to substitute others at your printer.",
    "       -q   quit      To turn off quitting after one run, and enter ",
    "                      the interactive menu mode. ",
    "       -t   testing   For a peek at how it works.",
    "       -h   help      For this stuff.",
    "",
    "     The default is tiny Epson 3 columns wide, without keep or eject.",
};

}  // namespace

void show_usage_screen(CellScreen& screen) {
  screen.clear();
  screen.say(kBarRow, 1, std::string(77, static_cast<char>(kBarCharacter)));
  int row = kFirstTextRow;
  for (const char* line : kUsageText) screen.say(row++, 0, line);
  screen.say(kUnderlineRow, 1, std::string(70, '_'));
}

}  // namespace tagsheet
