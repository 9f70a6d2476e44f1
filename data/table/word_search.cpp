/*
 * Splits the search text into words once and orders their folded forms from rarest to commonest; a
 * record is then tested word by word and given up at the first word that stands in no single text
 * field.
 */
#include "data/table/word_search.h"

#include <algorithm>

namespace data {

WordSearch::WordSearch(std::string_view text) {
  constexpr std::string_view kSeparators = " \t";
  for (std::size_t at = text.find_first_not_of(kSeparators); at != std::string_view::npos;) {
    const std::size_t end = std::min(text.find_first_of(kSeparators, at), text.size());
    words_.emplace_back(text.substr(at, end - at));
    at = text.find_first_not_of(kSeparators, end);
  }
  for (const std::string& word : words_) rarest_first_.emplace_back(word);
  const auto rarer = [](const platform::FoldedWord& a, const platform::FoldedWord& b) {
    return a.rarity() > b.rarity();
  };
  std::stable_sort(rarest_first_.begin(), rarest_first_.end(), rarer);
}

bool WordSearch::found_in(std::span<const std::uint8_t> record, std::span<const std::uint8_t> fields) const {
  for (const platform::FoldedWord& word : rarest_first_) {
    const std::size_t last = word.folded().size() - 1;
    bool within_a_field = false;
    for (std::size_t p = word.find_in(record); p != platform::FoldedWord::npos && !within_a_field;
         p = word.find_in(record, p + 1)) {
      // A hit may straddle two fields or lie in a number: with fields 0 1 1 2 2, two bytes found
      // at 2 cover fields 1 and 2, so the search goes on.
      within_a_field = fields[p] != 0 && fields[p] == fields[p + last];
    }
    if (!within_a_field) return false;
  }
  return true;
}

}  // namespace data
