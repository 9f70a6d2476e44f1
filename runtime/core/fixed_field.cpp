/*
 * Moves text between NUL-terminated strings and fixed-width fields; both copy functions take their
 * length from FSTRLEN, so neither reads past the width or the first NUL.
 */
#include "runtime/core/fixed_field.h"

#include <cstring>

std::int16_t FSTRLEN(const char* field, std::int16_t width) {
  if (field == nullptr || width <= 0) return 0;
  const void* nul = std::memchr(field, '\0', static_cast<std::size_t>(width));
  return nul == nullptr ? width : static_cast<std::int16_t>(static_cast<const char*>(nul) - field);
}

char* FCOPY(char* field, const char* text, std::int16_t width) {
  if (width <= 0) return field;
  const std::int16_t copied = FSTRLEN(text, width);
  if (copied > 0) std::memcpy(field, text, static_cast<std::size_t>(copied));
  std::memset(field + copied, 0, static_cast<std::size_t>(width - copied));
  return field + width;
}

char* FSTRCPY(char* destination, const char* field, std::int16_t width) {
  const std::int16_t length = FSTRLEN(field, width);
  if (length > 0) std::memcpy(destination, field, static_cast<std::size_t>(length));
  // A full field of 8 characters puts the terminator at index 8, hence the extra byte.
  destination[length] = '\0';
  return destination;
}
