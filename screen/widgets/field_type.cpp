/*
 * Turns a type string into a FieldType and checks a field's text against it. edit_field parses
 * once, then calls check_field_text for each Enter it doesn't treat as an exit key; the type
 * letter picks one checker, which may rewrite the text in place and returns null or a message.
 * After a refusal the same, possibly rewritten, text goes back to editing. The messages are string
 * literals, so the returned pointers stay valid.
 */
#include "screen/widgets/field_type.h"

#include <cstdint>

namespace screen {
namespace {

// Case folding and classes of plain ASCII only: characters 128-255 are code
// page 437 and never letters or digits here.
char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
bool is_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

constexpr const char* kLettersOnly = "The only characters accepted are A - Z, a - z";
constexpr const char* kLettersDigitsPoint = "The only characters accepted are A - Z, a - z, 0 - 9, . ";
constexpr const char* kYesNoOnly = "The only characters accepted are Y, y, N, n";
constexpr const char* kDigitsOnly = "Valid Characters are 0 thru 9";
constexpr const char* kSignAndDigits = "Valid Characters are -, 0 thru 9";
constexpr const char* kOverflow = "Overflow ... Number Too Large";
constexpr const char* kBadRealCharacter = "Unacceptable character in Real Number";
constexpr const char* kRealWithoutDigits = "Unacceptable Real Number";
constexpr const char* kTwoMinusSigns = "Invalid Real Number ... 2 minus signs";
constexpr const char* kPositiveOnly = "Only a positive number accepted";
constexpr const char* kNegativeOnly = "Only a negative number accepted";

// The limit is on the magnitude, so -32767 passes and -32768 is refused.
constexpr std::int32_t kLargestInteger = 32767;        // type I, whatever the sign
constexpr std::int32_t kLargestLong = 2147483647;      // type L, whatever the sign

void strip_blanks(std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) {
    text.clear();
    return;
  }
  text.erase(text.find_last_not_of(' ') + 1);
  text.erase(0, first);
}

// The sign rule of the qualifiers "+" and "-".
const char* check_sign(char qualifier, bool negative) {
  // The sign goes by the minus character, not the value: "-0" counts as negative and "0" does not.
  if (qualifier == '+' && negative) return kPositiveOnly;
  if (qualifier == '-' && !negative) return kNegativeOnly;
  return nullptr;
}

const char* check_text(char qualifier, const std::string& text) {
  // Qualifier A takes any text. N takes letters, blanks, digits, point and underscore; any other
  // qualifier, or none, takes letters and blanks only.
  if (qualifier == 'A') return nullptr;
  const bool with_digits = qualifier == 'N';
  for (const char c : text) {
    const bool accepted =
        is_letter(c) || c == ' ' || (with_digits && (is_digit(c) || c == '.' || c == '_'));
    if (!accepted) return with_digits ? kLettersDigitsPoint : kLettersOnly;
  }
  return nullptr;
}

// An optional sign, then digits whose value stays within `largest` in
// magnitude. A sign alone passes and stays the field's text.
const char* check_integer(char qualifier, std::int32_t largest, std::string& text) {
  strip_blanks(text);
  // edit_field already turns an empty number into "0"; this covers a field of blanks, and text[0]
  // below relies on it.
  if (text.empty()) text.assign(1, '0');
  std::size_t i = 0;
  bool negative = false;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    i = 1;
  }
  std::int32_t value = 0;
  for (; i < text.size(); ++i) {
    if (!is_digit(text[i])) return qualifier == '+' ? kDigitsOnly : kSignAndDigits;
    const std::int32_t digit = text[i] - '0';
    // Tested before multiplying, so `value` can't overflow even at the type L limit. For 32767,
    // value 3276 and digit 7 give (32767 - 7) / 10 = 3276 and pass; digit 8 gives 3275 and is
    // refused.
    if (value > (largest - digit) / 10) return kOverflow;
    value = value * 10 + digit;
  }
  return check_sign(qualifier, negative);
}

// [sign] digits [. digits] [-], with at least one digit; a trailing minus
// moves to the front.
const char* check_real(char qualifier, std::string& text) {
  strip_blanks(text);
  std::size_t i = 0;
  const bool leading_sign = !text.empty() && (text[0] == '+' || text[0] == '-');
  const bool leading_minus = leading_sign && text[0] == '-';
  if (leading_sign) ++i;
  // Counts digits on both sides of the point, so "5." and ".5" pass while "." has none.
  int digits = 0;
  for (; i < text.size() && is_digit(text[i]); ++i) ++digits;
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && is_digit(text[i]); ++i) ++digits;
  }
  const bool trailing_minus = i < text.size() && text[i] == '-';
  if (trailing_minus) ++i;
  // The scan must have used up the whole text. This comes before the digit count, so "abc" is
  // reported as a bad character rather than as missing digits.
  if (i < text.size()) return kBadRealCharacter;
  if (digits == 0) return kRealWithoutDigits;
  if (leading_minus && trailing_minus) return kTwoMinusSigns;
  if (trailing_minus) {
    text.pop_back();
    // Two minus signs have already returned, so a leading sign here is a plus: "+12.5-" becomes
    // "+12.5", then "12.5", then "-12.5".
    if (leading_sign) text.erase(0, 1);  // a leading "+" gives way to the minus
    text.insert(text.begin(), '-');
  }
  return check_sign(qualifier, leading_minus || trailing_minus);
}

const char* check_yes_no(char qualifier, std::string& text) {
  if (text.empty()) {
    if (qualifier != 'Y' && qualifier != 'N') return kYesNoOnly;
    text = std::string(1, qualifier);
    return nullptr;
  }
  // The empty case has to be handled before this, since resize would pad an empty text with a NUL.
  // "yes" is cut to "y" and stored as "Y".
  text.resize(1);
  text[0] = upper(text[0]);
  return text[0] == 'Y' || text[0] == 'N' ? nullptr : kYesNoOnly;
}

}  // namespace

FieldType parse_field_type(const char* type) {
  FieldType parsed;
  if (type == nullptr) return parsed;
  const std::string text(type);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = upper(text[i]);
    if (c == 'R') parsed.fixed_length = true;
    if (c == '0') parsed.empty_first = true;
    // The first pair found wins and later ones are passed over: "RYN" gives the default N.
    if (c == 'Y' && parsed.default_answer == 0 && i + 1 < text.size()) {
      const char answer = upper(text[i + 1]);
      if (answer == 'Y' || answer == 'N') parsed.default_answer = answer;
    }
  }
  // The flag loop above also sees these characters, so one can serve twice: in "RYN" the Y is the
  // type letter and N its qualifier, besides giving the default answer.
  const std::size_t letter_at = text.find_first_not_of("0Rr");
  if (letter_at == std::string::npos) return parsed;
  parsed.letter = upper(text[letter_at]);
  if (letter_at + 1 < text.size()) parsed.qualifier = upper(text[letter_at + 1]);
  return parsed;
}

const char* check_field_text(const FieldType& type, std::string& text) {
  switch (type.letter) {
    case 'A':
      return check_text(type.qualifier, text);
    case 'I':
      return check_integer(type.qualifier, kLargestInteger, text);
    case 'L':
      return check_integer(type.qualifier, kLargestLong, text);
    case 'F':
      return check_real(type.qualifier, text);
    case 'Y':
      return check_yes_no(type.qualifier, text);
    // An unknown letter, or none, accepts the text unchanged.
    default:
      return nullptr;
  }
}

}  // namespace screen
