#include "platform/keys/key_decoder.h"

#include <algorithm>
#include <vector>

#include "platform/keys/key_table.h"
#include "platform/keys/unicode_to_cp437.h"
#include "platform/keys/utf8_decoding.h"

namespace platform {
namespace {

constexpr unsigned char kEsc = 0x1B;
constexpr Key kEscKey{0x1B, scan::escape};
constexpr std::size_t kLongestParameters = 16;  // longer parameter runs are noise, not keys

Decoded key_of(Key key, std::size_t length) { return {Decoded::Kind::key, key, length}; }
Decoded skip(std::size_t length) { return {Decoded::Kind::skipped, {}, length}; }
Decoded need_more() { return {}; }

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The form of a key with modifiers held, from the xterm modifier parameter
// (1 plus the sum of 1 Shift, 2 Alt, 4 Ctrl, 8 Meta). Alt (or Meta) wins over
// Ctrl, Ctrl over Shift. Keys that type a character keep it.
Key with_modifier(Key plain, int parameter) {
  const int held = parameter - 1;
  if (held <= 0 || plain.character != 0) return plain;
  const auto rows = modified_keys();
  const auto row = std::find_if(rows.begin(), rows.end(),
                                [&](const ModifiedKey& m) { return m.plain_scan == plain.scan; });
  if (row == rows.end()) return Key{};
  if (held & (2 | 8)) return row->alt;
  if (held & 4) return row->ctrl;
  return row->shift;
}

// Parameters of a sequence such as "1;5" as numbers; empty ones count as 0.
std::vector<int> numbers_of(std::string_view parameters) {
  std::vector<int> numbers{0};
  for (char c : parameters) {
    if (c == ';') {
      numbers.push_back(0);
    } else {
      numbers.back() = std::min(numbers.back() * 10 + (c - '0'), 9999);
    }
  }
  return numbers;
}

// Decodes UTF-8 that starts `input` and turns it into its code page 437 byte.
Decoded decode_utf8(std::string_view input, bool input_paused) {
  const Utf8Character decoded = decode_utf8_character(input);
  if (decoded.kind == Utf8Character::Kind::kIncomplete) return input_paused ? skip(decoded.length) : need_more();
  if (decoded.kind == Utf8Character::Kind::kInvalid) return skip(decoded.length);
  const auto byte = cp437_from_unicode(decoded.character);
  if (!byte) return skip(decoded.length);
  return key_of(Key{*byte, 0}, decoded.length);
}

}  // namespace

KeyDecoder::KeyDecoder() : KeyDecoder(CapabilityLookup{}) {}

KeyDecoder::KeyDecoder(const CapabilityLookup& terminfo) {
  for (const SequenceKey& entry : builtin_sequences()) sequences_[std::string(entry.bytes)] = entry.key;
  if (!terminfo) return;
  for (const CapabilityKey& entry : capability_keys()) {
    const auto value = terminfo(entry.capability);
    if (!value || value->empty()) continue;
    // A capability of one printable character would swallow that character.
    const auto first = static_cast<unsigned char>((*value)[0]);
    if (value->size() == 1 && first >= 32 && first < 127) continue;
    sequences_[*value] = entry.key;
  }
}

Decoded KeyDecoder::decode(std::string_view input, bool input_paused) const {
  if (input.empty()) return need_more();
  if (auto known = decode_known_sequence(input, input_paused)) return *known;
  const auto first = static_cast<unsigned char>(input[0]);
  if (first != kEsc) {
    if (first < 0x80) return decode_single_byte(first);
    return decode_utf8(input, input_paused);
  }
  if (input.size() == 1) return input_paused ? key_of(kEscKey, 1) : need_more();
  if (input[1] == '[' || input[1] == 'O') {
    if (auto parameters = decode_parameter_sequence(input, input_paused)) return *parameters;
  }
  return decode_alt(input);
}

// The longest sequence of the table that begins the input; or need_more when
// the input is itself the start of a longer one.
std::optional<Decoded> KeyDecoder::decode_known_sequence(std::string_view input,
                                                         bool input_paused) const {
  if (!input_paused) {
    const auto longer = sequences_.lower_bound(input);
    if (longer != sequences_.end() && longer->first.size() > input.size() &&
        longer->first.starts_with(input)) {
      return need_more();
    }
  }
  for (std::size_t length = input.size(); length > 0; --length) {
    const auto found = sequences_.find(input.substr(0, length));
    if (found != sequences_.end()) return key_of(found->second, length);
  }
  return std::nullopt;
}

// ESC [ params final and ESC O params final: a key of the table with its
// modifier parameter ("\e[1;5A" is Ctrl+Up, "\e[5;3~" Alt+PgUp, rxvt's
// "\e[5^" Ctrl+PgUp). Nothing when the sequence is unfinished but the input
// paused, or when no parameters came and the byte after the bracket is no
// final: then it was Alt with "[" or "O".
std::optional<Decoded> KeyDecoder::decode_parameter_sequence(std::string_view input,
                                                             bool input_paused) const {
  const bool csi = input[1] == '[';
  std::size_t end = 2;
  while (end < input.size() && (is_digit(input[end]) || input[end] == ';')) {
    if (end - 2 >= kLongestParameters) return skip(end);
    ++end;
  }
  if (end == input.size()) {
    if (input_paused) return std::nullopt;
    return need_more();
  }
  const char final_byte = input[end];
  const bool is_final = (final_byte >= 0x40 && final_byte <= 0x7E) || (csi && final_byte == '$');
  if (!is_final) {
    if (end == 2) return std::nullopt;
    return skip(end);
  }
  const std::size_t length = end + 1;
  const std::vector<int> numbers = numbers_of(input.substr(2, end - 2));
  const bool tilde_form = csi && std::string_view("~^$@").find(final_byte) != std::string_view::npos;

  std::string plain_form;
  int modifier = 1;
  if (tilde_form) {
    plain_form = "\x1b[" + std::to_string(numbers[0]) + "~";
    if (numbers.size() >= 2) modifier = numbers[1];
    if (final_byte == '$') modifier = 2;  // rxvt Shift
    if (final_byte == '^') modifier = 5;  // rxvt Ctrl
    if (final_byte == '@') modifier = 6;  // rxvt Ctrl+Shift
  } else {
    plain_form = std::string(input.substr(0, 2)) + final_byte;
    if (csi && numbers.size() >= 2) modifier = numbers[1];
    if (!csi && end > 2) modifier = numbers[0];
  }
  const auto found = sequences_.find(plain_form);
  if (found == sequences_.end()) return skip(length);
  return key_of(with_modifier(found->second, modifier), length);
}

Decoded KeyDecoder::decode_single_byte(unsigned char byte) const {
  if (byte >= 32 && byte < 127) {
    const char character = static_cast<char>(byte);
    return key_of(Key{byte, scan_of_printable(character)}, 1);
  }
  const auto single = sequences_.find(std::string(1, static_cast<char>(byte)));
  if (single != sequences_.end()) return key_of(single->second, 1);
  for (const ControlByteKey& entry : control_byte_keys()) {
    if (entry.byte == byte) return key_of(entry.key, 1);
  }
  return skip(1);
}

// Esc and one more byte that arrived with it: Alt held with that key. Esc
// before another Esc or before a non-ASCII byte is Esc alone.
Decoded KeyDecoder::decode_alt(std::string_view input) const {
  const auto next = static_cast<unsigned char>(input[1]);
  if (next == kEsc || next >= 0x80) return key_of(kEscKey, 1);
  if (next >= 32 && next < 127) return key_of(alt_of_printable(static_cast<char>(next)), 2);
  return key_of(Key{0, decode_single_byte(next).key.scan}, 2);
}

}  // namespace platform
