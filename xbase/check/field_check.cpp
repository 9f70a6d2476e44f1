/*
 * Decides whether the bytes of one field fit its type letter and words the fault if they do not.
 * field_content_fault lets character fields and blank fields through, then hands the bytes to the
 * test for their type; an empty string means no fault.
 */
#include "xbase/check/field_check.h"

#include <cstring>

namespace xbase {
namespace {

bool all_blank(const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (p[i] != ' ') return false;
  return true;
}

// True for no bytes at all, so callers must rule out an empty run themselves.
bool digits(const uint8_t* p, size_t n) {
  for (size_t i = 0; i < n; ++i)
    if (p[i] < '0' || p[i] > '9') return false;
  return true;
}

int number_of(const uint8_t* p, size_t n) {
  int v = 0;
  for (size_t i = 0; i < n; ++i) v = v * 10 + (p[i] - '0');
  return v;
}

// The digits are tested first because number_of does not check them. February is allowed 29 days
// by the table and then held to the leap year rule: 20000229 passes, 19000229 does not.
bool is_date(const uint8_t* p, size_t width) {
  if (width != 8 || !digits(p, 8)) return false;
  const int year = number_of(p, 4), month = number_of(p + 4, 2), day = number_of(p + 6, 2);
  static const int kDays[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return !(month == 2 && day == 29 && !leap);
}

// Blanks, an optional sign, digits with at most one point, blanks.
bool is_number(const uint8_t* p, size_t width) {
  size_t i = 0;
  while (i < width && p[i] == ' ') ++i;
  if (i < width && (p[i] == '-' || p[i] == '+')) ++i;
  int seen_digits = 0;
  bool point = false;
  for (; i < width && p[i] != ' '; ++i) {
    if (p[i] >= '0' && p[i] <= '9') ++seen_digits;
    else if (p[i] == '.' && !point) point = true;
    else return false;
  }
  while (i < width && p[i] == ' ') ++i;
  // Text after the closing blanks leaves `i` short of the width, so "12 3" fails, as does "-." for
  // want of a digit.
  return i == width && seen_digits > 0;
}

bool is_block_number(const uint8_t* p, size_t width) {
  size_t i = 0;
  while (i < width && p[i] == ' ') ++i;
  // Digits must run to the field's end: "  12" passes, "12  " does not.
  return i < width && digits(p + i, width - i);
}

std::string shown(const uint8_t* p, size_t width) {
  std::string s;
  // The length is tested before each byte, so a last escape of four characters can bring the text
  // to 27.
  for (size_t i = 0; i < width && s.size() < 24; ++i) {
    if (p[i] >= 0x20 && p[i] < 0x7f) s += char(p[i]);
    else s += "\\x" + std::string(1, "0123456789abcdef"[p[i] >> 4]) + "0123456789abcdef"[p[i] & 15];
  }
  return "\"" + s + "\"";
}

}  // namespace

// strchr also finds the terminating zero, so a zero letter has to be refused first.
bool known_field_type(char type) { return type != 0 && std::strchr("CNDLM", type) != nullptr; }

std::string field_content_fault(const Field& f, const uint8_t* p) {
  const size_t w = f.width;
  if (f.type == 'C' || all_blank(p, w)) return std::string();
  switch (f.type) {
    case 'D':
      if (!is_date(p, w)) return shown(p, w) + " is not a date (YYYYMMDD)";
      break;
    case 'N':
      if (!is_number(p, w)) return shown(p, w) + " is not a number";
      break;
    case 'L':
      if (w != 1 || std::strchr("TtFfYyNn?", p[0]) == nullptr) return shown(p, w) + " is not a logical value";
      break;
    case 'M':
      if (!is_block_number(p, w)) return shown(p, w) + " is not a memo block number";
      break;
    default:
      break;
  }
  return std::string();
}

}  // namespace xbase
