// The look for a folded word with 32 lanes: built with AVX2 instructions,
// and called only where the processor has them (folded_word.cpp asks).
#include <immintrin.h>

#include "platform/video/folded_scan.h"

namespace platform {
namespace {

struct Avx2Lanes {
  static constexpr std::size_t kWidth = 32;
  using Vector = __m256i;
  static Vector load(const std::uint8_t* at) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)); }
  static Vector all(std::uint8_t byte) { return _mm256_set1_epi8(char(byte)); }
  // The letter, its capital, or a byte of 128-255 (a signed byte below 0).
  static Vector may_be(Vector text, Vector case_bit, Vector letter) {
    return _mm256_or_si256(_mm256_cmpeq_epi8(_mm256_or_si256(text, case_bit), letter),
                           _mm256_cmpgt_epi8(_mm256_setzero_si256(), text));
  }
  static Vector both(Vector a, Vector b) { return _mm256_and_si256(a, b); }
  static std::uint64_t mask(Vector lanes) { return std::uint32_t(_mm256_movemask_epi8(lanes)); }
};

}  // namespace

std::size_t find_folded_avx2(const FoldedPattern& word, const std::uint8_t* bytes, std::size_t from,
                             std::size_t starts, std::size_t none) {
  return find_folded<Avx2Lanes>(word, bytes, from, starts, none);
}

}  // namespace platform
