/*
 * Turns a help source into numbered texts in one pass over its lines, stopping at the first fault.
 * An "@help" line closes the text before it and opens a new one, and later lines are appended to
 * the last text in the list. A text can only be judged once it is complete, so its trailing blank
 * lines and its length are dealt with at the next "@help" line or at the end of the source.
 */
#include "help/source/help_source.h"

#include <charconv>
#include <optional>
#include <set>

#include "help/store/help_format.h"

namespace help {
namespace {

constexpr std::string_view kTextStart = "@help ";
constexpr std::string_view kComment = "@#";

// Bytes above 127 fail whether char is signed or not: they are either negative or too large.
bool allowed_in_text(char c) { return c == '\t' || (c >= 32 && c < 127); }

// The length of `text` once every line feed has its CR.
std::size_t stored_length(const std::string& text) {
  // Lines are kept with a bare line feed here, so "a\nb\n" has 4 bytes but counts as 6.
  std::size_t length = text.size();
  for (const char c : text) length += c == '\n' ? 1 : 0;
  return length;
}

void drop_blank_lines_at_end(std::string& text) {
  while (text.size() >= 2 && text[text.size() - 1] == '\n' && text[text.size() - 2] == '\n') text.pop_back();
  // A text of blank lines only is cut down to a single line feed by the loop, and this empties it.
  if (text == "\n") text.clear();
}

}  // namespace

std::variant<std::vector<SourceText>, SourceError> parse_help_source(std::string_view source) {
  std::vector<SourceText> texts;
  std::set<int> numbers;
  int line_number = 0;
  int text_start_line = 0;
  // Checks the text collected last, if there is one. A fault is reported at that text's "@help"
  // line, not at the line where reading had got to.
  const auto finish_text = [&]() -> std::optional<SourceError> {
    if (texts.empty()) return std::nullopt;
    drop_blank_lines_at_end(texts.back().text);
    if (stored_length(texts.back().text) > static_cast<std::size_t>(format::kLongestText)) {
      return SourceError{text_start_line, "the text is longer than " + std::to_string(format::kLongestText) +
                                              " bytes with CR LF line ends"};
    }
    return std::nullopt;
  };

  while (!source.empty()) {
    ++line_number;
    const std::size_t end = source.find('\n');
    std::string_view line = source.substr(0, end);
    source = end == std::string_view::npos ? std::string_view() : source.substr(end + 1);
    // Takes off one CR; another one inside the line is refused by the character check below.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    if (line.starts_with(kComment)) continue;
    if (line.starts_with(kTextStart)) {
      // Has to run before the new text is added and text_start_line moves on, as it works on both.
      if (auto error = finish_text()) return *error;
      const std::string_view digits = line.substr(kTextStart.size());
      int number = 0;
      const auto [rest, fault] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
      // from_chars skips no blanks and stops at the first character that is not a digit, so "@help
      // 7 " with a blank at the end is refused, as is a number too large for an int.
      if (fault != std::errc() || rest != digits.data() + digits.size() || number < 1 ||
          number > format::kHighestHelpNumber) {
        return SourceError{line_number, "a help number is 1 to " + std::to_string(format::kHighestHelpNumber)};
      }
      if (!numbers.insert(number).second) {
        return SourceError{line_number, "help number " + std::to_string(number) + " is given twice"};
      }
      texts.push_back({static_cast<std::int16_t>(number), {}});
      text_start_line = line_number;
      continue;
    }
    // Comes after the two known forms; a bare "@help" without the blank behind it ends up here.
    if (line.starts_with('@')) return SourceError{line_number, "a line starting with @ is @help N or @# comment"};
    if (texts.empty()) {
      if (line.empty()) continue;
      return SourceError{line_number, "text before the first @help line"};
    }
    for (const char c : line) {
      if (!allowed_in_text(c)) return SourceError{line_number, "only printable ASCII and tabs are kept in help texts"};
    }
    texts.back().text.append(line);
    texts.back().text.push_back('\n');
  }
  if (auto error = finish_text()) return *error;
  return texts;
}

}  // namespace help
