// The character set of a file being imported. The recipe table holds code
// page 437, as the files of a PC do; a file written in UTF-8 (as most are
// on Linux) is converted.
#pragma once

#include <string>
#include <string_view>

namespace recipes {

struct Cp437Text {
  std::string text;
  int replaced = 0;  // characters the code page lacks, each now "?"
};

// `bytes` as code page 437: a text that is valid UTF-8 and holds a
// character beyond ASCII (or begins with the UTF-8 byte order mark) is
// converted; any other text is taken as code page 437 already.
Cp437Text as_cp437(std::string_view bytes);

// Code page 437 text as UTF-8, for the terminal of a command line.
std::string as_utf8(std::string_view cp437);

}  // namespace recipes
