/*
 * Tests check_pair and check_compact_pair, which take the bytes of a text file and its index and
 * return their findings as a list of sentences, empty when there is nothing to report. The first
 * accepts dead space and nodes in any order, while the second also wants a free-space count of 0
 * and the nodes end to end in number order. The pairs are built in memory and then altered. Whole
 * lists are compared, so the wording and the order of the findings are fixed here too.
 */
#include "help/store/help_pair_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pair_bytes.h"

namespace help::testing {
namespace {

TEST(HelpPairCheck, ASoundCompactPairHasNoFindings) {
  // The third text with its form feed has 8192 bytes, the largest size still accepted.
  const PairBytes pair = compact_pair({"one\r\n\f", kEmptyText, std::string(8191, 'x') + "\f"});
  EXPECT_TRUE(check_pair(pair.text, pair.index).empty());
  EXPECT_TRUE(check_compact_pair(pair.text, pair.index).empty());
}

TEST(HelpPairCheck, EachDamageIsNamed) {
  const PairBytes good = compact_pair({"one\f", "two\f"});  // nodes at 0 and 44
  struct Case {
    const char* what;
    std::string text;
    std::string index;
    std::string finding;
  };
  // Good nodes fill bytes 0-43 and 44-87. An entry at 80 with 4 bytes of text would need 40 + 4 =
  // 44 bytes and end at 124, past 88. Header characters are counted from 1, so byte 45 is
  // character 2 of node 2 and byte 64 is character 21. The 'a' there is a valid digit, but after
  // the 13 field digits only '0' is accepted.
  const Case cases[] = {
      {"half a record", good.text, good.index + "\1\2", "index: 20 bytes, not a whole number of 6-byte records"},
      {"no record 0", good.text, "\0\0", "index: no record 0"},
      {"record 0 not zero", good.text, entry_record(7, 0) + good.index.substr(6),
       "index: record 0 does not start with four zero bytes"},
      {"negative count", good.text, count_record(-1) + good.index.substr(6),
       "index: free-space count -1 is negative"},
      {"past the end", good.text, good.index + entry_record(80, 4),
       "entry 3: node at 80 of 44 bytes runs past the end of the text file (88 bytes)"},
      {"negative size", good.text, good.index.substr(0, 12) + entry_record(44, -3), "entry 2: size -3 is not 1-8192"},
      {"oversized", good.text, good.index.substr(0, 12) + entry_record(44, 8193),
       "entry 2: size 8193 is not 1-8192"},
      {"no form feed", good.text.substr(0, 87) + "x", good.index, "entry 2: text does not end in a form feed"},
      {"upper-case digit", std::string(good.text).replace(45, 1, "C"), good.index,
       "entry 2: header character 2 is byte 67, not a lower-case hexadecimal digit"},
      {"not zeros after the fields", std::string(good.text).replace(44 + 20, 1, "a"), good.index,
       "entry 2: header character 21 is byte 97, not the digit 0"},
  };
  for (const Case& c : cases) {
    // One damage must give one finding, so a check that fails may not set off others for the same
    // entry.
    EXPECT_EQ(check_pair(c.text, c.index), std::vector<std::string>{c.finding}) << c.what;
  }
}

TEST(HelpPairCheck, AnIndexThatLostTextsNamesWhatTheTextFileStillHolds) {
  std::vector<std::string> texts;
  for (int n = 1; n <= 14; ++n) texts.push_back("text " + std::to_string(n) + "\f");
  const PairBytes pair = compact_pair(texts);
  EXPECT_EQ(check_pair(pair.text, pair.index.substr(0, 10)),
            (std::vector<std::string>{"index: 10 bytes, not a whole number of 6-byte records",
                                      "text file: 14 nodes from byte 0 on that the index does not name"}));
  // 84 bytes hold record 0 and entries 1-13. Nodes 1-9 take 47 bytes and nodes 10-13 take 48, so
  // node 14 starts at 9 x 47 + 4 x 48 = 615.
  EXPECT_EQ(check_pair(pair.text, pair.index.substr(0, 6 * 14)),
            (std::vector<std::string>{"text file: 1 node from byte 615 on that the index does not name"}));
  EXPECT_TRUE(check_pair(pair.text + kDefaultHeaderText + "no form feed", pair.index).empty())
      << "bytes after the last form feed are no node";
}

TEST(HelpPairCheck, DeadSpaceAndACountAreNotCompact) {
  // Text 2 was replaced: its old node is dead space before the new one.
  const PairBytes compact = compact_pair({"one\f", "two\f"}, 43);
  // The dead node has 40 + 5 = 45 bytes and moves the new text 2 from 44 to 89. The count of 43
  // differs from that and still gives no finding: check_pair does not compare it with the space
  // really unused.
  PairBytes pair{compact.text.substr(0, 44) + kDefaultHeaderText + "dead\f" + compact.text.substr(44),
                 count_record(43) + entry_record(0, 4) + entry_record(89, 4)};
  EXPECT_TRUE(check_pair(pair.text, pair.index).empty());
  EXPECT_EQ(check_compact_pair(pair.text, pair.index),
            (std::vector<std::string>{"index: free-space count 43, not 0", "entry 2: node at 89, not at 44"}));
  // Each node is expected where the one of the previous entry ends. Entry 1 at 44 ends at 88, so
  // entry 2 is looked for there, and since it lies at 0 the nodes end at 44.
  const PairBytes swapped{compact.text, count_record(0) + entry_record(44, 4) + entry_record(0, 4)};
  EXPECT_EQ(check_compact_pair(swapped.text, swapped.index),
            (std::vector<std::string>{"entry 1: node at 44, not at 0", "entry 2: node at 0, not at 88",
                                      "text file: 88 bytes, the nodes end at 44"}));
}

}  // namespace
}  // namespace help::testing
