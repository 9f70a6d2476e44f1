// The key mapping as a table of terminal input to (character, scan code):
// every row of the key tables fed back as bytes, under the terminfo entries
// of the terminals the suite is used in, plus the keys people trip over.
#include "platform/keys/key_decoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <vector>

#include "platform/keys/key_table.h"
#include "platform/keys/scripted_key_source.h"
#include "terminfo_fixture.h"

namespace platform {

// GoogleTest prints a Key in failure messages through this operator, which it finds because it
// sits in Key's own namespace. The casts to int matter: an 8-bit value would be streamed as a
// character. std::dec puts the stream back, or later numbers in the same message would come out in
// hex.
std::ostream& operator<<(std::ostream& out, const Key& key) {
  return out << "(char " << int(key.character) << ", scan 0x" << std::hex << int(key.scan) << std::dec
             << ")";
}

namespace {

using platform::testing::Capabilities;
using platform::testing::load_key_capabilities;
using platform::testing::lookup_in;

// Makes terminal input readable in failure messages: the bytes 1B 5B 35 7E become "\e[5~", and C3
// becomes "\xc3".
std::string visible(std::string_view bytes) {
  std::string out;
  // The loop variable is unsigned so that bytes from 0x80 up stay positive; as a negative char, C3
  // would be widened and printed as ffffffc3.
  for (unsigned char c : bytes) {
    if (c == 0x1B) {
      out += "\\e";
    } else if (c < 32 || c >= 127) {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The one key that `bytes` decode to when they arrive together and the
// input then pauses; fails when they make no key or more than one.
Key only_key(const KeyDecoder& decoder, std::string_view bytes) {
  Decoded decoded = decoder.decode(bytes, false);
  // The second argument says whether the input has paused. Asking first without a pause and then
  // with one lets both kinds through: a whole sequence is decided at once, while a lone Esc is
  // decided only by the silence after it.
  if (decoded.kind == Decoded::Kind::need_more) decoded = decoder.decode(bytes, true);
  EXPECT_EQ(decoded.kind, Decoded::Kind::key) << visible(bytes);
  // A shorter length would mean that the remaining bytes were left over for another key.
  EXPECT_EQ(decoded.length, bytes.size()) << visible(bytes);
  return decoded.key;
}

// Each test of this fixture runs once per terminal name. The decoder is built from the same
// capability map that the tests read their input from, so the map has to be loaded first.
class KeysOfTerminal : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    capabilities_ = load_key_capabilities(GetParam());
    decoder_ = KeyDecoder(lookup_in(capabilities_));
  }
  Capabilities capabilities_;
  KeyDecoder decoder_;
};

TEST_P(KeysOfTerminal, EveryTerminfoKeyGivesItsPair) {
  for (const CapabilityKey& row : capability_keys()) {
    const auto value = capabilities_.find(row.capability);
    // An assertion that stops the test, because the next line dereferences the iterator and a
    // missing capability has nothing to point to.
    ASSERT_NE(value, capabilities_.end()) << GetParam() << " lacks " << row.capability;
    EXPECT_EQ(only_key(decoder_, value->second), row.key) << row.capability << " " << visible(value->second);
  }
}

TEST_P(KeysOfTerminal, EveryBuiltinSequenceGivesItsPair) {
  for (const SequenceKey& row : builtin_sequences()) {
    EXPECT_EQ(only_key(decoder_, row.bytes), row.key) << visible(row.bytes);
  }
}

// A whole sequence is a key as soon as it has arrived, before any pause
// (else every arrow key would lag by the Esc delay); only a sequence that
// begins a longer one waits.
TEST_P(KeysOfTerminal, EveryWholeSequenceIsAKeyWithoutWaitingForThePause) {
  std::vector<std::string> sequences;
  for (const SequenceKey& row : builtin_sequences()) sequences.emplace_back(row.bytes);
  for (const CapabilityKey& row : capability_keys()) {
    // One-byte values are left out: they are single bytes rather than sequences. A capability the
    // terminal lacks is passed over here, since its absence is checked by the terminfo test above.
    if (const auto value = capabilities_.find(row.capability); value != capabilities_.end() && value->second.size() > 1)
      sequences.push_back(value->second);
  }
  // Modified forms stand for many combinations, so a few samples are added by hand: final letters,
  // a tilde form and an SS3 form with the modifier before the letter.
  for (const char* with_modifier : {"\x1b[1;5A", "\x1b[1;2B", "\x1b[5;3~", "\x1b[1;5P", "\x1bO5D"})
    sequences.emplace_back(with_modifier);
  for (const std::string& bytes : sequences) {
    const bool begins_a_longer_one = std::any_of(sequences.begin(), sequences.end(), [&](const std::string& other) {
      // The size test keeps a sequence from counting as the beginning of itself, which starts_with
      // alone would accept.
      return other.size() > bytes.size() && other.starts_with(bytes);
    });
    if (begins_a_longer_one) continue;
    const Decoded decoded = decoder_.decode(bytes, false);
    EXPECT_EQ(decoded.kind, Decoded::Kind::key) << visible(bytes);
    EXPECT_EQ(decoded.length, bytes.size()) << visible(bytes);
  }
}

TEST_P(KeysOfTerminal, EveryControlByteGivesItsPair) {
  for (const ControlByteKey& row : control_byte_keys()) {
    // Built from a count and a character, so that a zero byte would also make a string of length
    // one.
    const std::string byte(1, static_cast<char>(row.byte));
    EXPECT_EQ(only_key(decoder_, byte), row.key) << visible(byte);
  }
}

TEST_P(KeysOfTerminal, EveryPrintableCharacterIsItselfWithItsKeysScanCode) {
  // A row holds neighbouring keys, so the scan code rises by one per character: in a row that
  // begins with 'a' at 0x1E, the character at index 1 must give 0x1F.
  for (const PrintableRow& row : printable_rows()) {
    for (std::size_t i = 0; i < row.characters.size(); ++i) {
      const std::string typed(1, row.characters[i]);
      EXPECT_EQ(only_key(decoder_, typed),
                (Key{static_cast<std::uint8_t>(row.characters[i]), static_cast<std::uint8_t>(row.first_scan + i)}))
          << typed;
    }
  }
  // The loop above checks only characters that are in the table, so the total is compared too: 126
  // - 32 + 1 = 95.
  int printable = 0;
  for (const PrintableRow& row : printable_rows()) printable += static_cast<int>(row.characters.size());
  EXPECT_EQ(printable, 95) << "every character 32-126 has a key";
}

// The xterm form of `plain` with modifier parameter `modifier`:
// "\e[5~" becomes "\e[5;3~", "\e[A" and "\eOP" become "\e[1;3A", "\e[1;3P".
std::string with_modifier_parameter(std::string_view plain, int modifier) {
  const std::string m = std::to_string(modifier);
  // `plain` must not be empty, since its last byte chooses the form. For a tilde key the number
  // stays and the modifier goes in before the tilde.
  if (plain.back() == '~') return std::string(plain.substr(0, plain.size() - 1)) + ";" + m + "~";
  // Only the final letter of `plain` is kept, so an SS3 key changes to the CSI form: "\eOP" with 5
  // gives "\e[1;5P".
  return "\x1b[1;" + m + std::string(1, plain.back());
}

TEST_P(KeysOfTerminal, EveryModifiedKeyGivesItsPairWithShiftCtrlAndAlt) {
  for (const ModifiedKey& row : modified_keys()) {
    const auto sequences = builtin_sequences();
    // Takes the first built-in sequence that gives the unmodified key, so where several sequences
    // share a key, the table's order decides which one is modified.
    const auto plain = std::find_if(sequences.begin(), sequences.end(), [&](const SequenceKey& s) {
      return s.key == Key{0, row.plain_scan};
    });
    ASSERT_NE(plain, sequences.end()) << "no sequence for scan " << int(row.plain_scan);
    // The xterm parameter is 1 plus a bit for each modifier: Shift 1, Alt 2, Ctrl 4. So 2 is
    // Shift, 3 is Alt and 5 is Ctrl; the 7 in the named keys below is 1 + 2 + 4, Ctrl with Alt.
    EXPECT_EQ(only_key(decoder_, with_modifier_parameter(plain->bytes, 2)), row.shift) << visible(plain->bytes);
    EXPECT_EQ(only_key(decoder_, with_modifier_parameter(plain->bytes, 5)), row.ctrl) << visible(plain->bytes);
    EXPECT_EQ(only_key(decoder_, with_modifier_parameter(plain->bytes, 3)), row.alt) << visible(plain->bytes);
  }
}

// The bytes come from string literals and so end at the first zero byte. A literal must also be
// split where a hex digit follows an escape, as in "\x1b" "1", because \x takes in as many hex
// digits as it finds.
struct NamedInput {
  const char* what;
  std::string_view bytes;
  Key key;
};

// The keys of the key-code table and the ones that go wrong most easily.
const NamedInput kNamedKeys[] = {
    {"Backspace as DEL", "\x7f", {8, 0x0E}},
    {"Ctrl+H", "\x08", {8, 0x23}},
    {"Enter", "\r", {13, 0x1C}},
    {"Ctrl+J (Ctrl+Enter)", "\n", {10, 0x24}},
    {"Tab", "\t", {9, 0x0F}},
    {"Shift+Tab", "\x1b[Z", {0, 0x0F}},
    {"Ctrl+C", "\x03", {3, 0x2E}},
    {"Esc alone", "\x1b", {27, 0x01}},
    {"Alt+x", "\x1bx", {0, 0x2D}},
    {"Alt+X", "\x1bX", {0, 0x2D}},
    {"Alt+1", "\x1b" "1", {0, 0x78}},
    {"Alt+[ alone", "\x1b[", {0, 0x1A}},
    {"Alt+O alone", "\x1bO", {0, 0x18}},
    {"Alt+Backspace", "\x1b\x7f", {0, 0x0E}},
    {"e acute in UTF-8", "\xc3\xa9", {0x82, 0}},
    {"C cedilla in UTF-8", "\xc3\x87", {0x80, 0}},
    {"box corner in UTF-8", "\xe2\x95\x94", {0xC9, 0}},
    {"no-break space", "\xc2\xa0", {0xFF, 0}},
    {"Greek beta as sharp s", "\xce\xb2", {0xE1, 0}},
    {"Ctrl+Up", "\x1b[1;5A", {0, 0x8D}},
    {"Shift+Up is Up", "\x1b[1;2A", {0, 0x48}},
    {"Alt+Left", "\x1b[1;3D", {0, 0x9B}},
    {"Ctrl+Home", "\x1b[1;5H", {0, 0x77}},
    {"Ctrl+End on screen", "\x1b[4;5~", {0, 0x75}},
    {"Alt+PgUp", "\x1b[5;3~", {0, 0x99}},
    {"Ctrl+Del", "\x1b[3;5~", {0, 0x93}},
    {"Shift+F1", "\x1b[1;2P", {0, 0x54}},
    {"Ctrl+F5", "\x1b[15;5~", {0, 0x62}},
    {"Alt+F10", "\x1b[21;3~", {0, 0x71}},
    {"Ctrl+F1 in SS3 form", "\x1bO5P", {0, 0x5E}},
    {"rxvt Ctrl+PgUp", "\x1b[5^", {0, 0x84}},
    {"rxvt Shift+Del", "\x1b[3$", {0, 0x53}},
    {"Ctrl+Alt+Up", "\x1b[1;7A", {0, 0x98}},
};

TEST_P(KeysOfTerminal, NamedKeysGiveTheirPairs) {
  for (const NamedInput& row : kNamedKeys) {
    EXPECT_EQ(only_key(decoder_, row.bytes), row.key) << row.what;
  }
}

INSTANTIATE_TEST_SUITE_P(CommonTerminals, KeysOfTerminal,
                         ::testing::Values("xterm-256color", "screen-256color", "tmux-256color", "linux"),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "xterm-256color" becomes "xterm_256color".
                           std::string name = info.param;
                           for (char& c : name) {
                             if (c == '-') c = '_';
                           }
                           return name;
                         });

TEST(KeyDecoder, BackspaceIsBackspaceWhereTerminfoSaysItSendsCtrlH) {
  // kbs is the Backspace capability. With it set to byte 8, that byte gives scan code 0x0E instead
  // of Ctrl+H's 0x23, and DEL remains Backspace as well.
  const KeyDecoder decoder(lookup_in({{"kbs", "\x08"}}));
  EXPECT_EQ(only_key(decoder, "\x08"), (Key{8, 0x0E}));
  EXPECT_EQ(only_key(decoder, "\x7f"), (Key{8, 0x0E}));
}

TEST(KeyDecoder, TerminfoSequencesWinOverBuiltinOnes) {
  // "\e[[A" is what the Linux console sends for F1, yet here it must give F5 (0x3F) because
  // terminfo says so. The 99 learned for Home must also be recognised with a modifier put in.
  const KeyDecoder decoder(lookup_in({{"kf5", "\x1b[[A"}, {"khome", "\x1b[99~"}}));
  EXPECT_EQ(only_key(decoder, "\x1b[[A"), (Key{0, 0x3F}));
  EXPECT_EQ(only_key(decoder, "\x1b[99~"), (Key{0, 0x47}));
  EXPECT_EQ(only_key(decoder, "\x1b[99;5~"), (Key{0, 0x77})) << "Ctrl+Home in the terminal's own form";
}

TEST(KeyDecoder, PrintableCapabilityIsIgnored) {
  // kdch1 is the Delete key. If a printable value were taken over, typing x would delete instead
  // of giving the letter.
  const KeyDecoder decoder(lookup_in({{"kdch1", "x"}}));
  EXPECT_EQ(only_key(decoder, "x"), (Key{'x', 0x2D}));
}

TEST(KeyDecoder, UnfinishedInputWaitsForMoreUntilThePause) {
  const KeyDecoder decoder;
  for (std::string_view start : {"\x1b", "\x1b[", "\x1b[1", "\x1b[1;5", "\x1b[15", "\x1bO", "\x1b[[",
                                 "\xc3", "\xe2\x95"}) {
    EXPECT_EQ(decoder.decode(start, false).kind, Decoded::Kind::need_more) << visible(start);
    // After the pause either a key or a skip will do, as long as the decoder decides; "\e["
    // becomes Alt+[, for example. If it went on asking for more, the input would be stuck.
    EXPECT_NE(decoder.decode(start, true).kind, Decoded::Kind::need_more) << visible(start);
  }
  // With no bytes there is nothing to decide, so even a pause leaves the answer at need_more.
  EXPECT_EQ(decoder.decode("", true).kind, Decoded::Kind::need_more);
}

TEST(KeyDecoder, InputThatIsNoKeyIsDropped) {
  const KeyDecoder decoder;
  const std::string_view dropped[] = {
      "\x1b[I",                    // focus in
      "\x1b[200~",                 // start of a bracketed paste
      "\x1b[27;5;13~",             // xterm's other-keys form
      "\xe2\x82\xac",              // euro sign: not in code page 437
      "\xf0\x9f\x98\x80",          // emoji
      "\xc0\xaf",                  // overlong slash
      "\xed\xa0\x80",              // UTF-16 surrogate
  };
  for (std::string_view bytes : dropped) {
    const Decoded decoded = decoder.decode(bytes, false);
    EXPECT_EQ(decoded.kind, Decoded::Kind::skipped) << visible(bytes);
    // A skip has to use up at least one byte, or a caller that drops `length` bytes and decodes
    // again would never get past it.
    EXPECT_GT(decoded.length, 0u) << visible(bytes);
  }
  const Decoded stray = decoder.decode("\x80x", false);
  EXPECT_EQ(stray.kind, Decoded::Kind::skipped);
  // Taking two bytes here would swallow the x that the user typed after it.
  EXPECT_EQ(stray.length, 1u) << "a stray continuation byte goes alone";
}

TEST(KeyDecoder, KeysThatArriveTogetherComeOutInOrder) {
  ScriptedKeySource keys;
  // Splits as a, Up, Esc, Esc, e acute, Alt+x, b, Esc. The second Esc stays a key of its own
  // because the bytes of e acute follow it, while Esc before x makes Alt+x. The last Esc has
  // nothing after it.
  keys.push_bytes("a\x1b[A\x1b\x1b\xc3\xa9\x1bxb\x1b");
  const std::vector<Key> expected = {{'a', 0x1E}, {0, 0x48}, {27, 0x01}, {27, 0x01},
                                     {0x82, 0},   {0, 0x2D}, {'b', 0x30}, {27, 0x01}};
  for (const Key& key : expected) EXPECT_EQ(keys.wait_key(), key);
  EXPECT_EQ(keys.wait_key(), std::nullopt);
}

}  // namespace
}  // namespace platform
