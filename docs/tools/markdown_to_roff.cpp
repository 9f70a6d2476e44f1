#include "docs/tools/markdown_to_roff.h"

#include <array>
#include <cctype>
#include <optional>
#include <vector>

namespace manual {
namespace {

// The characters outside ASCII a page may use, and their roff names.
struct NamedCharacter {
  std::string_view utf8;
  std::string_view roff;
};
constexpr std::array kNamedCharacters{
    NamedCharacter{"\u2014", "\\(em"},  // em dash
    NamedCharacter{"\u2013", "\\(en"},  // en dash
    NamedCharacter{"\u2192", "\\(->"},  // rightwards arrow
    NamedCharacter{"\u2190", "\\(<-"},  // leftwards arrow
    NamedCharacter{"\u2191", "\\(ua"},  // upwards arrow
    NamedCharacter{"\u2193", "\\(da"},  // downwards arrow
    NamedCharacter{"\u00d7", "\\(mu"},  // multiplication sign
    NamedCharacter{"\u00e9", "\\['e]"}, // e acute
    NamedCharacter{"\u00e8", "\\[`e]"}, // e grave
    NamedCharacter{"\u00fc", "\\[:u]"}, // u diaeresis
    NamedCharacter{"\u00f6", "\\[:o]"}, // o diaeresis
    NamedCharacter{"\u00e4", "\\[:a]"}, // a diaeresis
    NamedCharacter{"\u00b0", "\\(de"},  // degree sign
    NamedCharacter{"\u2026", "\\&..."}, // ellipsis
};

// One character of plain text as roff: escapes for the backslash and the
// minus, names for what lies outside ASCII. `at` moves past it; nothing for
// a character roff has no name for here.
std::optional<std::string> plain_character(std::string_view text, std::size_t& at) {
  const char c = text[at];
  if (static_cast<unsigned char>(c) >= 0x80) {
    for (const NamedCharacter& named : kNamedCharacters) {
      if (text.substr(at, named.utf8.size()) == named.utf8) {
        at += named.utf8.size();
        return std::string(named.roff);
      }
    }
    return std::nullopt;
  }
  ++at;
  if (c == '\\') return std::string("\\e");
  if (c == '-') return std::string("\\-");
  return std::string(1, c);
}

std::string unnamed_character_at(std::string_view text, std::size_t at) {
  return "no roff name for the character at \"" + std::string(text.substr(at, 8)) + "\"";
}

// Text without marks as roff into `roff`; false, with `error` set, when a
// character has no roff name.
bool put_plain_text(std::string_view text, std::string& roff, std::string& error) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t here = at;
    const std::optional<std::string> next = plain_character(text, at);
    if (!next) {
      error = unnamed_character_at(text, here);
      return false;
    }
    roff += *next;
  }
  return true;
}

// Whether the '*' at `at` opens an emphasis: a character other than a blank
// follows and a closing '*' comes later on.
bool opens_emphasis(std::string_view text, std::size_t at) {
  if (at + 1 >= text.size() || text[at + 1] == ' ' || text[at + 1] == '*') return false;
  const std::size_t closing = text.find('*', at + 1);
  return closing != std::string_view::npos && text[closing - 1] != ' ';
}

// The mark at `at` (literal, link, bold, italic, escaped character) as roff
// into `roff`; false when there is none there.
bool take_mark(std::string_view text, std::size_t& at, std::string& roff, bool& bold, bool& italic,
               std::string& error) {
  const auto put_plain = [&](std::string_view part) { put_plain_text(part, roff, error); };
  const char c = text[at];
  if (c == '`') {
    const std::size_t closing = text.find('`', at + 1);
    if (closing == std::string_view::npos) return false;
    roff += "\\fB";
    put_plain(text.substr(at + 1, closing - at - 1));
    roff += bold ? "\\fB" : italic ? "\\fI" : "\\fR";
    at = closing + 1;
    return true;
  }
  if (c == '[') {
    const std::size_t middle = text.find("](", at);
    const std::size_t closing = middle == std::string_view::npos ? middle : text.find(')', middle);
    if (closing == std::string_view::npos) return false;
    put_plain(text.substr(at + 1, middle - at - 1));
    at = closing + 1;
    return true;
  }
  if (text.substr(at, 2) == "**") {
    bold = !bold;
    roff += bold ? "\\fB" : italic ? "\\fI" : "\\fR";
    at += 2;
    return true;
  }
  if (c == '*' && (italic || opens_emphasis(text, at))) {
    italic = !italic;
    roff += italic ? "\\fI" : bold ? "\\fB" : "\\fR";
    at += 1;
    return true;
  }
  if (c == '\\' && at + 1 < text.size() && std::string_view("`*_[]|\\<>").find(text[at + 1]) != std::string_view::npos) {
    put_plain(text.substr(at + 1, 1));
    at += 2;
    return true;
  }
  return false;
}

}  // namespace

RoffText roff_text(std::string_view text) {
  RoffText converted;
  bool bold = false;
  bool italic = false;
  for (std::size_t at = 0; at < text.size() && converted.error.empty();) {
    if (take_mark(text, at, converted.roff, bold, italic, converted.error)) continue;
    const std::size_t here = at;
    const std::optional<std::string> next = plain_character(text, at);
    if (!next) converted.error = unnamed_character_at(text, here);
    else converted.roff += *next;
  }
  if (bold || italic) converted.roff += "\\fR";
  // A line that begins with a dot or an apostrophe would be a request.
  if (!converted.roff.empty() && (converted.roff[0] == '.' || converted.roff[0] == '\'')) {
    converted.roff.insert(0, "\\&");
  }
  return converted;
}

}  // namespace manual
