// In-place blank stripping and case conversion of NUL-terminated strings.
// Only the blank 0x20 counts as blank and only the ASCII letters change case,
// as in the C library of the PC: code page 437 letters stay as they are.
#pragma once

#include <cstdint>

// Flags of CVT_STR, applied in this order.
inline constexpr std::int16_t CVT_LEADING = 1;   // remove leading blanks
inline constexpr std::int16_t CVT_TRAILING = 2;  // remove trailing blanks
inline constexpr std::int16_t CVT_UPCASE = 4;    // upper-case (CVT_UPPER)
// 8 is accepted and does nothing.

// Applies the flags to `text` in place and returns it; null stays null.
char* CVT_STR(char* text, std::int16_t flags);

// Upper-cases or lower-cases every ASCII letter of `text` in place; returns it.
char* CVT_UPPER(char* text);
char* CVT_LOWER(char* text);
