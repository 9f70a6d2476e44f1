// Finding words in the text fields of a record: case and code page 437
// accents folded, every word needed, each within one field (a word that
// runs from one field into the next is not found), at any position of the
// record.
#include "data/table/word_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>


namespace data {
namespace {

// A record of text fields laid out one after another, each padded with
// blanks to its width, with bytes of no field (numbers) between them
// where a field is written as "#N" (N digits).
struct Record {
  std::vector<std::uint8_t> bytes;
  std::vector<std::uint8_t> fields;
};

Record record_of(const std::vector<std::pair<std::string, std::size_t>>& fields) {
  Record r;
  std::uint8_t number = 0;
  for (const auto& [text, width] : fields) {
    const bool counted = text.empty() || text[0] != '#';
    ++number;
    for (std::size_t i = 0; i < width; ++i) {
      r.bytes.push_back(i < text.size() ? std::uint8_t(text[i]) : std::uint8_t(' '));
      r.fields.push_back(counted ? number : 0);
    }
  }
  return r;
}

bool found(const std::string& words, const Record& r) { return WordSearch(words).found_in(r.bytes, r.fields); }

// A record like a recipe's beginning: a flag, a number, a name, a category,
// three ingredient lines.
const Record kPie = record_of({{"#", 1},
                               {"#101", 3},
                               {"Cr\x8Ame Br\x96l\x82" "e Pie", 30},  // Crème Brûlée Pie
                               {"Desserts", 20},
                               {"Leeks, 2 washed", 30},
                               {"\x90PICES, a pinch", 30},  // ÉPICES
                               {"Butter, 1 cup", 30}});

struct WordCase {
  const char* name;
  const char* words;
  bool found;
};

class WordSearchTest : public ::testing::TestWithParam<WordCase> {};

TEST_P(WordSearchTest, FindsTheWordsInTheRecord) { EXPECT_EQ(found(GetParam().words, kPie), GetParam().found); }

INSTANTIATE_TEST_SUITE_P(
    Table, WordSearchTest,
    ::testing::Values(WordCase{"a_whole_field", "Desserts", true}, WordCase{"lower_case_of_capitals", "epices", true},
                      WordCase{"upper_case_of_small_letters", "LEEKS", true},
                      WordCase{"plain_letters_of_accented_ones", "creme brulee", true},
                      WordCase{"accented_letters_of_plain_ones", "d\x82sserts", true},  // dé
                      WordCase{"another_accent_on_the_same_letter", "BR\x9AL\x90" "E", true},  // BRÜLÉE
                      WordCase{"accented_capital_of_plain", "\x90pices", true},
                      WordCase{"inside_a_longer_word", "eek", true},
                      WordCase{"every_word_needed", "leeks cream", false},
                      WordCase{"several_words_in_several_fields", "pie butter pinch leeks", true},
                      WordCase{"the_same_word_twice", "pie pie", true},
                      WordCase{"blanks_and_tabs_between_words", "  pie \t  butter  ", true},
                      WordCase{"across_the_end_of_a_field", "piedesserts", false},
                      WordCase{"a_number_is_no_text", "101", false},
                      WordCase{"at_the_end_of_the_record", "cup", true},
                      WordCase{"punctuation_as_itself", "leeks,", true},
                      WordCase{"longer_than_sixteen", "creme brulee pie", true},
                      WordCase{"not_there", "lamb", false}),
    [](const ::testing::TestParamInfo<WordCase>& info) { return info.param.name; });

TEST(WordSearch, AWordFillingTwoFieldsEdgeToEdgeIsNotFound) {
  const Record r = record_of({{"ABCDEFGHIJKLMNOP", 16}, {"QRSTUVWXYZ", 16}});
  EXPECT_TRUE(found("mnop", r));
  EXPECT_TRUE(found("qrst", r));
  EXPECT_FALSE(found("opqr", r));
}

TEST(WordSearch, TheWordsAreKeptAsTyped) {
  EXPECT_EQ(WordSearch("  Cr\x8Ame  BRULEE ").words(), (std::vector<std::string>{"Cr\x8Ame", "BRULEE"}));
  EXPECT_TRUE(WordSearch(" \t ").empty());
  EXPECT_TRUE(found("", kPie)) << "no words: every record";
}

// A word at every position of a long field is found there and nowhere
// else: the quick look misses no lane, and the tail no position.
TEST(WordSearch, AWordIsFoundAtEveryPositionOfARecord) {
  for (std::size_t width : {std::size_t(5), std::size_t(16), std::size_t(17), std::size_t(70)}) {
    for (std::size_t at = 0; at + 3 <= width; ++at) {
      std::string text(width, '.');
      text.replace(at, 3, "Ab\x82");   // Abé
      const Record r = record_of({{text, width}});
      EXPECT_TRUE(found("abe", r)) << width << " " << at;
      EXPECT_TRUE(found("ab\x90", r)) << width << " " << at;   // abÉ
      EXPECT_FALSE(found("abf", r)) << width << " " << at;
    }
  }
}

}  // namespace
}  // namespace data
