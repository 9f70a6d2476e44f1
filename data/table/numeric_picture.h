#pragma once
// Numeric pictures: a whole number laid into a picture such as "Z,ZZ9" or
// "ZZ9.99", giving text exactly as wide as the picture so columns line up.
//
// Picture characters: '9' a digit ('0' once the digits run out), 'Z'/'z' a
// digit (blank once they run out), ',' a separator (blank once the digits run
// out and a 'Z' follows), '+'/'-' a floating sign when first or last in its
// section, '.' splits the integer and fraction sections; the digit positions
// right after '.' give the number of implied decimals. Anything else is kept.
// Too many digits, or a negative number with no room for its sign, puts '?' in
// the first character and keeps the low-order digits.

#include <cstdint>
#include <string>
#include <string_view>

namespace data {

// Longest picture the fixed result buffer holds.
inline constexpr std::size_t kMaxPicture = 40;

// The formatted text, as wide as the picture (pictures longer than
// kMaxPicture are cut to it).
std::string format_picture(std::int32_t value, std::string_view picture);

}  // namespace data

// Lays value into picture; returns a static buffer that the next call
// overwrites, so callers print or copy it first.
char* FMT_PIC(std::int16_t value, const char* picture);
