// The kit front: every operation's results as the table access layer
// relies on them.
#include <gtest/gtest.h>

#include <cstring>

#include "xbase/check/check.h"
#include "xbase/table/kit.h"
#include "xbase/testing/test_support.h"

namespace xbase {
namespace {

using test::TempDir;

// Every test starts with an empty table and two open indexes, so each write through kit_ has to
// keep both up to date. Calls answer with an int: negative for a refusal or an error, which
// last_error() then names, and otherwise a handle or a result code.
class KitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data_ = kit_.create_data(dir_.path("T.DBF"), test::small_fields(), true);
    ASSERT_GE(data_, 0) << kit_.last_status().reason();
    by_number_ = kit_.create_index(dir_.path("T1.NTX"), "NUMBER");
    by_name_ = kit_.create_index(dir_.path("T2.NTX"), "NAME");
    ASSERT_GE(by_name_, 0) << kit_.last_status().reason();
  }
  // Appends through the kit's buffer, as the layer does.
  void add(int number, const std::string& name) {
    // Record 0 does not exist, so go() answers 1 and leaves a blank record in the buffer. write(0)
    // then appends that buffer as a new record.
    ASSERT_EQ(kit_.go(0), 1);
    set("NUMBER", std::to_string(number), true);
    set("NAME", name, false);
    ASSERT_EQ(kit_.write(0), 0) << kit_.last_status().reason();
  }
  // Blanks the whole field before copying, so nothing of a longer old value remains. With `right`
  // the value ends at the field's last byte: "5" in the three bytes of NUMBER becomes "  5". The
  // value must not be longer than the field.
  void set(const std::string& field, const std::string& value, bool right) {
    // Field numbers count from 1, while the handles that field() takes count from 0.
    const Field* f = kit_.field(kit_.field_by_number(field == "NUMBER" ? 1 : field == "NAME" ? 2 : 3));
    uint8_t* p = kit_.record_buffer() + f->offset;
    std::memset(p, ' ', f->width);
    std::memcpy(right ? p + f->width - value.size() : p, value.data(), value.size());
  }
  std::string name() {
    // NAME starts at byte 4, after the deletion flag and the three bytes of NUMBER. For an
    // all-blank name find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is empty.
    std::string s(reinterpret_cast<char*>(kit_.record_buffer() + 4), 10);
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  // The tests rely on these record numbers. By name the order is 2, 4, 3, 1, 5, with records 2 and
  // 4 equal; by number it is 2, 3, 1, 4, 5, with records 1 and 4 equal.
  void fill() {
    add(5, "Bread");      // 1
    add(-12, "Apple");    // 2
    add(0, "Apple Pie");  // 3
    add(5, "Apple");      // 4
    add(999, "Zucchini"); // 5
  }

  // Members are destroyed in reverse order, so kit_ goes before the folder that holds its files.
  TempDir dir_;
  Kit kit_;
  int data_ = -1, by_number_ = -1, by_name_ = -1;
};

TEST_F(KitTest, AnEmptyTableHasNoFirstLastOrSeek) {
  EXPECT_EQ(kit_.record_count(), 0);
  EXPECT_EQ(kit_.select_index(by_name_), 0);
  EXPECT_EQ(kit_.first(), 3);
  EXPECT_EQ(kit_.last(), 3);
  EXPECT_EQ(kit_.seek("Apple"), 3);
  EXPECT_EQ(kit_.record_buffer()[0], 0);   // nothing loaded
}

TEST_F(KitTest, SeekAnswersEqualPrefixNextGreaterOrNone) {
  fill();
  ASSERT_EQ(kit_.select_index(by_name_), 0);
  struct {
    std::string text;
    int result;
    std::string positioned;
  } cases[] = {
      {"Apple", 0, "Apple"},                         // padded with blanks: equal
      {"Apple" + std::string(5, ' '), 0, "Apple"},   // the full width
      {"App", 1, "Apple"},                           // a key begins with it
      {"Apple P", 1, "Apple Pie"},
      {"Apples", 2, "Bread"},                        // on the next greater key
      {"B", 1, "Bread"},
      {"Carrot", 2, "Zucchini"},
      {"Zz", 3, ""},                                 // nothing at or after
  };
  for (auto& c : cases) {
    EXPECT_EQ(kit_.seek(c.text), c.result) << c.text;
    // A result of 3 finds no record, so there is no name to compare.
    if (c.result != 3) {
      EXPECT_EQ(name(), c.positioned) << c.text;
    }
  }
  // The first of equal keys, in the order they were added.
  ASSERT_EQ(kit_.seek("Apple"), 0);
  EXPECT_EQ(kit_.record_number(), 2);
  ASSERT_EQ(kit_.skip(1), 0);
  EXPECT_EQ(kit_.record_number(), 4);
}

// 6 lies between 5 and 999, so the seek stops on record 5. -100 does not fit the width and keys
// below all others, which leaves the seek on the lowest number, -12 in record 2; 1000 keys above
// all of them and finds nothing.
TEST_F(KitTest, NumericSeekTakesADouble) {
  fill();
  ASSERT_EQ(kit_.select_index(by_number_), 0);
  EXPECT_EQ(kit_.seek(5.0), 0);
  EXPECT_EQ(kit_.record_number(), 1);
  EXPECT_EQ(kit_.seek(-12.0), 0);
  EXPECT_EQ(kit_.seek(6.0), 2);
  EXPECT_EQ(kit_.record_number(), 5);
  EXPECT_EQ(kit_.seek(-100.0), 2);
  EXPECT_EQ(kit_.record_number(), 2);
  EXPECT_EQ(kit_.seek(1000.0), 3);
}

// The two ends differ. Skipping past the last record answers 3 and stays beyond the end, so one
// step back reaches the last record again. Skipping before the first answers 1 and stays on the
// first.
TEST_F(KitTest, SkipPastEitherEnd) {
  fill();
  ASSERT_EQ(kit_.select_index(by_name_), 0);
  ASSERT_EQ(kit_.last(), 0);
  EXPECT_EQ(name(), "Zucchini");
  EXPECT_EQ(kit_.skip(1), 3);
  EXPECT_EQ(kit_.skip(1), 3);
  EXPECT_EQ(kit_.skip(-1), 0);   // from the end back onto the last
  EXPECT_EQ(name(), "Zucchini");
  ASSERT_EQ(kit_.first(), 0);
  EXPECT_EQ(kit_.skip(-1), 1);   // before the start: positioned on the first
  EXPECT_EQ(kit_.record_number(), 2);
  EXPECT_EQ(name(), "Apple");
  std::vector<long> order;
  for (int r = kit_.first(); r == 0; r = kit_.skip(1)) order.push_back(kit_.record_number());
  EXPECT_EQ(order, (std::vector<long>{2, 4, 3, 1, 5}));
}

// go() picks a record by its number, so the next skip has to find that record's place in the
// index. Record 4 shows that the key alone is not enough: it is the second "Apple", and a step
// back must reach record 2.
TEST_F(KitTest, SkipAfterGoToRecordMovesInIndexOrder) {
  fill();
  ASSERT_EQ(kit_.select_index(by_name_), 0);
  ASSERT_EQ(kit_.go(3), 0);   // "Apple Pie"
  EXPECT_EQ(kit_.skip(1), 0);
  EXPECT_EQ(name(), "Bread");
  ASSERT_EQ(kit_.go(4), 0);
  EXPECT_EQ(kit_.skip(-1), 0);
  EXPECT_EQ(kit_.record_number(), 2);
}

// With five records, number 6 is just past the end. It answers 1 with a blank buffer, and a later
// go() to an existing record works as usual.
TEST_F(KitTest, GoToAMissingRecord) {
  fill();
  EXPECT_EQ(kit_.go(6), 1);
  EXPECT_EQ(kit_.record_buffer()[0], ' ');
  EXPECT_EQ(kit_.go(0), 1);
  EXPECT_EQ(kit_.go(2), 0);
  EXPECT_EQ(name(), "Apple");
}

TEST_F(KitTest, OverwriteMovesTheKeyAndADuplicateInAUniqueIndexIsRefused) {
  fill();
  // fill() leaves CATAGORY blank, so records 2 and 4 have equal keys here too. Creating the unique
  // index over them succeeds; only a later write that would add a duplicate is refused.
  int unique = kit_.create_index(dir_.path("T3.NTX"), "NAME+CATAGORY", true);
  ASSERT_GE(unique, 0) << kit_.last_status().reason();   // "Apple" twice: the first one only
  ASSERT_EQ(kit_.go(1), 0);
  set("NAME", "Apple", false);
  EXPECT_EQ(kit_.write(1), -2);
  EXPECT_EQ(kit_.last_error(), kKeyNotUnique);
  // The buffer still holds the refused name, so the record is read again to see what the file has.
  ASSERT_EQ(kit_.go(1), 0);
  EXPECT_EQ(name(), "Bread");   // nothing written
  set("NAME", "Avocado", false);
  EXPECT_EQ(kit_.write(1), 0);
  EXPECT_EQ(kit_.select_index(by_name_), 0);
  EXPECT_EQ(kit_.seek("Avocado"), 0);
  EXPECT_EQ(kit_.record_number(), 1);
  // The old key has left the index, so the seek lands on the next greater one, "Zucchini".
  EXPECT_EQ(kit_.seek("Bread"), 2);
  EXPECT_EQ(kit_.record_count(), 5);
}

TEST_F(KitTest, DeleteMarksTheRecordAndKeepsItsKeys) {
  fill();
  EXPECT_EQ(kit_.remove(3), 0);
  EXPECT_EQ(kit_.remove(9), 1);
  ASSERT_EQ(kit_.select_index(by_name_), 0);
  ASSERT_EQ(kit_.seek("Apple Pie"), 0);
  EXPECT_EQ(kit_.record_buffer()[0], '*');
  EXPECT_EQ(kit_.pack(), 0);
  EXPECT_EQ(kit_.record_count(), 4);
  // pack() drops the marked record together with its keys, so this seek now stops on "Bread".
  EXPECT_EQ(kit_.seek("Apple Pie"), 2);
  std::vector<std::string> findings;
  check_data_file(posix_file_system(), dir_.path("T.DBF"), &findings);
  check_index(posix_file_system(), dir_.path("T.DBF"), dir_.path("T1.NTX"), &findings);
  check_index(posix_file_system(), dir_.path("T.DBF"), dir_.path("T2.NTX"), &findings);
  // The streamed message is evaluated only when the check fails, so findings[0] is not touched
  // while the list is empty.
  EXPECT_TRUE(findings.empty()) << findings[0];
}

// The two kits are in one process, yet their record locks must still keep each other out. A
// missing record answers 1, not -2.
TEST_F(KitTest, ARecordLockedElsewhereAnswersMinusTwo) {
  fill();
  Kit other;
  ASSERT_GE(other.open_data(dir_.path("T.DBF")), 0) << other.last_status().reason();
  EXPECT_EQ(other.lock_record(5), -2);   // an appender holds its new records until it unlocks
  EXPECT_EQ(kit_.unlock_all(), 0);
  EXPECT_EQ(kit_.lock_record(1), 0);
  EXPECT_EQ(other.lock_record(1), -2);
  EXPECT_EQ(other.last_error(), kLock);
  EXPECT_EQ(other.lock_record(2), 0);
  EXPECT_EQ(kit_.lock_record(9), 1);
  EXPECT_EQ(kit_.unlock_all(), 0);
  EXPECT_EQ(other.lock_record(1), 0);
}

TEST_F(KitTest, ErrorNumbersOfTheClassification) {
  Kit k;
  EXPECT_EQ(k.first(), -1);
  EXPECT_EQ(k.last_error(), kNoDataFile);
  EXPECT_EQ(k.open_data(dir_.path("MISSING.DBF")), -1);
  EXPECT_EQ(k.last_error(), kOpenFile);
  test::write_file(dir_.path("JUNK.DBF"), std::vector<uint8_t>(300, 'x'));
  EXPECT_EQ(k.open_data(dir_.path("JUNK.DBF")), -1);
  EXPECT_EQ(k.last_error(), kNotDataFile);
  ASSERT_GE(k.open_data(dir_.path("T.DBF")), 0);
  EXPECT_EQ(k.seek("x"), -1);
  EXPECT_EQ(k.last_error(), kSeekWithoutIndex);
  EXPECT_EQ(k.open_index(dir_.path("JUNK.DBF")), -1);
  EXPECT_EQ(k.last_error(), kNotIndexFile);
  EXPECT_EQ(k.field_by_number(4), -1);
  EXPECT_EQ(k.field_by_number(3), 2);
  // The deletion flag, 3 bytes of NUMBER, 10 of NAME and 8 of CATAGORY.
  EXPECT_EQ(k.record_length(), 22);
  EXPECT_EQ(k.select_index(77), -1);
  EXPECT_EQ(k.select_data(77), -1);
  EXPECT_EQ(k.last_error(), kNoDataFile);
  // An index whose expression names a field this data file lacks.
  Kit other;
  std::vector<FieldSpec> fields = {{"PRICE", 'N', 5, 0}, {"NAME", 'C', 10, 0}};
  ASSERT_GE(other.create_data(dir_.path("O.DBF"), fields, true), 0);
  ASSERT_GE(other.create_index(dir_.path("O1.NTX"), "PRICE"), 0);
  other.close();
  EXPECT_EQ(k.open_index(dir_.path("O1.NTX")), -1);
  EXPECT_EQ(k.last_error(), kUnknownField);
}

TEST_F(KitTest, AnIndexMissingAKeyIsReported) {
  fill();
  // The appended records stay locked until they are released, so the kit must close before another
  // one can write record 3.
  kit_.close();
  {   // a program that renames record 3 without the name index
    Kit k;
    ASSERT_GE(k.open_data(dir_.path("T.DBF")), 0);
    ASSERT_EQ(k.go(3), 0);
    // Only the data file is open here, so T2.NTX keeps "Apple Pie" as the key of record 3.
    std::memcpy(k.record_buffer() + 4, "Lost      ", 10);
    ASSERT_EQ(k.write(3), 0);
  }
  Kit k;
  ASSERT_GE(k.open_data(dir_.path("T.DBF")), 0);
  int ix = k.open_index(dir_.path("T2.NTX"));
  ASSERT_EQ(k.select_index(ix), 0);
  ASSERT_EQ(k.go(3), 0);
  // To move on from record 3 the index is searched for its present key, "Lost", which it does not
  // hold. The answer is an error, not a step from some nearby key.
  EXPECT_EQ(k.skip(1), -1);
  EXPECT_EQ(k.last_error(), kIndexMissingKey);
  ASSERT_EQ(k.go(3), 0);
  std::memcpy(k.record_buffer() + 4, "Found", 5);   // the old key must leave the index
  EXPECT_EQ(k.write(3), -1);
  EXPECT_EQ(k.last_error(), kIndexMissingKey);
}

// The index handle is no longer valid once the data file is closed, and a second close is an
// error, not a silent success.
TEST_F(KitTest, CloseClosesTheIndexesToo) {
  fill();
  EXPECT_EQ(kit_.close(), 0);
  EXPECT_EQ(kit_.select_index(by_name_), -1);
  EXPECT_EQ(kit_.close(), -1);
  EXPECT_EQ(kit_.last_error(), kNoDataFile);
}

}  // namespace
}  // namespace xbase
