#include "platform/video/folded_word.h"

#include <algorithm>

#include "platform/video/cp437_folding.h"
#include "platform/video/folded_scan.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

#if defined(SUITE_FOLDED_SCAN_AVX2)
// folded_word_avx2.cpp, built for processors with AVX2.
std::size_t find_folded_avx2(const FoldedPattern& word, const std::uint8_t* bytes, std::size_t from,
                             std::size_t starts, std::size_t none);
#endif

namespace {

// The letters from the commonest in English text to the rarest, then the
// digits; any other byte counts as rarer than all of them.
constexpr std::string_view kCommonestFirst = "etaoinsrhldcumfpgwybvkxjqz0123456789";

int rarity_of(std::uint8_t folded) {
  const std::size_t at = kCommonestFirst.find(char(folded));
  return int(at == std::string_view::npos ? kCommonestFirst.size() : at);
}

constexpr std::uint8_t kCaseBit = 0x20;   // 'a' - 'A'

std::uint8_t case_bit_of(std::uint8_t folded) { return folded >= 'a' && folded <= 'z' ? kCaseBit : 0; }

#if defined(__SSE2__)
// Sixteen lanes, which every x86-64 processor has.
struct Sse2Lanes {
  static constexpr std::size_t kWidth = 16;
  using Vector = __m128i;
  static Vector load(const std::uint8_t* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); }
  static Vector all(std::uint8_t byte) { return _mm_set1_epi8(char(byte)); }
  // The letter, its capital, or a byte of 128-255 (a signed byte below 0).
  static Vector may_be(Vector text, Vector case_bit, Vector letter) {
    return _mm_or_si128(_mm_cmpeq_epi8(_mm_or_si128(text, case_bit), letter),
                        _mm_cmplt_epi8(text, _mm_setzero_si128()));
  }
  static Vector both(Vector a, Vector b) { return _mm_and_si128(a, b); }
  static std::uint64_t mask(Vector lanes) { return std::uint32_t(_mm_movemask_epi8(lanes)); }
};
#endif

bool has_avx2() {
#if defined(SUITE_FOLDED_SCAN_AVX2)
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
#else
  return false;
#endif
}

}  // namespace

FoldedWord::FoldedWord(std::string_view word) : folded_(cp437_folded(word)) {
  // The rarest letter, then the rarest of the others (the same one for a
  // word of one letter).
  std::size_t rarest = 0;
  for (std::size_t i = 1; i < folded_.size(); ++i)
    if (rarity_of(std::uint8_t(folded_[i])) > rarity_of(std::uint8_t(folded_[rarest]))) rarest = i;
  std::size_t next = rarest;
  for (std::size_t i = 0; i < folded_.size(); ++i)
    if (i != rarest && (next == rarest || rarity_of(std::uint8_t(folded_[i])) > rarity_of(std::uint8_t(folded_[next]))))
      next = i;
  first_ = std::min(rarest, next);
  second_ = std::max(rarest, next);
  first_letter_ = std::uint8_t(folded_[first_]);
  second_letter_ = std::uint8_t(folded_[second_]);
  first_case_ = case_bit_of(first_letter_);
  second_case_ = case_bit_of(second_letter_);
  rarity_ = rarity_of(first_letter_) + rarity_of(second_letter_);
}

std::size_t FoldedWord::find_in(std::span<const std::uint8_t> text, std::size_t from) const {
  return find_in(text, from, Lanes::kWidest);
}

std::size_t FoldedWord::find_in(std::span<const std::uint8_t> text, std::size_t from, Lanes lanes) const {
  const FoldedPattern word{reinterpret_cast<const std::uint8_t*>(folded_.data()),
                           folded_.size(),
                           cp437_folding_table().data(),
                           first_,
                           second_,
                           first_letter_,
                           second_letter_,
                           first_case_,
                           second_case_};
  if (text.size() < word.length) return npos;
  const std::size_t starts = text.size() - word.length + 1;   // the positions the word fits at
#if defined(SUITE_FOLDED_SCAN_AVX2)
  if (lanes == Lanes::kWidest && has_avx2()) return find_folded_avx2(word, text.data(), from, starts, npos);
#endif
#if defined(__SSE2__)
  if (lanes != Lanes::kOne) return find_folded<Sse2Lanes>(word, text.data(), from, starts, npos);
#endif
  for (std::size_t p = from; p < starts; ++p)
    if (stands_at(word, text.data() + p)) return p;
  return npos;
}

}  // namespace platform
