// Index key expressions: upper-case field names joined by "+", and the key
// bytes they give for a record. A key is either one N, D or L field, or one
// or more C fields whose bytes are joined.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "xbase/data_file/data_header.h"
#include "xbase/files/status.h"

namespace xbase {

enum class KeyKind { kCharacter, kNumeric, kDate, kLogical };

class KeyExpression {
 public:
  // Parses `text` against the data file's fields: names compared without
  // regard to case, an "alias->" prefix stripped. Fails with kUnknownField
  // or kBadExpression.
  static Status parse(std::string_view text, const std::vector<Field>& fields, KeyExpression* out);

  // The key bytes of a record in file layout (deletion flag first).
  void make_key(const uint8_t* record, uint8_t* key) const;

  const std::string& text() const { return text_; }   // upper case, as written to an index
  KeyKind kind() const { return kind_; }
  uint16_t size() const { return size_; }
  uint8_t decimals() const { return decimals_; }

 private:
  std::string text_;
  KeyKind kind_ = KeyKind::kCharacter;
  uint16_t size_ = 0;
  uint8_t decimals_ = 0;
  std::vector<Field> parts_;
};

// Numeric key text of exactly `width` bytes whose byte order is numeric
// order: the value formatted right-aligned with `decimals`, leading blanks
// made '0', and for a negative value the sign made '0' and every digit d
// replaced by 92 - d. Field text that is blank, all '*' or not a number is
// keyed as 0.
void numeric_key_from_field(const uint8_t* field, int width, int decimals, uint8_t* key);

// The key of a double; a value too large for the width gives a key above
// every real key (all 0xFF), one too small a key below them (all 0x00).
void numeric_key_from_value(double value, int width, int decimals, uint8_t* key);

// Formats `value` as right-aligned text of `width` with `decimals`, rounded
// half away from zero; false (and all '*') when it does not fit.
bool format_number(double value, int width, int decimals, char* out);

// Reads numeric field text; blank or '*' fields read as 0 (*starred tells).
double parse_number(const uint8_t* field, int width, bool* starred);

}  // namespace xbase
