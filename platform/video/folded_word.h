// A word looked for in code page 437 text without regard to case or
// accents (cp437_folding.h): "leek" stands in "LEEKS" and "creme" in
// "Crème". The text is looked through sixteen positions at a time for the
// word's two rarest letters at their distance; only where both may stand
// is the word compared in full. A byte of 128-255 may be an accented
// letter and is always compared in full.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace platform {

class FoldedWord {
 public:
  static constexpr std::size_t npos = std::string_view::npos;

  // `word` in code page 437, not empty.
  explicit FoldedWord(std::string_view word);

  const std::string& folded() const { return folded_; }
  // How rare the word's two rarest letters are in typical text (a rank,
  // not a count; greater is rarer): of several words, the rarest is best
  // looked for first.
  int rarity() const { return rarity_; }

  // The first position of `text` from `from` on where the word stands,
  // folded; npos when there is none.
  std::size_t find_in(std::span<const std::uint8_t> text, std::size_t from = 0) const;

  // The ways to look: the widest lanes the processor has, sixteen (what
  // every x86-64 processor has), or a byte at a time. Each finds the same;
  // the choice is for tests, which hold them to it.
  enum class Lanes { kWidest, kSixteen, kOne };
  std::size_t find_in(std::span<const std::uint8_t> text, std::size_t from, Lanes lanes) const;

 private:
  std::string folded_;
  // The two letters looked at first: their places in the word (first <=
  // second), the folded letters, and 0x20 where the letter is a-z (its
  // capital differs by that bit), else 0.
  std::size_t first_ = 0, second_ = 0;
  std::uint8_t first_letter_ = 0, second_letter_ = 0;
  std::uint8_t first_case_ = 0, second_case_ = 0;
  int rarity_ = 0;
};

}  // namespace platform
