// A word found in code page 437 text without regard to case or accents: at
// every position, from a given one on, in texts shorter and longer than
// the lanes; and every way of looking (the widest lanes, sixteen, a byte
// at a time) giving what a plain search of the folded text gives, on many
// random texts.
#include "platform/video/folded_word.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/video/cp437_folding.h"

namespace platform {
namespace {

using Lanes = FoldedWord::Lanes;
constexpr Lanes kEveryWay[] = {Lanes::kWidest, Lanes::kSixteen, Lanes::kOne};

std::size_t find(const std::string& word, const std::string& text, std::size_t from = 0, Lanes lanes = Lanes::kWidest) {
  return FoldedWord(word).find_in(
      std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()), from, lanes);
}

struct FindCase {
  const char* name;
  const char* word;
  const char* text;
  std::size_t at;
};

class FoldedWordTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FoldedWordTest, StandsWhereThePlainSearchOfTheFoldedTextFindsIt) {
  for (Lanes lanes : kEveryWay) EXPECT_EQ(find(GetParam().word, GetParam().text, 0, lanes), GetParam().at);
}

constexpr std::size_t kNone = FoldedWord::npos;

INSTANTIATE_TEST_SUITE_P(
    Table, FoldedWordTest,
    ::testing::Values(FindCase{"capitals_in_the_text", "leek", "Potato LEEK Soup", 7},
                      FindCase{"capitals_in_the_word", "LEEK", "potato leek soup", 7},
                      FindCase{"accented_text_plain_word", "creme", "Cr\x8Ame fra\x8C" "che", 0},  // Crème fraîche
                      FindCase{"accented_word_plain_text", "fra\x8C" "che", "creme fraiche", 6},
                      FindCase{"accented_capital", "\x90pices", "des EPICES", 4},  // Épices
                      FindCase{"a_letter_of_its_own", "\x92" "ble", "\x91" "bleskiver", 0},  // Æble, æbleskiver
                      FindCase{"not_its_plain_letter", "aeble", "\x91" "bleskiver", kNone},
                      FindCase{"the_first_of_two", "ab", "xxabxxab", 2},
                      FindCase{"one_letter", "q", "Quince", 0},
                      FindCase{"at_the_very_end", "end", "the long text that has its word at the end", 39},
                      FindCase{"longer_than_the_text", "abcdef", "abc", kNone},
                      FindCase{"box_characters_are_no_letters", "aa", "\xC4\xC4\xB3\xC4", kNone},
                      FindCase{"nowhere", "lamb", "Leek and potato soup", kNone}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FoldedWord, IsFoundAtEveryPositionOfTextsAroundTheLanesWidths) {
  for (std::size_t length : {3, 15, 16, 17, 31, 32, 33, 63, 64, 65, 100, 200}) {
    for (std::size_t at = 0; at + 3 <= length; ++at) {
      std::string text(length, '.');
      text.replace(at, 3, "kI\x82");   // kIé
      for (Lanes lanes : kEveryWay) {
        EXPECT_EQ(find("kie", text, 0, lanes), at) << length << " " << at;
        EXPECT_EQ(find("KIE", text, at, lanes), at) << length << " " << at;
        EXPECT_EQ(find("kie", text, at + 1, lanes), kNone) << length << " " << at;
      }
    }
  }
}

TEST(FoldedWord, RarestLettersCountMost) {
  EXPECT_GT(FoldedWord("4711").rarity(), FoldedWord("card").rarity());
  EXPECT_GT(FoldedWord("quiz").rarity(), FoldedWord("tea").rarity());
  EXPECT_EQ(FoldedWord("Cr\x8Ame").folded(), "creme");
}

TEST(FoldedWord, EveryWayFindsWhatThePlainSearchFindsInRandomTexts) {
  // Letters in both cases, accented ones, blanks and box characters, so
  // that the quick look has much to pass over and much to compare.
  const std::string alphabet = "aAbBeE \x82\x90\x8A\x88nN\xA4\xA5\xC4\xB3" "1,";
  std::mt19937 random(35);
  const auto pick = [&](std::size_t length) {
    std::string s;
    for (std::size_t i = 0; i < length; ++i) s += alphabet[random() % alphabet.size()];
    return s;
  };
  int found = 0;
  for (int round = 0; round < 3000; ++round) {
    const std::string text = pick(random() % 150);
    const std::string word = pick(1 + random() % 4);
    const std::size_t from = random() % 20;
    const std::size_t plain = from > text.size() ? kNone : cp437_folded(text).find(cp437_folded(word), from);
    found += plain != kNone;
    for (Lanes lanes : kEveryWay) EXPECT_EQ(find(word, text, from, lanes), plain) << round;
  }
  EXPECT_GT(found, 300) << "the rounds found something often enough to count";
}

}  // namespace
}  // namespace platform
