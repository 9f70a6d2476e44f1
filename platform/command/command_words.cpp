/*
 * Splits and quotes command text. One index moves through the arguments, passed by reference to
 * the helpers, each of which leaves it at the first character it did not consume.
 */
#include "platform/command/command_words.h"

namespace platform {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

// Reads one word from `at` on (quotes taken off); stops at a blank or, outside
// quotes, at ">".
std::string read_word(std::string_view text, std::size_t& at) {
  std::string word;
  bool quoted = false;
  while (at < text.size()) {
    const char c = text[at];
    if (quoted) {
      // Must be tested before the closing quote below: "a""b" in quotes reads as a"b, one word.
      if (c == '"' && at + 1 < text.size() && text[at + 1] == '"') {
        word += '"';
        at += 2;
        continue;
      }
      if (c == '"') {
        quoted = false;
      } else {
        word += c;
      }
    } else if (c == '"') {
      // A quote does not end the word, so a"b c"d reads as ab cd. A quote left open runs to the
      // end of the text.
      quoted = true;
    } else if (is_blank(c) || c == '>') {
      break;
    } else {
      word += c;
    }
    ++at;
  }
  return word;
}

void skip_blanks(std::string_view text, std::size_t& at) {
  while (at < text.size() && is_blank(text[at])) ++at;
}

}  // namespace

CommandWords split_command_arguments(std::string_view arguments) {
  CommandWords result;
  std::size_t at = 0;
  while (true) {
    skip_blanks(arguments, at);
    if (at >= arguments.size()) break;
    if (arguments[at] == '>') {
      result.append = at + 1 < arguments.size() && arguments[at + 1] == '>';
      at += result.append ? 2 : 1;
      skip_blanks(arguments, at);
      // A later redirection replaces an earlier one: ">a >>b" leaves the name b with append set.
      result.output = read_word(arguments, at);
      continue;
    }
    const std::size_t start = at;
    std::string word = read_word(arguments, at);
    // Compares positions, not the word's length, so that "" is kept as an empty word.
    if (at > start) result.words.push_back(std::move(word));
  }
  return result;
}

std::string quoted_argument(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

}  // namespace platform
