// Adding, updating and deleting records, the offer to pack after a delete,
// and the duplicate-key check.
#include <cstring>
#include <string>
#include <vector>

#include "data/table/table_internal.h"
#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"
#include "table_fixture.h"
#include "xbase/table/kit.h"

namespace data::testing {
namespace {

using Names = std::vector<std::string>;

// The fixture starts each test from three known people and offers the two checks the tests share:
// reading one record by name, and probing the lock from outside the handle under test.
class KeyedWritingTest : public TableTest {
 protected:
  // The people go in out of name order: Carl is record 1, Bob record 2 and Ann record 3. An index
  // walk that followed the file's own order would therefore fail, and the tests that look at raw
  // records depend on these numbers.
  std::int16_t family() {
    return people_with({person("Carl", "Oslo", 40), person("Bob", "Alta", 12), person("Ann", "Bergen", 30)});
  }
  // Reads the record with this name as the one read last.
  Person read(std::int16_t handle, const char* name) {
    // Only the name is filled in, which is enough for index 1. Unlocking at the end does not make
    // the handle forget the record, so a following TBL_UPDREC or TBL_DELREC still acts on it.
    Person p = person(name);
    EXPECT_EQ(TBL_SELINX(handle, 1), kTblOk);
    EXPECT_EQ(TBL_EXACT(handle, &p), kTblOk) << name;
    EXPECT_EQ(TBL_ULCKREC(handle), kTblOk);
    return p;
  }
  // Whether another holder of the table could take its lock now.
  static bool lock_is_free() {
    // A second Kit plays the other holder, with its own opening of the same file. lock_record
    // gives 0 when the lock was obtained, so any other result means that it is still held.
    xbase::Kit other;
    EXPECT_GE(other.open_data("PEOPLE.DBF"), 0);
    return other.lock_record(1) == 0;
  }
};

TEST_F(KeyedWritingTest, AnAddedRecordIsInEveryIndex) {
  const std::int16_t handle = family();
  Person p = person("Dora", "Alta", -3, "010203");
  ASSERT_EQ(TBL_ADDREC(handle, &p), kTblOk);
  EXPECT_EQ(records_in("PEOPLE.DBF"), 4);
  EXPECT_TRUE(lock_is_free()) << "adding releases the locks";
  EXPECT_EQ(names_in_order(handle, 1), (Names{"Ann", "Bob", "Carl", "Dora"}));
  // Index 2 goes by age, so -3 has to sort before 12, 30 and 40.
  EXPECT_EQ(names_in_order(handle, 2), (Names{"Dora", "Bob", "Ann", "Carl"}));
  // Index 3 goes by city and then by name: Bob and Dora in Alta, Ann in Bergen, Carl in Oslo.
  EXPECT_EQ(names_in_order(handle, 3), (Names{"Bob", "Dora", "Ann", "Carl"}));
  EXPECT_EQ(names_in_order(handle, 4), (Names{"Carl", "Bob", "Ann", "Dora"}));
}

TEST_F(KeyedWritingTest, UpdateWritesOverTheRecordReadLastAndMovesItsKeys) {
  const std::int16_t handle = family();
  Person p = read(handle, "Bob");
  std::strcpy(p.name, "Robert");
  p.age = 13;
  ASSERT_EQ(TBL_UPDREC(handle, &p), kTblOk);
  EXPECT_EQ(records_in("PEOPLE.DBF"), 3);
  // The first byte of an xBase record is its deletion flag, a blank for a live record, so the name
  // starts at the second byte. The record keeps its place as number 2.
  EXPECT_EQ(raw_record("PEOPLE.DBF", 2).substr(0, 7), " Robert");
  EXPECT_EQ(names_in_order(handle, 1), (Names{"Ann", "Carl", "Robert"}));
  EXPECT_EQ(names_in_order(handle, 2), (Names{"Robert", "Ann", "Carl"}));
  Person gone = person("Bob");
  EXPECT_EQ(TBL_EXACT(handle, &gone), kTblNoRecord);
}

TEST_F(KeyedWritingTest, UpdateAndDeleteWithoutARecordReadChangeNothing) {
  const std::int16_t handle = family();
  Person p = person("Nobody");
  // The handle is open but no search has been made on it, so there is no record to write over or
  // to mark.
  EXPECT_EQ(TBL_UPDREC(handle, &p), kTblNoRecord);
  EXPECT_EQ(TBL_DELREC(handle), kTblNoRecord);
  EXPECT_EQ(records_in("PEOPLE.DBF"), 3);
  EXPECT_TRUE(messages.empty()) << "no offer to pack";
}

TEST_F(KeyedWritingTest, DeleteAsksWhetherToPackOnTheMessageLine) {
  const std::int16_t handle = family();
  read(handle, "Bob");
  std::string prompt;
  std::uint8_t question_attribute = 0, answer_attribute = 0;
  // The prompt is gone again by the time TBL_DELREC returns, so the screen is sampled from this
  // hook, which runs just before the wait for a key.
  keys->set_before_wait([&] {
    prompt = display->row_text(23);
    question_attribute = display->attribute_at(23, 9);
    answer_attribute = display->attribute_at(23, 40);
  });
  CREATE_W(1, 1, 23, 80);  // the program's screen
  // The two colours differ so that the attributes sampled at column 9, the start of the question,
  // and at column 40, the start of YES, can be told apart.
  COLOUR[6] = 0x4E;
  COLOUR[3] = 0x1F;
  keys->push_bytes("n");
  ASSERT_EQ(TBL_DELREC(handle), kTblOk);
  // The whole row is compared: 9 blanks, 34 characters of prompt and 37 blanks make 80. The answer
  // begins at column 9 + 31 = 40.
  EXPECT_EQ(prompt, std::string(9, ' ') + "Do you want to PACK the file?  YES" + std::string(37, ' '));
  EXPECT_EQ(question_attribute, 0x4E);
  EXPECT_EQ(answer_attribute, 0x1F) << "the answer, preset to yes";
  EXPECT_EQ(WINPTR, WINBASE) << "the prompt's window is gone";
}

TEST_F(KeyedWritingTest, DeleteAnsweredNoMarksTheRecordAndKeepsItInTheFile) {
  const std::int16_t handle = family();
  read(handle, "Bob");
  keys->push_bytes("n");
  ASSERT_EQ(TBL_DELREC(handle), kTblOk);
  EXPECT_EQ(records_in("PEOPLE.DBF"), 3);
  // Without a pack only the flag byte changes, from a blank to an asterisk; Bob's data and the
  // record count stay. The index walks below must still leave him out.
  EXPECT_EQ(raw_record("PEOPLE.DBF", 2).substr(0, 4), "*Bob");
  EXPECT_TRUE(lock_is_free());
  EXPECT_EQ(names_in_order(handle, 1), (Names{"Ann", "Carl"}));
  EXPECT_EQ(names_in_order(handle, 2), (Names{"Ann", "Carl"}));
}

TEST_F(KeyedWritingTest, DeleteAnsweredYesPacksTheFileAndRebuildsTheIndexes) {
  const std::int16_t handle = family();
  read(handle, "Bob");
  press_enter();  // the preset answer
  ASSERT_EQ(TBL_DELREC(handle), kTblOk);
  EXPECT_EQ(records_in("PEOPLE.DBF"), 2);
  // Packing closes the gap, so Ann moves up from record 3 to record 2. Index entries made before
  // the pack would point at the old places, hence the walks below.
  EXPECT_EQ(raw_record("PEOPLE.DBF", 2).substr(0, 4), " Ann");
  EXPECT_TRUE(lock_is_free());
  EXPECT_EQ(names_in_order(handle, 1), (Names{"Ann", "Carl"}));
  EXPECT_EQ(names_in_order(handle, 3), (Names{"Ann", "Carl"}));
  EXPECT_EQ(names_in_order(handle, 4), (Names{"Carl", "Ann"}));
}

TEST_F(KeyedWritingTest, AfterAPackNoRecordIsTheOneReadLast) {
  const std::int16_t handle = family();
  read(handle, "Carl");
  press_enter();
  ASSERT_EQ(TBL_DELREC(handle), kTblOk);
  Person p = person("Eve");
  // Carl was record 1. A handle that still remembered that number after the pack would write Eve
  // over Bob.
  EXPECT_EQ(TBL_UPDREC(handle, &p), kTblNoRecord) << "record 1 is Bob's now";
  EXPECT_EQ(names_in_order(handle, 1), (Names{"Ann", "Bob"}));
}

TEST_F(KeyedWritingTest, DuplicateCheckFindsAnExistingKeyInTheIndexGiven) {
  const std::int16_t handle = family();
  struct Case {
    Person record;
    std::int16_t index;
    std::int16_t result;
  };
  // Each pair has one hit and one near miss. "Bobby" shows that the whole key is compared and not
  // just its start, and Bob in Oslo shows that city and name must match together, though each
  // occurs in the table.
  for (const Case& c : {Case{person("Bob"), 1, kTblDuplicate}, Case{person("Bobby"), 1, kTblOk},
                        Case{person("", "", 30), 2, kTblDuplicate}, Case{person("", "", 31), 2, kTblOk},
                        Case{person("Bob", "Alta"), 3, kTblDuplicate}, Case{person("Bob", "Oslo"), 3, kTblOk}}) {
    EXPECT_EQ(TBL_DUPCHK(handle, &c.record, c.index), c.result) << name_of(c.record) << " in " << c.index;
    // Callers count indexes from 1 while current_index counts from 0, so checking index 3 leaves 2
    // here.
    EXPECT_EQ(open_table(handle)->current_index, c.index - 1) << "the index checked stays the current one";
    EXPECT_TRUE(lock_is_free());
  }
}

TEST_F(KeyedWritingTest, DuplicateCheckLeavesTheRecordReadLastForTheUpdate) {
  const std::int16_t handle = family();
  Person p = read(handle, "Ann");
  std::strcpy(p.name, "Carl");
  // This check hits Carl's record 1. If that became the record read last, the update below would
  // overwrite Carl instead of Ann's record 3.
  EXPECT_EQ(TBL_DUPCHK(handle, &p, 1), kTblDuplicate);
  std::strcpy(p.name, "Anne");
  EXPECT_EQ(TBL_DUPCHK(handle, &p, 1), kTblOk);
  ASSERT_EQ(TBL_UPDREC(handle, &p), kTblOk);
  EXPECT_EQ(raw_record("PEOPLE.DBF", 3).substr(0, 5), " Anne");
  EXPECT_EQ(names_in_order(handle, 1), (Names{"Anne", "Bob", "Carl"}));
}

}  // namespace
}  // namespace data::testing
