// The look through text for a folded word (folded_word.h), written once
// for any width of the processor's vector registers: `Lanes` loads and
// compares that many bytes at a time. Each file that instantiates it does
// so for the instruction set it is compiled for, so everything here has
// internal linkage: no copy built for one processor is ever taken for
// another.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// What the look needs of a word.
struct FoldedPattern {
  const std::uint8_t* folded;   // the word folded
  std::size_t length;           // more than 0
  const std::uint8_t* fold;     // the folding of every byte
  // The two letters looked at first: their places in the word (first <=
  // second), the folded letters, and 0x20 where the letter is a-z (its
  // capital differs by that bit), else 0.
  std::size_t first, second;
  std::uint8_t first_letter, second_letter;
  std::uint8_t first_case, second_case;
};

namespace {

inline bool stands_at(const FoldedPattern& word, const std::uint8_t* text) {
  for (std::size_t i = 0; i < word.length; ++i)
    if (word.fold[text[i]] != word.folded[i]) return false;
  return true;
}

// The first of `starts` positions of `bytes` from `from` on where `word`
// stands, or `none`. `Lanes` gives: kWidth (16 or 32), Vector, load(at),
// all(byte), may_be(text, case_bit, letter) (all bits set in the lanes
// whose byte may be the letter folded), both(a, b) (the lanes set in both)
// and mask(vector) (a bit per lane).
template <class Lanes>
std::size_t find_folded(const FoldedPattern& word, const std::uint8_t* bytes, std::size_t from, std::size_t starts,
                        std::size_t none) {
  constexpr std::size_t kWidth = Lanes::kWidth;
  constexpr std::size_t kBlock = 64;   // positions a branch decides on
  const typename Lanes::Vector first = Lanes::all(word.first_letter), first_case = Lanes::all(word.first_case);
  const typename Lanes::Vector second = Lanes::all(word.second_letter), second_case = Lanes::all(word.second_case);
  // Bit i: the word may stand at position at + i.
  const auto candidates = [&](std::size_t at) -> std::uint64_t {
    return Lanes::mask(Lanes::both(Lanes::may_be(Lanes::load(bytes + at + word.first), first_case, first),
                                   Lanes::may_be(Lanes::load(bytes + at + word.second), second_case, second)));
  };
  const auto first_standing = [&](std::size_t at, std::uint64_t mask) {
    for (; mask != 0; mask &= mask - 1) {
      const std::size_t position = at + std::size_t(__builtin_ctzll(mask));
      if (stands_at(word, bytes + position)) return position;
    }
    return none;
  };
  std::size_t p = from;
  for (; p + kBlock <= starts; p += kBlock) {
    std::uint64_t mask = 0;
    for (std::size_t lane = 0; lane < kBlock; lane += kWidth) mask |= candidates(p + lane) << lane;
    if (mask == 0) continue;
    if (const std::size_t found = first_standing(p, mask); found != none) return found;
  }
  for (; p + kWidth <= starts; p += kWidth)
    if (const std::size_t found = first_standing(p, candidates(p)); found != none) return found;
  if (p < starts && starts >= kWidth) {
    // The last positions: the lanes that end at the last one, without the
    // positions before p, which were looked at.
    const std::size_t last = starts - kWidth;
    return first_standing(last, candidates(last) >> (p - last) << (p - last));
  }
  for (; p < starts; ++p)
    if (stands_at(word, bytes + p)) return p;
  return none;
}

}  // namespace
}  // namespace platform
