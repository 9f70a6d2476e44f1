#include "platform/video/cp437_folding.h"

#include <array>

namespace platform {
namespace {

struct Folding {
  std::uint8_t code;
  std::uint8_t folded;
};

// The letters of 128-255 that fold to another byte; A-Z fold to a-z.
constexpr Folding kLetters[] = {
    {0x80, 'c'},   // Ç latin capital letter c with cedilla
    {0x81, 'u'},   // ü latin small letter u with diaeresis
    {0x82, 'e'},   // é latin small letter e with acute
    {0x83, 'a'},   // â latin small letter a with circumflex
    {0x84, 'a'},   // ä latin small letter a with diaeresis
    {0x85, 'a'},   // à latin small letter a with grave
    {0x86, 'a'},   // å latin small letter a with ring above
    {0x87, 'c'},   // ç latin small letter c with cedilla
    {0x88, 'e'},   // ê latin small letter e with circumflex
    {0x89, 'e'},   // ë latin small letter e with diaeresis
    {0x8A, 'e'},   // è latin small letter e with grave
    {0x8B, 'i'},   // ï latin small letter i with diaeresis
    {0x8C, 'i'},   // î latin small letter i with circumflex
    {0x8D, 'i'},   // ì latin small letter i with grave
    {0x8E, 'a'},   // Ä latin capital letter a with diaeresis
    {0x8F, 'a'},   // Å latin capital letter a with ring above
    {0x90, 'e'},   // É latin capital letter e with acute
    {0x92, 0x91},  // Æ latin capital letter ae, as æ (a letter of its own)
    {0x93, 'o'},   // ô latin small letter o with circumflex
    {0x94, 'o'},   // ö latin small letter o with diaeresis
    {0x95, 'o'},   // ò latin small letter o with grave
    {0x96, 'u'},   // û latin small letter u with circumflex
    {0x97, 'u'},   // ù latin small letter u with grave
    {0x98, 'y'},   // ÿ latin small letter y with diaeresis
    {0x99, 'o'},   // Ö latin capital letter o with diaeresis
    {0x9A, 'u'},   // Ü latin capital letter u with diaeresis
    {0xA0, 'a'},   // á latin small letter a with acute
    {0xA1, 'i'},   // í latin small letter i with acute
    {0xA2, 'o'},   // ó latin small letter o with acute
    {0xA3, 'u'},   // ú latin small letter u with acute
    {0xA4, 'n'},   // ñ latin small letter n with tilde
    {0xA5, 'n'},   // Ñ latin capital letter n with tilde
    {0xE4, 0xE5},  // Σ greek capital letter sigma, as σ
    {0xE8, 0xED},  // Φ greek capital letter phi, as φ
};

constexpr std::array<std::uint8_t, 256> make_table() {
  std::array<std::uint8_t, 256> table{};
  for (int code = 0; code < 256; ++code) {
    table[std::size_t(code)] = std::uint8_t(code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code);
  }
  for (const Folding& letter : kLetters) table[letter.code] = letter.folded;
  return table;
}

constexpr std::array<std::uint8_t, 256> kFolded = make_table();

}  // namespace

std::uint8_t cp437_folded(std::uint8_t code) { return kFolded[code]; }

const std::array<std::uint8_t, 256>& cp437_folding_table() { return kFolded; }

std::string cp437_folded(std::string_view text) {
  std::string folded(text);
  for (char& c : folded) c = char(kFolded[std::uint8_t(c)]);
  return folded;
}

}  // namespace platform
