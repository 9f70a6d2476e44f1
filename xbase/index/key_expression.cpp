/*
 * Resolves a key expression to fields once, then builds keys straight from record bytes. Character
 * and date bytes are copied as they stand, while numbers are rewritten so that comparing bytes
 * compares values. Field text and doubles both end in encode_canonical, so a number that fits
 * gives the same key either way.
 */
#include "xbase/index/key_expression.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace xbase {
namespace {

std::string trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
  while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
  return std::string(s.substr(b, e - b));
}

std::string upper(std::string s) {
  for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// True when `text` is canonical right-aligned number text with `decimals`.
bool canonical_number(const uint8_t* t, int width, int decimals) {
  int i = 0;
  while (i < width && t[i] == ' ') ++i;
  if (i < width && t[i] == '-') ++i;
  int int_digits = 0;
  while (i < width && std::isdigit(t[i])) ++i, ++int_digits;
  // A digit must stand before the point: " .50" is refused here and numeric_key_from_field formats
  // it anew as "0.50".
  if (int_digits == 0) return false;
  if (decimals > 0) {
    if (i >= width || t[i] != '.') return false;
    ++i;
    for (int k = 0; k < decimals; ++k, ++i)
      if (i >= width || !std::isdigit(t[i])) return false;
  }
  return i == width;
}

// The complement puts negative digits in '#'..',', all below '0', so negatives sort first and
// larger magnitudes lower. At width 4, " -12" becomes "0012" and then ",,+*", while " -13" gives
// the lower ",,+)".
void encode_canonical(const uint8_t* text, int width, uint8_t* key) {
  bool negative = false, nonzero = false;
  for (int i = 0; i < width; ++i) {
    uint8_t c = text[i];
    if (c == '-') negative = true;
    if (c >= '1' && c <= '9') nonzero = true;
    key[i] = (c == ' ' || c == '-') ? uint8_t('0') : c;
  }
  // Negative zero keeps its plain digits, so "-0.00" and " 0.00" share one key.
  if (negative && nonzero)
    for (int i = 0; i < width; ++i)
      if (std::isdigit(key[i])) key[i] = uint8_t(92 - key[i]);
}

}  // namespace

bool format_number(double value, int width, int decimals, char* out) {
  double scale = std::pow(10.0, decimals);
  // Rounded before printing because snprintf may take a tie to even: 0.125 with 2 decimals becomes
  // 13 / 100 and prints as 0.13.
  double rounded = std::round(value * scale) / scale;  // half away from zero
  if (rounded == 0) rounded = 0;                       // no "-0"
  char buf[64];
  int n = std::snprintf(buf, sizeof buf, "%*.*f", width, decimals, rounded);
  // Padding makes n at least width, so a larger n means the number does not fit. Infinity and NaN
  // print as short words that could fit, hence the separate test.
  if (n < 0 || n > width || !std::isfinite(value)) {
    std::memset(out, '*', size_t(width));
    return false;
  }
  std::memcpy(out, buf, size_t(width));
  return true;
}

double parse_number(const uint8_t* field, int width, bool* starred) {
  char buf[64];
  int n = 0;
  *starred = false;
  for (int i = 0; i < width && n < 63; ++i) {
    if (field[i] == '*') *starred = true;
    buf[n++] = char(field[i]);
  }
  buf[n] = 0;
  if (*starred) return 0;
  char* end = nullptr;
  double v = std::strtod(buf, &end);
  if (end == buf || !std::isfinite(v)) return 0;
  return v;
}

void numeric_key_from_field(const uint8_t* field, int width, int decimals, uint8_t* key) {
  if (canonical_number(field, width, decimals)) {
    encode_canonical(field, width, key);
    return;
  }
  bool starred;
  numeric_key_from_value(parse_number(field, width, &starred), width, decimals, key);
}

void numeric_key_from_value(double value, int width, int decimals, uint8_t* key) {
  char text[64];
  if (!format_number(value, width, decimals, text)) {
    // Encoded text uses only bytes from '#' to '9', so both fills lie outside it. NaN fails the
    // comparison and gets 0x00.
    std::memset(key, value > 0 ? 0xFF : 0x00, size_t(width));
    return;
  }
  encode_canonical(reinterpret_cast<const uint8_t*>(text), width, key);
}

Status KeyExpression::parse(std::string_view text, const std::vector<Field>& fields, KeyExpression* out) {
  // Built aside and moved to *out at the end, so a failed parse leaves *out untouched.
  KeyExpression e;
  std::string rest(text);
  if (trim(rest).empty()) return Status(kBadExpression, "empty key expression");
  size_t start = 0;
  for (;;) {
    size_t plus = rest.find('+', start);
    std::string name = trim(rest.substr(start, plus == std::string::npos ? std::string::npos : plus - start));
    size_t arrow = name.find("->");
    if (arrow != std::string::npos) name = trim(name.substr(arrow + 2));
    int at = find_field(fields, name);
    if (at < 0) {
      // An unmatched name of letters, digits and '_' counts as a missing field; any other
      // character means the text is no list of names.
      for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_'))
          return Status(kBadExpression, "key expression '" + std::string(text) + "' is not field names joined by +");
      return Status(kUnknownField, "key expression names field " + upper(name) + ", which the data file lacks");
    }
    e.parts_.push_back(fields[size_t(at)]);
    if (!e.text_.empty()) e.text_ += '+';
    // The text is rebuilt from the matched fields, so "cust->name + city" becomes "NAME+CITY".
    e.text_ += upper(fields[size_t(at)].name);
    if (plus == std::string::npos) break;
    start = plus + 1;
  }
  const Field& first = e.parts_.front();
  // Only a field standing alone may be N, D or L; a single C field takes the last branch and keeps
  // kCharacter.
  if (e.parts_.size() == 1 && first.type == 'N') e.kind_ = KeyKind::kNumeric;
  else if (e.parts_.size() == 1 && first.type == 'D') e.kind_ = KeyKind::kDate;
  else if (e.parts_.size() == 1 && first.type == 'L') e.kind_ = KeyKind::kLogical;
  else {
    for (const Field& f : e.parts_)
      if (f.type != 'C')
        return Status(kBadExpression, "key expression '" + e.text_ + "' joins a field that is not character");
  }
  unsigned size = 0;
  for (const Field& f : e.parts_) size += f.width;
  if (size > 256) return Status(kBadExpression, "key of " + std::to_string(size) + " bytes is longer than 256");
  e.size_ = uint16_t(size);
  e.decimals_ = e.kind_ == KeyKind::kNumeric ? first.decimals : 0;
  *out = std::move(e);
  return Status();
}

void KeyExpression::make_key(const uint8_t* record, uint8_t* key) const {
  switch (kind_) {
    case KeyKind::kNumeric:
      numeric_key_from_field(record + parts_[0].offset, parts_[0].width, parts_[0].decimals, key);
      return;
    case KeyKind::kLogical: {
      // One byte, T or F; unknown (blank, '?') keys as F, as other readers key it.
      const uint8_t c = record[parts_[0].offset];
      key[0] = (c == 'T' || c == 't' || c == 'Y' || c == 'y') ? uint8_t('T') : uint8_t('F');
      return;
    }
    // Dates and character fields keep their full width, blanks included, so after a part of width
    // 10 the next starts at byte 10.
    default: {
      uint8_t* out = key;
      for (const Field& f : parts_) {
        std::memcpy(out, record + f.offset, f.width);
        out += f.width;
      }
    }
  }
}

}  // namespace xbase
