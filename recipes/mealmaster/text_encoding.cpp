#include "recipes/mealmaster/text_encoding.h"

#include <array>
#include <cstring>
#include <optional>

#include "platform/keys/unicode_to_cp437.h"
#include "platform/keys/utf8_decoding.h"
#include "platform/video/cp437.h"

namespace recipes {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char32_t kByteOrderMarkCharacter = 0xFEFF;

bool ascii_letter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The accented letters of code page 437: 80-9A, A0-A5 and the sharp s E1.
bool cp437_letter(unsigned char c) { return (c >= 0x80 && c <= 0x9A) || (c >= 0xA0 && c <= 0xA5) || c == 0xE1; }

// The letters of Latin-1 (C0-FF but the signs D7 and F7) and those the
// Windows code page adds in 80-9F.
bool latin1_letter(unsigned char c) {
  if (c >= 0xC0) return c != 0xD7 && c != 0xF7;
  return c == 0x83 || c == 0x8A || c == 0x8C || c == 0x8E || c == 0x9A || c == 0x9C || c == 0x9E || c == 0x9F;
}

// Whether the eight bytes at `at` are all ASCII.
bool ascii_word(std::string_view bytes, std::size_t at) {
  if (at + 8 > bytes.size()) return false;
  std::uint64_t word;
  std::memcpy(&word, bytes.data() + at, 8);
  return (word & 0x8080808080808080ULL) == 0;
}

// The characters of the Windows code page in 80-9F (0 where it has none).
constexpr std::array<char32_t, 32> kWindows80{
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The code page 437 byte for `c`; quotes and dashes the code page lacks
// become their plain forms.
std::optional<char> cp437_of(char32_t c) {
  if (const std::optional<std::uint8_t> code = platform::cp437_from_unicode(c)) return static_cast<char>(*code);
  if (c == 0x2018 || c == 0x2019 || c == 0x201A) return '\'';
  if (c == 0x201C || c == 0x201D || c == 0x201E) return '"';
  if (c == 0x2013 || c == 0x2014) return '-';
  return std::nullopt;
}

void put(std::string& into, char32_t c, int* replaced) {
  if (c == kByteOrderMarkCharacter) return;
  if (const std::optional<char> code = cp437_of(c)) {
    into.push_back(*code);
  } else {
    into.push_back('?');
    if (replaced != nullptr) ++*replaced;
  }
}

}  // namespace

void EncodingGuess::add(std::string_view bytes) {
  if (bytes.empty()) return;
  if (!started_) {
    started_ = true;
    marked_ = bytes.starts_with(kByteOrderMark);
  }
  std::size_t first_high = bytes.size();
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Eight ASCII bytes at once, where no byte beyond ASCII waits for the one after it.
    while (last_ < 0x80 && ascii_word(bytes, i)) {
      before_ = static_cast<unsigned char>(bytes[i + 6]);
      last_ = static_cast<unsigned char>(bytes[i + 7]);
      i += 8;
    }
    if (i == bytes.size()) break;
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (last_ >= 0x80) weigh(before_, last_, byte);
    if (byte >= 0x80 && first_high == bytes.size()) first_high = i;
    before_ = last_;
    last_ = byte;
  }
  if (first_high < bytes.size()) beyond_ascii_ = true;
  if (!valid_utf8_ || (first_high == bytes.size() && unfinished_.empty())) return;
  std::string joined;
  std::string_view rest = bytes.substr(unfinished_.empty() ? first_high : 0);
  if (!unfinished_.empty()) {
    joined = unfinished_ + std::string(bytes);
    rest = joined;
    unfinished_.clear();
  }
  while (!rest.empty()) {
    if (static_cast<unsigned char>(rest[0]) < 0x80) {  // ASCII needs no decoding
      rest.remove_prefix(1);
      continue;
    }
    const platform::Utf8Character decoded = platform::decode_utf8_character(rest);
    if (decoded.kind == platform::Utf8Character::Kind::kIncomplete) {
      unfinished_ = std::string(rest);
      return;
    }
    if (decoded.kind == platform::Utf8Character::Kind::kInvalid) {
      valid_utf8_ = false;
      return;
    }
    rest.remove_prefix(decoded.length);
  }
}

// A byte beyond ASCII counts as a letter where it stands in a word: after
// a letter, or before one where no digit stands before it ("350°F" is no
// word).
void EncodingGuess::weigh(unsigned char before, unsigned char byte, unsigned char after) {
  const bool in_word = ascii_letter(before) || (ascii_letter(after) && !(before >= '0' && before <= '9'));
  if (!in_word) return;
  if (cp437_letter(byte)) ++cp437_letters_;
  if (latin1_letter(byte)) ++latin1_letters_;
}

TextEncoding EncodingGuess::encoding() const {
  if (valid_utf8_ && unfinished_.empty() && (beyond_ascii_ || marked_)) return TextEncoding::kUtf8;
  const std::int64_t last_latin1 = last_ >= 0x80 && latin1_letter(last_) && ascii_letter(before_) ? 1 : 0;
  const std::int64_t last_cp437 = last_ >= 0x80 && cp437_letter(last_) && ascii_letter(before_) ? 1 : 0;
  if (latin1_letters_ + last_latin1 > cp437_letters_ + last_cp437) return TextEncoding::kLatin1;
  return TextEncoding::kCp437;
}

bool ascii_only(std::string_view text) {
  std::size_t at = 0;
  while (ascii_word(text, at)) at += 8;
  for (; at < text.size(); ++at) {
    if (static_cast<unsigned char>(text[at]) >= 0x80) return false;
  }
  return true;
}

std::string line_as_cp437(std::string_view line, TextEncoding encoding, int* replaced) {
  std::string text;
  text.reserve(line.size());
  if (encoding == TextEncoding::kCp437) return std::string(line);
  if (encoding == TextEncoding::kLatin1) {
    for (const char c : line) {
      const auto byte = static_cast<unsigned char>(c);
      const char32_t character = byte >= 0x80 && byte < 0xA0 ? kWindows80[byte - 0x80] : byte;
      if (character == 0) {
        text.push_back('?');
        if (replaced != nullptr) ++*replaced;
      } else {
        put(text, character, replaced);
      }
    }
    return text;
  }
  while (!line.empty()) {
    const platform::Utf8Character decoded = platform::decode_utf8_character(line);
    if (decoded.kind == platform::Utf8Character::Kind::kCharacter) {
      put(text, decoded.character, replaced);
    } else {
      text.push_back('?');
      if (replaced != nullptr) ++*replaced;
    }
    line.remove_prefix(decoded.length == 0 ? line.size() : decoded.length);
  }
  return text;
}

Cp437Text as_cp437(std::string_view bytes) {
  EncodingGuess guess;
  guess.add(bytes);
  Cp437Text converted;
  converted.text = line_as_cp437(bytes, guess.encoding(), &converted.replaced);
  return converted;
}

std::string as_utf8(std::string_view cp437) {
  std::string text;
  for (const char c : cp437) {
    const auto code = static_cast<unsigned char>(c);
    text += code < 0x80 ? std::string(1, c) : platform::utf8_of(platform::cp437_glyph(code).unicode);
  }
  return text;
}

}  // namespace recipes
