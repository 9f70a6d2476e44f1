// The character set of a file being imported. The recipe table holds code
// page 437, as the files of a PC do; a file written in UTF-8 (as most are
// on Linux) or in Latin-1 (as Windows programs write, with the Windows
// punctuation in 80-9F) is converted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace recipes {

enum class TextEncoding { kCp437, kUtf8, kLatin1 };

// Tells a file's character set from its bytes, given piece by piece: UTF-8
// when all of it is valid UTF-8 and it holds a character beyond ASCII (or
// begins with the UTF-8 byte order mark); else Latin-1 when more of its
// bytes beyond ASCII read as letters inside words in Latin-1 than in code
// page 437 (é is 82 in code page 437 and E9 in Latin-1, and E9 is a Greek
// capital in code page 437); else code page 437.
class EncodingGuess {
 public:
  void add(std::string_view bytes);
  TextEncoding encoding() const;

 private:
  void weigh(unsigned char before, unsigned char byte, unsigned char after);

  bool valid_utf8_ = true;
  bool beyond_ascii_ = false;
  bool started_ = false;
  bool marked_ = false;        // began with the byte order mark
  std::string unfinished_;     // a UTF-8 character cut at the end of a piece
  unsigned char before_ = ' ';  // the two bytes last seen, for the letter count
  unsigned char last_ = ' ';
  std::int64_t cp437_letters_ = 0;
  std::int64_t latin1_letters_ = 0;
};

// Whether every byte of `text` is ASCII, which reads the same in each of
// these character sets: such a line needs no converting.
bool ascii_only(std::string_view text);

// One line in `encoding` as code page 437: characters the code page lacks
// become "?" and are counted in `*replaced`; the byte order mark goes.
std::string line_as_cp437(std::string_view line, TextEncoding encoding, int* replaced);

struct Cp437Text {
  std::string text;
  int replaced = 0;  // characters the code page lacks, each now "?"
};

// A whole text as code page 437, its encoding guessed as above.
Cp437Text as_cp437(std::string_view bytes);

// Code page 437 text as UTF-8, for the terminal of a command line.
std::string as_utf8(std::string_view cp437);

}  // namespace recipes
