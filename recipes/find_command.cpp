#include "recipes/find_command.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "data/table/recipe_search.h"
#include "data/table/recipe_table.h"
#include "data/table/status_messages.h"
#include "recipes/mealmaster/text_encoding.h"
#include "recipes/shell_table.h"
#include "runtime/services/message_line.h"

namespace recipes {
namespace {

constexpr const char* kProgram = "recipes";
constexpr int kFound = 0;
constexpr int kNothingFound = 1;
constexpr int kTrouble = 2;   // a wrong command line, a table that cannot be read

std::ostream* errors_stream = nullptr;

void complain(std::string_view what) { tell_error(*errors_stream, what); }
void complain_of_message(const char* message) { complain(message); }

int usage_error(std::string_view what) {
  *errors_stream << kProgram << ": " << what << "\nTry '" << kProgram << " --help' for more information.\n";
  return kTrouble;
}

// `word` with the capitals of Latin-1 in UTF-8 (U+00C0-U+00DE but the
// multiplication sign) as their small letters: code page 437 lacks many of
// them (È, Ô, Û) but has their small letters, and a search does not count
// case.
std::string with_small_latin1_letters(std::string_view word) {
  std::string small(word);
  for (std::size_t i = 0; i + 1 < small.size(); ++i) {
    const auto lead = std::uint8_t(small[i]), next = std::uint8_t(small[i + 1]);
    if (lead == 0xC3 && next >= 0x80 && next <= 0x9E && next != 0x97) small[i + 1] = char(next + 0x20);
  }
  return small;
}

// The words after --find, as the table holds text (code page 437), one
// text with blanks between them; nothing after telling what is wrong with
// the command line (`status` then holds the exit status).
std::optional<std::string> words_of(int argc, const char* const* argv, int& status) {
  std::string words;
  bool options_ended = false;
  for (int i = 2; i < argc; ++i) {
    const std::string_view word = argv[i];
    if (!options_ended && word == "--") {
      options_ended = true;
      continue;
    }
    if (!options_ended && word.size() > 1 && word[0] == '-') {
      status = usage_error("unknown option " + std::string(word));
      return std::nullopt;
    }
    const Cp437Text text = as_cp437(with_small_latin1_letters(word));
    if (text.replaced > 0) {
      *errors_stream << kProgram << ": \"" << word
                     << "\" has a character the recipe table cannot hold: no recipe holds it\n";
      status = kNothingFound;
      return std::nullopt;
    }
    words += text.text + ' ';
  }
  return words;
}

// Appends a field's text without its padding to `line`, the bytes that
// would break the line written as xbtool dump writes them (\t, \n, \r,
// \\), the letters of 128-255 in UTF-8.
void append_shown(std::string& line, const char* field, std::size_t width) {
  const std::string_view text(field, strnlen(field, width));
  const auto plain = [](char c) { return c != '\t' && c != '\n' && c != '\r' && c != '\\' && std::uint8_t(c) < 0x80; };
  if (std::all_of(text.begin(), text.end(), plain)) {
    line += text;
    return;
  }
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '\t': escaped += "\\t"; break;
      case '\n': escaped += "\\n"; break;
      case '\r': escaped += "\\r"; break;
      case '\\': escaped += "\\\\"; break;
      default: escaped += c; break;
    }
  }
  line += as_utf8(escaped);
}

int find_in_table(const data::WordSearch& words, std::ostream& out) {
  const std::optional<std::int16_t> table = open_shell_table(true, *errors_stream);  // a search changes no recipe
  if (!table) return kTrouble;
  const data::RecipesFound found = data::find_recipes(*table, words);
  TBL_CLOSE(*table);
  if (found.result != data::kTblOk) {
    if (found.result != data::kTblReported) {
      complain(std::string("the recipe table cannot be read: ") +
               data::screen_status_message(found.result).value_or(""));
    }
    return kTrouble;
  }
  constexpr std::size_t kWrittenAtOnce = 64 * 1024;
  std::string lines;
  for (const data::FoundRecipe& f : found.recipes) {
    char number[8];
    lines.append(number, std::to_chars(number, number + sizeof number, f.number).ptr);
    lines += '\t';
    append_shown(lines, f.name, sizeof f.name);
    lines += '\t';
    append_shown(lines, f.catagory, sizeof f.catagory);
    lines += '\n';
    if (lines.size() >= kWrittenAtOnce) {
      out.write(lines.data(), std::streamsize(lines.size()));
      lines.clear();
    }
  }
  // Flushed at the program's end, where a failure is told with its reason.
  out.write(lines.data(), std::streamsize(lines.size()));
  return found.recipes.empty() ? kNothingFound : kFound;
}

}  // namespace

bool asks_to_find(int argc, const char* const* argv) {
  return argc > 1 && argv[1] != nullptr && std::string_view(argv[1]) == "--find";
}

int find_from_command_line(int argc, const char* const* argv, std::ostream& out, std::ostream& errors) {
  errors_stream = &errors;
  int status = kTrouble;
  const std::optional<std::string> words = words_of(argc, argv, status);
  if (!words) return status;
  const data::WordSearch search(*words);
  if (search.empty()) return usage_error("--find needs a word");
  runtime::use_message_sink(&complain_of_message);
  status = find_in_table(search, out);
  runtime::use_message_sink(nullptr);
  return status;
}

}  // namespace recipes
