// Words to find in the text fields of records: what the user typed, split
// at blanks, each looked for without regard to case or accents
// (platform/video/folded_word.h). A record holds a word when the word
// stands within one of its text fields, also inside a longer word ("leek"
// is in "Leeks"); a record holds the search when it holds every word.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/video/folded_word.h"

namespace data {

class WordSearch {
 public:
  WordSearch() = default;
  // The words of `text`, code page 437, which blanks and tabs separate.
  explicit WordSearch(std::string_view text);

  bool empty() const { return words_.empty(); }
  // The words as typed, in their order.
  const std::vector<std::string>& words() const { return words_; }

  // Whether every word stands within one field of `record`. `fields` is as
  // long as `record` and tells for each of its bytes the field it belongs
  // to: the same non-zero number for the bytes of one text field, 0 for a
  // byte no word is looked for in (a deletion flag, a number). A search
  // without words is found in every record.
  bool found_in(std::span<const std::uint8_t> record, std::span<const std::uint8_t> fields) const;

 private:
  std::vector<std::string> words_;
  std::vector<platform::FoldedWord> rarest_first_;  // the order a record is tried in
};

}  // namespace data
