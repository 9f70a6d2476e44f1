// Reading in index order: first and last, partial and exact searches, next
// and previous, deleted records passed over.
#include <cstring>
#include <string>
#include <vector>

#include "data/table/table_internal.h"
#include "table_fixture.h"

namespace data::testing {
namespace {

using Names = std::vector<std::string>;

// The indexes by number: 1 is the name, 2 the age, 3 the town and then the name, 4 the date of
// birth. A test that selects none reads in name order.
class KeyedReadingTest : public TableTest {
 protected:
  // Names in file order: three Apples among others, in no order.
  std::int16_t orchard() {
    // Tests count on this order, which gives the record numbers: Pear is 1, the Apples are 2
    // (Bergen), 4 (Oslo) and 6 (Alta), Banana is 7. A record put in between would shift them and
    // the order among equal keys.
    return people_with({person("Pear", "Oslo", 40), person("Apple", "Bergen", 12, "850101"),
                        person("Smith", "Oslo", -5, "900315"), person("Apple", "Oslo", 30),
                        person("Zebra", "Bergen", 999, "991231"), person("Apple", "Alta", -12, "900101"),
                        person("Banana", "Alta", 5)});
  }
  // Deletes the record the key of `p` finds first in the name index.
  void delete_first(std::int16_t handle, const char* name, const char* town) {
    Person p = person(name, town);
    // Index 3 holds town and name, so the pair tells the three Apples apart. It stays selected
    // afterwards: a caller that goes on by name has to select index 1 again.
    ASSERT_EQ(TBL_SELINX(handle, 3), kTblOk);
    ASSERT_EQ(TBL_EXACT(handle, &p), kTblOk);
    // TBL_DELREC reads this answer during the call, so it has to be queued before.
    keys->push_bytes("n");  // no pack
    ASSERT_EQ(TBL_DELREC(handle), kTblOk);
    messages.clear();
  }
};

TEST_F(KeyedReadingTest, AnEmptyTableHasNoFirstNoMatchAndItsLastIsTheEnd) {
  const std::int16_t handle = open_people();
  Person p = person("Apple");
  EXPECT_EQ(TBL_RESET(handle, &p), kTblNoRecord);
  EXPECT_EQ(TBL_PART(handle, &p), kTblNoRecord);
  EXPECT_EQ(TBL_EXACT(handle, &p), kTblNoRecord);
  EXPECT_EQ(TBL_LAST(handle, &p), kTblEnd);
  // All four calls share `p`, so this one check shows that none of them wrote to it.
  EXPECT_EQ(name_of(p), "Apple") << "the record keeps what it held";
  EXPECT_TRUE(messages.empty());
}

TEST_F(KeyedReadingTest, ExactSearchGivesTheGroupOfEqualKeysThenNoMoreMatches) {
  const std::int16_t handle = orchard();
  Person p = person("Apple");
  ASSERT_EQ(TBL_EXACT(handle, &p), kTblOk);
  EXPECT_EQ(std::string(p.town), "Bergen") << "equal keys come in the order they were added";
  EXPECT_EQ(p.age, 12);
  EXPECT_EQ(open_table(handle)->current_record, 2);
  EXPECT_EQ(TBL_NEXT(handle, &p), kTblOk);
  EXPECT_EQ(std::string(p.town), "Oslo");
  EXPECT_EQ(TBL_NEXT(handle, &p), kTblOk);
  EXPECT_EQ(std::string(p.town), "Alta");
  EXPECT_EQ(TBL_NEXT(handle, &p), kTblNoMoreMatches);
  EXPECT_EQ(std::string(p.town), "Alta") << "the record is left as it was";
  // The refused step leaves the position alone too: record 6, the Apple of Alta, is still the
  // current one.
  EXPECT_EQ(open_table(handle)->current_record, 6);
  // Backwards the group ends the same way.
  ASSERT_EQ(TBL_EXACT(handle, &p), kTblOk);
  EXPECT_EQ(TBL_PREV(handle, &p), kTblTop);
  // After the refused step back, record 2 must still be current: Next goes to record 4 and
  // Previous returns to 2, the Apple of Bergen.
  EXPECT_EQ(TBL_NEXT(handle, &p), kTblOk);
  EXPECT_EQ(TBL_PREV(handle, &p), kTblOk);
  EXPECT_EQ(std::string(p.town), "Bergen");
}

TEST_F(KeyedReadingTest, ExactSearchForAKeyNobodyHasFindsNothing) {
  const std::int16_t handle = orchard();
  // One name is a prefix of a key, one is longer than a key, one sorts before every key and one
  // after them all; an exact search takes no neighbour for any of them.
  for (const char* name : {"Appl", "Apples", "Aaa", "Zz"}) {
    Person p = person(name);
    EXPECT_EQ(TBL_EXACT(handle, &p), kTblNoRecord) << name;
    EXPECT_EQ(name_of(p), name);
  }
}

TEST_F(KeyedReadingTest, PartialSearchGoesOnPastTheGroupToTheEnd) {
  const std::int16_t handle = orchard();
  Person p = person("Apple");
  ASSERT_EQ(TBL_PART(handle, &p), kTblOk);
  Names names{name_of(p)};
  std::int16_t r;
  while ((r = TBL_NEXT(handle, &p)) == kTblOk) names.push_back(name_of(p));
  // A partial search sets no group, so Next passes from the last Apple to Banana and stops only at
  // the end of the index, with kTblEnd in place of kTblNoMoreMatches.
  EXPECT_EQ(r, kTblEnd);
  EXPECT_EQ(names, (Names{"Apple", "Apple", "Apple", "Banana", "Pear", "Smith", "Zebra"}));
  EXPECT_EQ(name_of(p), "Zebra");
}

TEST_F(KeyedReadingTest, PartialSearchForAPrefixFindsTheFirstNameNotBelowIt) {
  const std::int16_t handle = orchard();
  struct Case {
    const char* sought;
    const char* found;
  };
  // "Bb" sorts after Banana, so the next name, Pear, is found though it does not begin with the
  // text; the empty name sorts before all and gives the first record.
  for (const Case& c : {Case{"Smi", "Smith"}, Case{"B", "Banana"}, Case{"Ba", "Banana"}, Case{"Bb", "Pear"},
                        Case{"", "Apple"}, Case{"Zebra", "Zebra"}}) {
    Person p = person(c.sought);
    EXPECT_EQ(TBL_PART(handle, &p), kTblOk) << c.sought;
    EXPECT_EQ(name_of(p), c.found) << c.sought;
  }
  // "Zebras" sorts after Zebra, the last key, so no name is left that is not below it.
  Person p = person("Zebras");
  EXPECT_EQ(TBL_PART(handle, &p), kTblNoRecord);
}

TEST_F(KeyedReadingTest, PreviousFromTheFirstRecordIsTheTopAndLeavesTheRecord) {
  const std::int16_t handle = orchard();
  Person p{};
  ASSERT_EQ(TBL_RESET(handle, &p), kTblOk);
  const Person first = p;
  EXPECT_EQ(TBL_PREV(handle, &p), kTblTop);
  EXPECT_EQ(std::memcmp(&p, &first, sizeof p), 0);
  EXPECT_EQ(TBL_NEXT(handle, &p), kTblOk) << "the kit stays on the first record";
  // Oslo is the second Apple, record 4. Next could not have reached it in one step if the refused
  // Previous had moved off record 2.
  EXPECT_EQ(std::string(p.town), "Oslo");
}

TEST_F(KeyedReadingTest, LastAndPreviousWalkTheIndexBackwards) {
  const std::int16_t handle = orchard();
  Person p{};
  ASSERT_EQ(TBL_LAST(handle, &p), kTblOk);
  Names names{name_of(p)};
  std::int16_t r;
  while ((r = TBL_PREV(handle, &p)) == kTblOk) names.push_back(name_of(p));
  EXPECT_EQ(r, kTblTop);
  EXPECT_EQ(names, (Names{"Zebra", "Smith", "Pear", "Banana", "Apple", "Apple", "Apple"}));
}

TEST_F(KeyedReadingTest, ANumericIndexKeepsNumericOrderAndIsSearchedByValue) {
  const std::int16_t handle = orchard();
  // The ages behind these names are -12, -5, 5, 12, 30, 40 and 999. The searches below go by age
  // because index 2 is still the current one after this walk.
  EXPECT_EQ(names_in_order(handle, 2), (Names{"Apple", "Smith", "Banana", "Apple", "Apple", "Pear", "Zebra"}));
  Person p{};
  p.age = 30;
  ASSERT_EQ(TBL_EXACT(handle, &p), kTblOk);
  EXPECT_EQ(std::string(p.town), "Oslo");
  p = Person{};
  p.age = -6;
  // -6 lies between the keys -12 and -5: the exact search finds nothing and leaves `p` as it was,
  // so the partial search can use it again and stops at -5.
  EXPECT_EQ(TBL_EXACT(handle, &p), kTblNoRecord);
  ASSERT_EQ(TBL_PART(handle, &p), kTblOk);
  EXPECT_EQ(name_of(p), "Smith");
  EXPECT_EQ(p.age, -5);
}

TEST_F(KeyedReadingTest, AKeyOfTwoSegmentsIsSearchedByItsFirstPart) {
  const std::int16_t handle = orchard();
  // By town these are two of Alta, two of Bergen and three of Oslo, each town sorted by name.
  EXPECT_EQ(names_in_order(handle, 3), (Names{"Apple", "Banana", "Apple", "Zebra", "Apple", "Pear", "Smith"}));
  // With the name left empty the key sorts before every name of Oslo, so the search lands on the
  // first of them.
  Person p = person("", "Oslo");
  ASSERT_EQ(TBL_PART(handle, &p), kTblOk);
  EXPECT_EQ(name_of(p), "Apple");
  EXPECT_EQ(std::string(p.town), "Oslo");
  p = person("Pear", "Oslo");
  ASSERT_EQ(TBL_EXACT(handle, &p), kTblOk);
  // Smith of Oslo comes next in the index, but the exact key covers both segments, so sharing the
  // town does not make it a match.
  EXPECT_EQ(TBL_NEXT(handle, &p), kTblNoMoreMatches);
}

TEST_F(KeyedReadingTest, ADateIndexIsSearchedWithTheCenturyAndAPartialDate) {
  const std::int16_t handle = orchard();
  Person p = person("", "", 0, "90");  // any date from 1990 on
  ASSERT_EQ(TBL_SELINX(handle, 4), kTblOk);
  // "90" is searched as 19900000, which is above 19850101 and below 19900101, the date of the
  // Apple of Alta.
  ASSERT_EQ(TBL_PART(handle, &p), kTblOk);
  EXPECT_EQ(std::string(p.name), "Apple");
  EXPECT_EQ(std::string(p.born, 6), "900101");
  p = person("", "", 0, "900315");
  ASSERT_EQ(TBL_EXACT(handle, &p), kTblOk);
  EXPECT_EQ(std::string(p.name), "Smith");
  // Records without a date are keyed as blanks, before every date.
  p = person("", "", 0, "");
  // Pear, the Apple of Oslo and Banana have no date and share the blank key; Pear was added first
  // and so comes first.
  ASSERT_EQ(TBL_EXACT(handle, &p), kTblOk);
  EXPECT_EQ(std::string(p.name), "Pear");
  EXPECT_EQ(p.born[0], 0);
}

// The key text of a date: the century first, and a date given in part
// padded with '0' up to its length (so that it finds the first date it
// begins), while an empty date stays blank as the file stores it.
TEST_F(KeyedReadingTest, TheKeyOfADateHasItsCenturyAndAPartialDateEndsInZeros) {
  const std::int16_t handle = orchard();
  ASSERT_EQ(TBL_SELINX(handle, 4), kTblOk);
  const struct {
    const char* born;
    const char* key;
  } cases[] = {{"900315", "19900315"}, {"90", "19900000"}, {"9003", "19900300"}, {"", "        "}};
  for (const auto& c : cases) {
    const Person p = person("", "", 0, c.born);
    char key[kKeyTextSize];
    ASSERT_EQ(TBL_KEY(handle, &p, key), 8) << c.born;
    // Nine characters are compared though the key counts eight, to check the blank that follows it
    // as well.
    EXPECT_EQ(std::string(key, 9), std::string(c.key) + " ") << c.born;
  }
}

TEST_F(KeyedReadingTest, DeletedRecordsAreNeverReturned) {
  const std::int16_t handle = orchard();
  delete_first(handle, "Apple", "Alta");
  delete_first(handle, "Banana", "Alta");
  EXPECT_EQ(names_in_order(handle, 1), (Names{"Apple", "Apple", "Pear", "Smith", "Zebra"}));
  EXPECT_EQ(names_in_order(handle, 3), (Names{"Apple", "Zebra", "Apple", "Pear", "Smith"}))
      << "the first two in this order are gone: the first read passes over them";
  Person p = person("B");
  ASSERT_EQ(TBL_SELINX(handle, 1), kTblOk);
  ASSERT_EQ(TBL_PART(handle, &p), kTblOk);
  // Banana would be the first name not below "B"; as it is deleted, the search goes on to the next
  // live record.
  EXPECT_EQ(name_of(p), "Pear");
  delete_first(handle, "Zebra", "Bergen");
  ASSERT_EQ(TBL_SELINX(handle, 1), kTblOk);
  ASSERT_EQ(TBL_LAST(handle, &p), kTblOk);
  // Passing over works backwards too: from the deleted Zebra at the end, the last live record is
  // Smith.
  EXPECT_EQ(name_of(p), "Smith");
}

TEST_F(KeyedReadingTest, ADeletedRecordInsideAnExactGroupIsSkippedAndTheGroupGoesOn) {
  const std::int16_t handle = orchard();
  delete_first(handle, "Apple", "Oslo");  // the middle one
  ASSERT_EQ(TBL_SELINX(handle, 1), kTblOk);
  Person p = person("Apple");
  ASSERT_EQ(TBL_EXACT(handle, &p), kTblOk);
  EXPECT_EQ(std::string(p.town), "Bergen");
  EXPECT_EQ(TBL_NEXT(handle, &p), kTblOk);
  // Next steps from record 2 over the deleted record 4 to record 6, which has the same key and so
  // still belongs to the group.
  EXPECT_EQ(std::string(p.town), "Alta");
  EXPECT_EQ(TBL_NEXT(handle, &p), kTblNoMoreMatches);
}

TEST_F(KeyedReadingTest, WhenTheFirstOfAnExactGroupIsDeletedTheSearchGivesTheNextOneWithTheKey) {
  const std::int16_t handle = orchard();
  delete_first(handle, "Apple", "Bergen");
  ASSERT_EQ(TBL_SELINX(handle, 1), kTblOk);
  Person p = person("Apple");
  // The key leads to the deleted record 2 first; the search has to go on to record 4, and the
  // group then runs from there.
  ASSERT_EQ(TBL_EXACT(handle, &p), kTblOk);
  EXPECT_EQ(std::string(p.town), "Oslo");
  EXPECT_EQ(TBL_NEXT(handle, &p), kTblOk);
  EXPECT_EQ(std::string(p.town), "Alta");
  EXPECT_EQ(TBL_NEXT(handle, &p), kTblNoMoreMatches);

  // A key whose only record is deleted is not found, and no other key is.
  delete_first(handle, "Banana", "Alta");
  ASSERT_EQ(TBL_SELINX(handle, 1), kTblOk);
  p = person("Banana");
  // The live record after Banana is Pear. Passing over a deleted record must not turn an exact
  // search into a partial one, so the differing key counts as not found.
  EXPECT_EQ(TBL_EXACT(handle, &p), kTblNoRecord);
  EXPECT_EQ(name_of(p), "Banana");
  // A search that found nothing leaves no group in force to limit later reads.
  EXPECT_EQ(open_table(handle)->exact, 0);
  delete_first(handle, "Zebra", "Bergen");
  ASSERT_EQ(TBL_SELINX(handle, 1), kTblOk);
  p = person("Zebra");
  // Here the search runs off the end of the index, where the Banana case met another key; both
  // give kTblNoRecord.
  EXPECT_EQ(TBL_EXACT(handle, &p), kTblNoRecord) << "the last record of the index";
}

TEST_F(KeyedReadingTest, FirstRecordAndLastRecordEndAnExactGroup) {
  const std::int16_t handle = orchard();
  Person p = person("Apple");
  ASSERT_EQ(TBL_EXACT(handle, &p), kTblOk);
  // Reading the first record lifts the group's limit: the three steps go to records 4, 6 and 7.
  // With the limit still in force the third would give kTblNoMoreMatches.
  ASSERT_EQ(TBL_RESET(handle, &p), kTblOk);
  EXPECT_EQ(TBL_NEXT(handle, &p), kTblOk);
  EXPECT_EQ(TBL_NEXT(handle, &p), kTblOk);
  EXPECT_EQ(TBL_NEXT(handle, &p), kTblOk);
  EXPECT_EQ(name_of(p), "Banana");
  // `p` now holds Banana, so this is a group of one record; TBL_LAST has to lift it as well, or
  // the step from Zebra to Smith would be refused.
  ASSERT_EQ(TBL_EXACT(handle, &p), kTblOk);
  ASSERT_EQ(TBL_LAST(handle, &p), kTblOk);
  EXPECT_EQ(TBL_PREV(handle, &p), kTblOk);
  EXPECT_EQ(name_of(p), "Smith");
}

}  // namespace
}  // namespace data::testing
