/*
 * Edits strings in place: no step makes the text longer, so the caller's buffer is always large
 * enough, and each public function returns the pointer it was given.
 */
#include "runtime/core/string_convert.h"

#include <cstring>

namespace {

bool is_blank(char c) { return c == ' '; }

void strip_leading_blanks(char* text) {
  const char* first = text;
  while (is_blank(*first)) ++first;
  // The two ranges overlap, which memcpy does not allow; the + 1 moves the terminator along.
  if (first != text) std::memmove(text, first, std::strlen(first) + 1);
}

void strip_trailing_blanks(char* text) {
  std::size_t length = std::strlen(text);
  while (length > 0 && is_blank(text[length - 1])) --length;
  // A text of nothing but blanks ends with length 0 and becomes empty.
  text[length] = '\0';
}

}  // namespace

char* CVT_STR(char* text, std::int16_t flags) {
  if (text == nullptr) return text;
  if (flags & CVT_LEADING) strip_leading_blanks(text);
  if (flags & CVT_TRAILING) strip_trailing_blanks(text);
  if (flags & CVT_UPCASE) CVT_UPPER(text);
  return text;
}

char* CVT_UPPER(char* text) {
  if (text == nullptr) return text;
  for (char* c = text; *c != '\0'; ++c) {
    if (*c >= 'a' && *c <= 'z') *c = static_cast<char>(*c - 'a' + 'A');
  }
  return text;
}

char* CVT_LOWER(char* text) {
  if (text == nullptr) return text;
  for (char* c = text; *c != '\0'; ++c) {
    if (*c >= 'A' && *c <= 'Z') *c = static_cast<char>(*c - 'A' + 'a');
  }
  return text;
}
