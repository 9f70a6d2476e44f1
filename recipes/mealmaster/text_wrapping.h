// Running text broken into lines of a fixed width, as the directions of a
// recipe are both in MealMaster text and in the instruction lines.
#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace recipes {

// `text` wrapped into lines of at most `width` characters, breaking at
// blanks (a longer word is broken where the line is full).
std::vector<std::string> wrapped(const std::string& text, std::size_t width);

// The same lines handed one by one to `line` (a std::string_view, valid
// during the call), without making them into strings of their own where
// the text holds them as they are: an import wraps the directions of
// every recipe.
template <class LineSink>
void each_wrapped_line(std::string_view text, std::size_t width, LineSink&& line) {
  constexpr std::size_t kNone = std::string_view::npos;
  std::size_t begin = kNone;  // the line being filled, in `text`, while its words are one blank apart there
  std::size_t end = 0;
  std::string joined;  // else the line, made of its words
  bool in_joined = false;
  const auto length = [&] { return in_joined ? joined.size() : end - begin; };
  const auto flush = [&] {
    if (begin == kNone) return;
    line(in_joined ? std::string_view(joined) : text.substr(begin, end - begin));
    begin = kNone;
    in_joined = false;
  };
  std::size_t at = 0;
  while ((at = text.find_first_not_of(' ', at)) != kNone) {
    const std::size_t word_end = std::min(text.find(' ', at), text.size());
    std::string_view word = text.substr(at, word_end - at);
    at = word_end;
    if (begin != kNone && length() + 1 + word.size() > width) flush();
    while (word.size() > width) {
      line(word.substr(0, width));
      word.remove_prefix(width);
    }
    const std::size_t word_at = static_cast<std::size_t>(word.data() - text.data());
    if (begin == kNone) {
      begin = word_at;
      end = word_at + word.size();
    } else if (!in_joined && word_at == end + 1) {
      end = word_at + word.size();
    } else {
      if (!in_joined) joined.assign(text.substr(begin, end - begin));
      in_joined = true;
      joined += ' ';
      joined += word;
    }
  }
  flush();
}

}  // namespace recipes
