// Turns the bytes a terminal sends into PC keyboard pairs. A pure function of
// its input: it owns no terminal and reads no clock; the caller says whether
// the input has paused (nothing more arrived within the escape delay), which
// is what tells a lone Esc from the start of a sequence.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/keys/key.h"

namespace platform {

// The value of a terminfo string capability ("kf1", "kbs", ...) of the
// terminal in use, or nothing when the terminal lacks it.
using CapabilityLookup = std::function<std::optional<std::string>(std::string_view capability)>;

// What the decoder made of the start of its input.
struct Decoded {
  enum class Kind {
    key,        // `key` was typed; it used the first `length` bytes
    skipped,    // the first `length` bytes mean no key (unknown sequence, bad UTF-8,
                // a character code page 437 lacks) and are to be dropped
    need_more,  // the input may be the start of a longer sequence: wait for more
  };
  Kind kind = Kind::need_more;
  Key key;
  std::size_t length = 0;
};

class KeyDecoder {
 public:
  // Knows the built-in sequences only.
  KeyDecoder();
  // Also knows the sequences the terminal's terminfo entry names for the
  // function keys, the cursor block and Backspace; these win over the
  // built-in ones.
  explicit KeyDecoder(const CapabilityLookup& terminfo);

  // Decodes the first key in `input`. With `input_paused` false the result
  // may be need_more (an Esc alone, an unfinished sequence or UTF-8
  // character); with it true it never is: an Esc alone is Esc, an Esc with
  // one more key is that key with Alt, an unfinished character is dropped.
  // Empty input always needs more.
  Decoded decode(std::string_view input, bool input_paused) const;

 private:
  std::optional<Decoded> decode_known_sequence(std::string_view input, bool input_paused) const;
  std::optional<Decoded> decode_parameter_sequence(std::string_view input, bool input_paused) const;
  Decoded decode_single_byte(unsigned char byte) const;
  Decoded decode_alt(std::string_view input) const;

  std::map<std::string, Key, std::less<>> sequences_;  // whole sequence -> key, single bytes too
};

}  // namespace platform
