// The rules of UTF-8 that the suite reads by: typed keys (key_decoder.h)
// and imported text files go through this one decoder, so that both take
// and refuse the same bytes.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

struct Utf8Character {
  enum class Kind {
    kCharacter,   // `character`, `length` bytes
    kIncomplete,  // the bytes end inside a character that is right so far: wait for more
    kInvalid,     // no character: pass over `length` bytes (the bad lead, the bytes before a bad one, or the whole
                  // overlong or impossible sequence)
  };
  Kind kind = Kind::kInvalid;
  char32_t character = 0;
  std::size_t length = 0;
};

// The character that begins `bytes` (not empty). Leads C0, C1 and F5-FF,
// a continuation byte where none belongs, overlong forms, surrogates and
// values past 10FFFF are invalid.
Utf8Character decode_utf8_character(std::string_view bytes);

}  // namespace platform
