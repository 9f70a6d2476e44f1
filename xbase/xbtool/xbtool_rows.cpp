/*
 * Turns one tab-separated line into a fixed-length, blank-padded record, or into a reason why it
 * can't be. encode_row blanks the record, cuts the line at its tabs and passes each piece to
 * encode_value with the address of the field's bytes. encode_value chooses the check by field type
 * and answers with a string, empty when the value was accepted; encode_row puts the row number and
 * field name in front of a refusal and stops there. Fields before the refused one are already laid
 * in, so a record is complete only when the Status is ok. Nothing is kept between calls.
 */
#include "xbase/xbtool/xbtool_rows.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "xbase/index/key_expression.h"

namespace xbase::xbtool {

namespace {

std::string trimmed(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A sign, digits and at most one decimal point, with a digit somewhere:
// "12", "-0.5", "+.25", "3." (no exponents, no "inf" or "nan").
bool is_decimal_number(const std::string& text) {
  size_t at = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
  bool digit = false, point = false;
  for (; at < text.size(); ++at) {
    if (std::isdigit(static_cast<unsigned char>(text[at]))) digit = true;
    else if (text[at] == '.' && !point) point = true;
    else return false;
  }
  return digit;
}

// Whether the number has a digit other than 0 after its first `decimals`
// decimals: it would be rounded to fit the field ("1.25" in one decimal;
// "1.50" fits).
bool has_more_decimals(const std::string& number, int decimals) {
  const size_t point = number.find('.');
  if (point == std::string::npos) return false;
  // substr throws when it starts past the end, hence the min: "3." with two decimals would start
  // at 4, is held to 2 and gives an empty rest.
  const std::string extra = number.substr(std::min(number.size(), point + 1 + size_t(decimals)));
  return extra.find_first_not_of('0') != std::string::npos;
}

bool is_calendar_date(const std::string& text) {
  if (text.size() != 8) return false;
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  const int year = std::atoi(text.substr(0, 4).c_str()), month = std::atoi(text.substr(4, 2).c_str()),
            day = std::atoi(text.substr(6, 2).c_str());
  // February has 29 days here; the leap test below then refuses 19000229 (1900 divides by 100 but
  // not by 400) and lets 20000229 pass.
  static const int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > kDays[month - 1]) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return !(month == 2 && day == 29 && !leap);
}

// The value of one field laid into the record at `out`; "" or the reason
// it is refused.
std::string encode_value(const Field& f, const std::string& value, uint8_t* out) {
  // The field keeps the blanks laid down by encode_row. Returning here also means value[0] exists
  // in the logical case.
  if (value.empty()) return std::string();
  switch (f.type) {
    case 'N':
    case 'F': {
      const std::string number = trimmed(value);
      if (number.empty()) return std::string();
      if (!is_decimal_number(number)) return "not a number";
      if (has_more_decimals(number, f.decimals))
        return "more decimals than the field's " + std::to_string(f.decimals);
      if (!format_number(std::strtod(number.c_str(), nullptr), f.width, f.decimals, reinterpret_cast<char*>(out)))
        return "does not fit its width";
      return std::string();
    }
    case 'D':
      if (!is_calendar_date(value)) return "not a date as YYYYMMDD";
      break;
    case 'L': {
      const char c = char(std::toupper(static_cast<unsigned char>(value[0])));
      if (value.size() != 1 || std::strchr("TFYN?", c) == nullptr) return "not a logical value (T, F, Y, N or ?)";
      *out = uint8_t(c);
      return std::string();
    }
    default:
      if (value.size() > f.width) return "longer than " + std::to_string(f.width);
  }
  // Copies just the value's own bytes, without a terminator, so a short text keeps the blanks
  // behind it.
  std::memcpy(out, value.data(), value.size());
  return std::string();
}

}  // namespace

bool is_blank_row(const std::string& row) { return row.find_first_not_of(' ') == std::string::npos; }

Status encode_row(const std::vector<Field>& fields, const std::string& row, int no, uint8_t* record, size_t length) {
  std::memset(record, ' ', length);
  size_t at = 0;
  for (const Field& f : fields) {
    // After the last piece `at` is row.size() + 1; `at` equal to row.size() still stands for an
    // empty last field, as after the tab that ends a row.
    if (at > row.size()) break;   // the rest is blank
    const size_t tab = row.find('\t', at);
    const std::string value = row.substr(at, tab == std::string::npos ? std::string::npos : tab - at);
    at = tab == std::string::npos ? row.size() + 1 : tab + 1;
    const std::string refused = encode_value(f, value, record + f.offset);
    if (!refused.empty()) return Status(kBadArgument, "row " + std::to_string(no) + ", field " + f.name + ": " + refused);
  }
  if (at <= row.size()) {
    size_t given = fields.size() + 1;
    // Counts the remaining tabs for the message: with two fields in the schema and a, b, c, d in
    // the row, `at` is 4, one tab follows, and given goes from 3 to 4.
    for (size_t k = at; (k = row.find('\t', k)) != std::string::npos; ++k) ++given;
    return Status(kBadArgument, "row " + std::to_string(no) + ": " + std::to_string(given) + " fields, the schema has " +
                                    std::to_string(fields.size()));
  }
  return Status();
}

}  // namespace xbase::xbtool
