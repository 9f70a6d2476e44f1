// The settings of one run of tagsheet, with their defaults, and the values
// the directory listing's header gives.
#pragma once

#include <string>

namespace tagsheet {

struct RunSettings {
  // Directory and file pattern for DIR; then the directory DIR named. Text
  // of the Linux world (UTF-8), made code page 437 where it is shown.
  std::string target;
  char dest = 'P';         // 'P' printer, 'S' screen, 'F' file
  std::string out_file;    // the file of destination 'F'
  int columns = 3;         // file names per printed row
  int margin = 0;          // blanks before every line sent to the printer
  char eject = 'N';        // 'Y': a form feed after the listing
  char relabel = 'N';      // 'Y': offer to change the volume label first
  char epson = 'Y';        // 'Y': send the Epson printer codes
  char use_index = 'Y';    // 'Y' name order, 'N' the order of the DIR output
  char keep_files = 'N';   // 'Y': keep the temporary files at the end
  char run_once = 'N';     // 'Y': end after one printout
  int testing = 0;         // 1: show each step's values and wait for a key
  char preview = 'N';      // menu only, 'Y': a wide DIR of the target first

  std::string volume;      // the volume label from the DIR header (up to 15 characters, code page 437)
  std::string drive;       // the drive from the DIR header, such as "A:"
};

}  // namespace tagsheet
