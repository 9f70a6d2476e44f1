// Walking a group of equal keys with next_in_group: every record of the
// group in index order, the end found on the index key, and the position
// left where skip goes on from. Seeks of text shorter than the key: the key
// equal to the text padded with blanks wins over keys that only begin with
// it, even where such a key sorts before it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>

#include "xbase/testing/test_support.h"

namespace xbase {
namespace {

using test::TempDir;

constexpr size_t kRecordLength = 22;   // NUMBER N 3, NAME C 10, CATAGORY C 8 after the flag

std::string group_name(int g) { return "g" + std::to_string(100 + g); }

// Groups g100.. of sizes from 1 to 41, one of 130 (more than two pages of
// 10-byte keys), appended in a shuffled order; *members gets each group's
// record numbers in record order, which is their index order.
std::unique_ptr<Table> make_groups(const TempDir& dir, Sharing sharing, std::map<std::string, std::vector<uint32_t>>* members) {
  std::vector<std::string> names;
  for (int g = 0; g < 30; ++g)
    for (int k = 0; k < (g == 17 ? 130 : (g * 7) % 41 + 1); ++k) names.push_back(group_name(g));
  std::shuffle(names.begin(), names.end(), std::mt19937(7));
  std::unique_ptr<Table> t;
  EXPECT_TRUE(Table::create(dir.path("T.DBF"), test::small_fields(), true, TableOptions{sharing, nullptr}, &t).ok());
  int n;
  EXPECT_TRUE(t->create_index(dir.path("T1.NTX"), "NAME", false, &n).ok());
  std::vector<uint8_t> records;
  for (size_t r = 0; r < names.size(); ++r) {
    test::fill_small(*t, int(r % 900), names[r], "c");
    records.insert(records.end(), t->record(), t->record() + kRecordLength);
    (*members)[names[r]].push_back(uint32_t(r + 1));
  }
  EXPECT_TRUE(t->append_records(records, uint32_t(names.size())).ok());
  EXPECT_TRUE(t->select_index(0).ok());
  return t;
}

TEST(TableNavigation, NextInGroupWalksEachGroupAndStopsOnItsLastRecord) {
  for (Sharing sharing : {Sharing::kShared, Sharing::kExclusive}) {
    SCOPED_TRACE(sharing == Sharing::kShared ? "shared" : "exclusive");
    TempDir dir;
    std::map<std::string, std::vector<uint32_t>> members;
    auto t = make_groups(dir, sharing, &members);
    std::vector<uint32_t> deleted = {members["g105"][0], members["g117"][64]};
    ASSERT_TRUE(t->remove_records(deleted).ok());
    for (const auto& [name, records] : members) {
      SCOPED_TRACE(name);
      SeekResult found;
      ASSERT_TRUE(t->seek(name, &found).ok());
      ASSERT_EQ(found, SeekResult::kEqual);
      std::vector<uint32_t> walked = {t->record_number()};
      bool more = true;
      while (more) {
        ASSERT_TRUE(t->next_in_group(&more).ok());
        if (more) walked.push_back(t->record_number());
        ASSERT_EQ(test::get_field(*t, "NAME"), name) << "the record loaded is the group's";
      }
      EXPECT_EQ(walked, records) << "deleted records are walked too";
      EXPECT_EQ(t->record_number(), records.back());
      SkipResult step;
      ASSERT_TRUE(t->skip(1, &step).ok());   // on from the group's last record
      const auto next = members.upper_bound(name);
      if (next == members.end()) {
        EXPECT_EQ(step, SkipResult::kAfterLast);
      } else {
        EXPECT_EQ(step, SkipResult::kMoved);
        EXPECT_EQ(t->record_number(), next->second.front());
        ASSERT_TRUE(t->skip(-1, &step).ok());
        EXPECT_EQ(t->record_number(), records.back());
      }
    }
  }
}

TEST(TableNavigation, NextInGroupWithoutAGroupMovesNothing) {
  TempDir dir;
  std::map<std::string, std::vector<uint32_t>> members;
  auto t = make_groups(dir, Sharing::kShared, &members);
  bool more = true;
  ASSERT_TRUE(t->next_in_group(&more).ok());
  EXPECT_FALSE(more) << "no record loaded yet";
  SeekResult found;
  ASSERT_TRUE(t->seek("zzz", &found).ok());
  EXPECT_EQ(found, SeekResult::kNone);
  ASSERT_TRUE(t->next_in_group(&more).ok());
  EXPECT_FALSE(more) << "after the last key";
  ASSERT_TRUE(t->seek("g1", &found).ok());   // a prefix: the group of the key it landed on
  EXPECT_EQ(found, SeekResult::kPrefix);
  ASSERT_TRUE(t->next_in_group(&more).ok());
  EXPECT_EQ(more, members["g100"].size() > 1);
  ASSERT_TRUE(t->select_index(-1).ok());
  EXPECT_EQ(t->next_in_group(&more).number(), kSeekWithoutIndex);
}

TEST(TableNavigation, AShortTextFindsItsPaddedKeyBeforeKeysThatOnlyBeginWithIt) {
  TempDir dir;
  std::unique_ptr<Table> t;
  ASSERT_TRUE(Table::create(dir.path("T.DBF"), test::small_fields(), true, TableOptions{}, &t).ok());
  int n;
  ASSERT_TRUE(t->create_index(dir.path("T1.NTX"), "NAME", false, &n).ok());
  // Record numbers 1.. in this order; "AB" with a byte 1 and "C" after it
  // sorts before "AB" padded with blanks.
  const std::vector<std::string> names = {"ABC", "AB", "AB\x01" "C", "B", "AB", "ABD"};
  for (size_t r = 0; r < names.size(); ++r) {
    test::fill_small(*t, int(r), names[r], "c");
    bool not_unique;
    ASSERT_TRUE(t->write(0, &not_unique).ok());
  }
  ASSERT_TRUE(t->select_index(0).ok());
  struct Case {
    std::string text;
    SeekResult result;
    uint32_t record;   // 0: none
  };
  const Case cases[] = {
      {"AB", SeekResult::kEqual, 2},     // the first of the two equal keys, past record 3
      {"A", SeekResult::kPrefix, 3},     // the first key that begins with it
      {"ABC", SeekResult::kEqual, 1},
      {"AB\x01", SeekResult::kPrefix, 3},
      {"ABCA", SeekResult::kAfter, 6},   // no key begins with it: the next one above
      {"AA", SeekResult::kAfter, 3},
      {"B", SeekResult::kEqual, 4},
      {"C", SeekResult::kNone, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SeekResult found;
    ASSERT_TRUE(t->seek(c.text, &found).ok());
    EXPECT_EQ(found, c.result);
    if (c.record != 0) EXPECT_EQ(t->record_number(), c.record);
    else EXPECT_FALSE(t->loaded());
  }
}

}  // namespace
}  // namespace xbase
