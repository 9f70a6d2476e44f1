#include "recipes/mealmaster/text_lines.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace recipes {
namespace {

constexpr char kEndOfText = 0x1A;

bool ends_line(char c) { return c == '\r' || c == '\n' || c == kEndOfText; }

// Where the first byte at or after `from` stands that ends a line or the
// text, else the size. Eight bytes are looked at at once for one below
// 27, as the three are and little else is: every byte of an imported file
// passes here.
std::size_t line_end(std::string_view bytes, std::size_t from) {
  std::size_t at = from;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    constexpr std::uint64_t kBelow = kOnes * (kEndOfText + 1);
    while (at + 8 <= bytes.size()) {
      std::uint64_t word;
      std::memcpy(&word, bytes.data() + at, 8);
      // The high bit of the first byte below 27 is set, and of none before it.
      const std::uint64_t found = (word - kBelow) & ~word & kHighs;
      if (found == 0) {
        at += 8;
        continue;
      }
      const std::size_t first = at + static_cast<std::size_t>(std::countr_zero(found)) / 8;
      if (ends_line(bytes[first])) return first;
      at = first + 1;  // a tab, say: on after it
    }
  }
  while (at < bytes.size() && !ends_line(bytes[at])) ++at;
  return at;
}

}  // namespace

void LineSplitter::keep(std::string_view part) {
  const std::size_t room = kMostLineBytes - std::min(pending_.size(), kMostLineBytes);
  const std::size_t kept = std::min(room, part.size());
  pending_.append(part.substr(0, kept));
  left_out_ += part.size() - kept;
}

void LineSplitter::add(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size() && !ended_) {
    if (after_cr_) {
      after_cr_ = false;
      if (bytes[i] == '\n') {  // the LF of a CR LF
        ++i;
        continue;
      }
    }
    const std::size_t end = line_end(bytes, i);
    const std::string_view line = bytes.substr(i, end - i);
    if (end == bytes.size()) {  // the line goes on in the next piece
      keep(line);
      return;
    }
    if (bytes[end] == kEndOfText) {
      keep(line);
      ended_ = true;
      return;
    }
    if (pending_.empty()) {  // a whole line of this piece, as it is
      const std::size_t kept = std::min(line.size(), kMostLineBytes);
      line_(line.substr(0, kept), line.size() - kept);
    } else {
      keep(line);
      line_(pending_, left_out_);
      pending_.clear();
      left_out_ = 0;
    }
    after_cr_ = bytes[end] == '\r';
    i = end + 1;
  }
}

void LineSplitter::finish() {
  if (!pending_.empty()) line_(pending_, left_out_);
  pending_.clear();
  left_out_ = 0;
}

}  // namespace recipes
