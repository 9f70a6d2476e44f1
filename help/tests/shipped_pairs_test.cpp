// The help pairs the build ships with the programs, each made from its
// program's plain text source: compact and sound, and holding every text of
// the source whole, as the store reads it. The texts to look for come from
// the sources themselves; what each program shows on F1 is tested with the
// program.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "help/source/help_source.h"
#include "help/store/help_pair_check.h"
#include "help/store/help_store.h"
#include "help_fixture.h"
#include "platform/testing/test_files.h"

namespace help::testing {
namespace {

using platform::testing::read_file;
using platform::testing::write_file;

struct ShippedPair {
  const char* base;    // the pair's name: BASE.hlp and BASE.ndx
  const char* source;  // its source, from the top of the tree
};

const ShippedPair kShippedPairs[] = {
    {"pantrix", "menu/help/pantrix.txt"},
    {"shop", "shop/help/shop.txt"},
    {"dishbook", "dishbook/help/dishbook.txt"},
    {"recipes", "recipes/help/recipes.txt"},
};

class ShippedPairsTest : public HelpStoreTest {
 protected:
  // The pair `base` copied into the scratch directory.
  void copy_pair(const std::string& base) {
    for (const char* suffix : {".hlp", ".ndx"}) {
      write_file(scratch / (base + suffix), read_file(std::string(SUITE_HELP_DIR) + "/" + base + suffix));
    }
  }
  // The text of help number n of the pair `base` as the store reads it,
  // without its form feed.
  static std::string stored_text(const std::string& base, std::int16_t n) {
    if (OPENHELP(base.c_str(), n) != 1) return "(no pair)";
    std::string text = "(no text)";
    if (READ_INDEX(n) == 1 && READ_HELP(H_NDX) == 1) text.assign(H_BUFFER, static_cast<std::size_t>(H_NDX.size - 1));
    EAT_GARBAGE(base.c_str());
    return text;
  }
  // The source's texts with the line ends the store keeps: CR LF.
  static std::vector<SourceText> source_texts(const ShippedPair& pair) {
    const auto parsed = parse_help_source(read_file(std::string(SUITE_SOURCE_DIR) + "/" + pair.source));
    if (std::holds_alternative<SourceError>(parsed)) {
      ADD_FAILURE() << pair.source << ":" << std::get<SourceError>(parsed).line << ": "
                    << std::get<SourceError>(parsed).reason;
      return {};
    }
    std::vector<SourceText> texts = std::get<std::vector<SourceText>>(parsed);
    for (SourceText& t : texts) {
      std::string crlf;
      for (const char c : t.text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
      t.text = crlf;
    }
    return texts;
  }
};

TEST_F(ShippedPairsTest, EachPairIsCompactAndSound) {
  for (const ShippedPair& pair : kShippedPairs) {
    SCOPED_TRACE(pair.base);
    const std::string base = std::string(SUITE_HELP_DIR) + "/" + pair.base;
    EXPECT_EQ(check_compact_pair(read_file(base + ".hlp"), read_file(base + ".ndx")), std::vector<std::string>{});
  }
}

TEST_F(ShippedPairsTest, EachPairHoldsEveryTextOfItsSourceWhole) {
  for (const ShippedPair& pair : kShippedPairs) {
    SCOPED_TRACE(pair.base);
    copy_pair(pair.base);
    const std::vector<SourceText> texts = source_texts(pair);
    EXPECT_GT(texts.size(), 1u) << "a source of real texts";
    for (const SourceText& text : texts) {
      // A real text: a heading line, a blank line, then its words.
      EXPECT_TRUE(text.text.starts_with(" ") && text.text.find("\r\n\r\n") != std::string::npos)
          << text.number << ": " << text.text;
      EXPECT_EQ(stored_text(pair.base, text.number), text.text) << text.number;
    }
  }
}

}  // namespace
}  // namespace help::testing
