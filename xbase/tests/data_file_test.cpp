// The data file: layout on disk, counts against file size, damaged headers.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/testing/fake_clock.h"
#include "xbase/check/check.h"
#include "xbase/data_file/dbf_format.h"
#include "xbase/files/endian.h"
#include "xbase/testing/test_support.h"

namespace xbase {
namespace {

using test::TempDir;

// Creates the table, replacing a file already there, and hands the open table to the caller. A
// gtest ASSERT_ cannot stand in a function that returns a value, so a failed create is reported
// with EXPECT and the test runs on with whatever pointer came back.
std::unique_ptr<Table> make(const std::string& path, const std::vector<FieldSpec>& fields,
                            Sharing sharing = Sharing::kExclusive) {
  std::unique_ptr<Table> t;
  Status s = Table::create(path, fields, true, TableOptions{sharing, nullptr}, &t);
  EXPECT_TRUE(s.ok()) << s.reason();
  return t;
}

// With a status pointer the caller judges the outcome and nothing is expected here, which lets a
// test await a refusal. Without one, a failed open counts as a test failure.
std::unique_ptr<Table> reopen(const std::string& path, Status* status = nullptr) {
  std::unique_ptr<Table> t;
  Status s = Table::open(path, TableOptions{Sharing::kShared, nullptr}, &t);
  if (status) *status = s;
  else EXPECT_TRUE(s.ok()) << s.reason();
  return t;
}

TEST(DataFile, RecipeLayoutIsDbaseThree) {
  TempDir dir;
  std::string path = dir.path("RECIPES.DBF");
  auto t = make(path, test::recipe_fields());
  // The flag byte comes first, then the fields. The header is 32 bytes, 32 for each of 37 fields
  // and one closing byte: 32 + 37 * 32 + 1 = 1217.
  EXPECT_EQ(t->record_length(), 1691);
  EXPECT_EQ(t->header_length(), 1217);
  t->close();
  std::vector<uint8_t> b = test::read_file(path);
  ASSERT_EQ(b.size(), 1218u);   // header and the end-of-file byte
  EXPECT_EQ(b[0], 0x03);
  EXPECT_EQ(get_le32(&b[4]), 0u);
  EXPECT_EQ(get_le16(&b[8]), 1217);
  EXPECT_EQ(get_le16(&b[10]), 1691);
  // Compared with an explicit length of 7, so that the zero byte after the name is checked too.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[32]), 7), std::string("NUMBER\0", 7));
  // Within a 32-byte descriptor the type letter is at 11 and the width at 16. The second
  // descriptor starts at 32 + 32 = 64.
  EXPECT_EQ(b[32 + 11], 'N');
  EXPECT_EQ(b[32 + 16], 3);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(&b[64]), 4), "NAME");
  EXPECT_EQ(b[64 + 16], 30);
  EXPECT_EQ(b[1216], 0x0D);
  EXPECT_EQ(b[1217], 0x1A);
  auto again = reopen(path);
  ASSERT_EQ(again->fields().size(), 37u);
  EXPECT_EQ(again->fields()[36].name, "REMARKS");
  // Offsets count from the start of the record, flag byte included: the field before starts at
  // 1618 and is 3 wide, and REMARKS fills the 70 bytes from 1621 to 1691.
  EXPECT_EQ(again->fields()[36].offset, 1621);
  EXPECT_EQ(again->fields()[35].offset, 1618);
}

TEST(DataFile, CreateRefusesToReplaceUnlessAsked) {
  TempDir dir;
  std::string path = dir.path("T.DBF");
  // The returned table is dropped at once, so its exclusive hold on the file has ended before the
  // next create.
  make(path, test::small_fields());
  std::unique_ptr<Table> t;
  EXPECT_EQ(Table::create(path, test::small_fields(), false, TableOptions{}, &t).number(), kCreateFile);
  EXPECT_TRUE(Table::create(path, test::small_fields(), true, TableOptions{}, &t).ok());
}

TEST(DataFile, BadFieldListsAreRefused) {
  TempDir dir;
  // In order: no fields, a name of 12 characters, a lower-case name, a number 20 wide, a width of
  // 0, type M, and one name used twice.
  std::vector<std::vector<FieldSpec>> bad = {
      {},
      {{"TOOLONGNAME1", 'C', 5, 0}},
      {{"lower", 'C', 5, 0}},
      {{"N", 'N', 20, 0}},
      {{"C", 'C', 0, 0}},
      {{"X", 'M', 10, 0}},
      {{"A", 'C', 5, 0}, {"A", 'C', 5, 0}},
  };
  for (auto& fields : bad) {
    std::unique_ptr<Table> t;
    // Replacing is allowed here, so a refusal can come from the field list but not from a file
    // already in the way.
    EXPECT_EQ(Table::create(dir.path("B.DBF"), fields, true, TableOptions{}, &t).number(), kBadFieldList);
  }
}

TEST(DataFile, BytesAreStoredAsGiven) {
  TempDir dir;
  std::string path = dir.path("T.DBF");
  auto t = make(path, test::small_fields());
  test::fill_small(*t, 1, "", "x");
  const uint8_t cp437[] = {0x81, 0x82, 0xA4, 0xE1, 0x00, 0x01, 0xFF, 'z', 0x20, 0x7F};
  // Written straight into the record buffer, past the flag byte and the 3 bytes of the first
  // field, over the whole 10-byte NAME. The zero byte in the middle is why memcpy and memcmp are
  // used and no string functions.
  std::memcpy(t->record() + 4, cp437, sizeof cp437);
  bool not_unique;
  // Record number 0 appends the buffer as a new record; another number writes that record in
  // place.
  ASSERT_TRUE(t->write(0, &not_unique).ok());
  t->close();
  std::vector<uint8_t> b = test::read_file(path);
  EXPECT_EQ(0, std::memcmp(&b[t->header_length() + 4], cp437, sizeof cp437));
}

// The header's date (year - 1900, month, day) is the table's clock's day
// when the file is made, written or packed.
TEST(DataFile, TheHeaderIsDatedByTheTablesClock) {
  TempDir dir;
  const std::string path = dir.path("T.DBF");
  const auto date_on_disk = [&] {
    const std::vector<uint8_t> b = test::read_file(path);
    return std::vector<int>{b[dbf::kYearAt], b[dbf::kMonthAt], b[dbf::kDayAt]};
  };
  // Declared before the table, so it outlives it: the options carry a pointer to this clock, and
  // later changes to it must reach the open table.
  platform::FakeClock clock(platform::LocalTime{.year = 1999, .month = 12, .day = 31});
  TableOptions options{Sharing::kExclusive, nullptr, &clock};
  std::unique_ptr<Table> t;
  ASSERT_TRUE(Table::create(path, test::small_fields(), true, options, &t).ok());
  EXPECT_EQ(date_on_disk(), (std::vector<int>{99, 12, 31}));
  clock.set(platform::LocalTime{.year = 2031, .month = 7, .day = 9});
  test::fill_small(*t, 1, "a", "x");
  bool not_unique;
  ASSERT_TRUE(t->write(0, &not_unique).ok());
  // 2031 - 1900 = 131: the year byte runs on past 99 and does not wrap to a two-digit year.
  EXPECT_EQ(date_on_disk(), (std::vector<int>{131, 7, 9}));
  clock.set(platform::LocalTime{.year = 2032, .month = 2, .day = 29});
  ASSERT_TRUE(t->pack().ok());
  EXPECT_EQ(date_on_disk(), (std::vector<int>{132, 2, 29}));
}

TEST(DataFile, CountComesFromTheFileSizeAndTheNextWriteMendsTheHeader) {
  TempDir dir;
  std::string path = dir.path("T.DBF");
  {
    auto t = make(path, test::small_fields());
    for (int i = 1; i <= 5; ++i) {
      test::fill_small(*t, i, "n" + std::to_string(i), "c");
      bool nu;
      ASSERT_TRUE(t->write(0, &nu).ok());
    }
  }
  // The whole file is 129 + 5 * 22 + 1 = 240 bytes. The last case cuts 26 of them (end byte, one
  // record, 3 bytes more), leaving 214: (214 - 129) / 22 gives 3 whole records, and the 19 bytes
  // of the fourth are not counted.
  struct Case {
    uint32_t header_count;
    uint64_t cut;    // bytes removed from the end
    uint32_t expect;
  } cases[] = {{9, 0, 5}, {2, 0, 5}, {5, 1, 5}, {5, 1 + 22 + 3, 3}};
  std::vector<uint8_t> original = test::read_file(path);
  for (const Case& c : cases) {
    test::write_file(path, original);
    test::patch_le32(path, 4, c.header_count);
    test::truncate_file(path, original.size() - c.cut);
    auto t = reopen(path);
    uint32_t n;
    ASSERT_TRUE(t->record_count(&n).ok());
    EXPECT_EQ(n, c.expect);
    // The flag tells whether the header disagreed with the size, in either direction: 9 and 2
    // against 5 both set it, while a missing end byte alone does not.
    EXPECT_EQ(t->count_mismatch_at_open(), c.header_count != c.expect);
    test::fill_small(*t, 77, "new", "c");
    bool nu;
    ASSERT_TRUE(t->write(0, &nu).ok());
    t->close();
    // The count written is the one found from the size plus the new record, not the header's old
    // number plus one: with 9 in the header and 5 records it becomes 6.
    EXPECT_EQ(get_le32(test::read_file(path).data() + 4), c.expect + 1);
  }
}

TEST(DataFile, GoToRecordZeroOrAMissingOneBlanksTheBuffer) {
  TempDir dir;
  auto t = make(dir.path("T.DBF"), test::small_fields());
  EXPECT_FALSE(t->loaded());
  // Starts as true, so the check below proves that go() itself stores false.
  bool exists = true;
  ASSERT_TRUE(t->go(0, &exists).ok());
  EXPECT_FALSE(exists);
  // All 22 bytes are blank, the flag byte included, so the emptied buffer has the form of a live
  // record.
  EXPECT_EQ(std::string(reinterpret_cast<char*>(t->record()), 22), std::string(22, ' '));
  test::fill_small(*t, 1, "a", "b");
  bool nu;
  ASSERT_TRUE(t->write(0, &nu).ok());
  ASSERT_TRUE(t->go(2, &exists).ok());
  EXPECT_FALSE(exists);
  ASSERT_TRUE(t->go(1, &exists).ok());
  EXPECT_TRUE(exists);
  EXPECT_EQ(test::get_field(*t, "NAME"), "a");
}

// Each damage gives "not a data file" with a reason, never a crash.
TEST(DataFile, DamagedHeadersAreRefusedWithAReason) {
  TempDir dir;
  std::string path = dir.path("T.DBF");
  make(path, test::small_fields());
  const std::vector<uint8_t> good = test::read_file(path);   // 3 fields: header 129 bytes
  struct Case {
    const char* what;
    std::function<void()> damage;
  } cases[] = {
      {"shorter than a header", [&] { test::truncate_file(path, 20); }},
      {"header length beyond the file", [&] { test::patch_le16(path, 8, 5000); }},
      {"header length too small", [&] { test::patch_le16(path, 8, 40); }},
      {"record length does not match", [&] { test::patch_le16(path, 10, 23); }},
      {"descriptors past the header", [&] { test::patch_file(path, 128, {'X'}); }},
      {"field width 0", [&] { test::patch_file(path, 32 + 16, {0}); }},
      {"field without name", [&] { test::patch_file(path, 64, {0}); }},
      {"more than 128 fields", [&] {
         // The lengths agree with the descriptors, so they give no ground for refusal: 130 fields
         // of width 1 and the flag byte make a record of 131, and the header is 32 + 32 * 130 + 1
         // = 4193 bytes.
         std::vector<uint8_t> b(32 + 32 * 130 + 1, 0);
         std::memcpy(b.data(), good.data(), 32);
         for (int i = 0; i < 130; ++i) {
           b[32 + 32 * i] = 'F';
           b[32 + 32 * i + 11] = 'C';
           b[32 + 32 * i + 16] = 1;
         }
         b.back() = 0x0D;
         put_le16(b.data() + 8, uint16_t(b.size()));
         put_le16(b.data() + 10, 131);
         test::write_file(path, b);
       }},
  };
  for (const Case& c : cases) {
    // Each case starts from the sound file again, so damages do not add up.
    test::write_file(path, good);
    c.damage();
    Status s;
    auto t = reopen(path, &s);
    EXPECT_EQ(s.number(), kNotDataFile) << c.what;
    EXPECT_FALSE(s.reason().empty());
  }
}

TEST(DataFile, AFileWithoutTheEndByteOpens) {
  TempDir dir;
  std::string path = dir.path("T.DBF");
  {
    auto t = make(path, test::small_fields());
    test::fill_small(*t, 1, "a", "b");
    bool nu;
    ASSERT_TRUE(t->write(0, &nu).ok());
  }
  // 129 + 22 = 151 bytes are left, which is exactly the header and one record.
  test::truncate_file(path, test::file_size(path) - 1);
  auto t = reopen(path);
  uint32_t n;
  ASSERT_TRUE(t->record_count(&n).ok());
  EXPECT_EQ(n, 1u);
}

// Alone with the file, every way of appending leaves the end-of-file byte
// right after the last record and nothing beyond it, whatever another
// program left after its records: nothing, the end byte, the end byte and
// a stray byte, or the start of a record it did not finish.
TEST(DataFile, AnExclusiveAppendEndsTheFileWithOneEndByteAfterTheLastRecord) {
  TempDir dir;
  const std::string path = dir.path("T.DBF");
  std::vector<uint8_t> three;   // the file with three records and no tail
  uint64_t records_end = 0;
  {
    auto t = make(path, test::small_fields());
    for (int i = 1; i <= 3; ++i) {
      test::fill_small(*t, i, "n" + std::to_string(i), "c");
      bool nu;
      ASSERT_TRUE(t->write(0, &nu).ok());
    }
    ASSERT_TRUE(t->close().ok());
    // Less the end byte: 129 + 3 * 22 = 195, where an appended record has to start.
    records_end = test::file_size(path) - 1;
    three = test::read_file(path);
    three.resize(size_t(records_end));
  }
  // The longest tail is 21 bytes, one short of a record, so it must not be counted as a fourth
  // record.
  const std::vector<std::vector<uint8_t>> tails = {
      {}, {0x1A}, {0x1A, 'x'}, {0x1A, 0x00}, std::vector<uint8_t>(21, 'z')};
  enum class Way { kWrite, kAppendRecords, kBulkLoad };
  for (const Way way : {Way::kWrite, Way::kAppendRecords, Way::kBulkLoad}) {
    for (const std::vector<uint8_t>& tail : tails) {
      SCOPED_TRACE("way " + std::to_string(int(way)) + ", a tail of " + std::to_string(tail.size()) + " bytes");
      std::vector<uint8_t> file = three;
      file.insert(file.end(), tail.begin(), tail.end());
      test::write_file(path, file);
      std::unique_ptr<Table> t;
      ASSERT_TRUE(Table::open(path, TableOptions{Sharing::kExclusive, nullptr}, &t).ok());
      test::fill_small(*t, 9, "added", "c");
      // Two copies of the filled record for the two ways that take a batch; write() takes the
      // single one in the buffer.
      std::vector<uint8_t> records(t->record(), t->record() + t->record_length());
      records.insert(records.end(), t->record(), t->record() + t->record_length());
      uint32_t added = 2;
      bool nu = false;
      switch (way) {
        case Way::kWrite:
          ASSERT_TRUE(t->write(0, &nu).ok());
          added = 1;
          break;
        case Way::kAppendRecords:
          ASSERT_TRUE(t->append_records(records, 2).ok());
          break;
        case Way::kBulkLoad:
          // Loading runs between begin_load and end_load, and the file is judged after both
          // end_load and close.
          ASSERT_TRUE(t->begin_load().ok());
          ASSERT_TRUE(t->load_records(records, 2).ok());
          ASSERT_TRUE(t->end_load().ok());
          break;
      }
      ASSERT_TRUE(t->close().ok());
      const std::vector<uint8_t> after = test::read_file(path);
      // The exact size shows that the old tail was overwritten and not kept ahead of the new
      // records: 195 + 22 + 1 = 218 after a write, 195 + 44 + 1 = 240 after the other two.
      ASSERT_EQ(after.size(), records_end + added * uint64_t(t->record_length()) + 1);
      EXPECT_EQ(after.back(), 0x1A);
      std::vector<std::string> found;
      check_data_file(posix_file_system(), path, &found);
      // gtest evaluates the streamed text when the check fails, so front() is not called on an
      // empty list.
      EXPECT_TRUE(found.empty()) << found.front();
    }
  }
}

// Files of other programs carry flags other than blank and '*': such a
// record reads as live whichever way it is reached, and the checker still
// names it.
TEST(DataFile, AStrayDeletionFlagReadsAsALiveRecord) {
  TempDir dir;
  std::string path = dir.path("T.DBF"), index = dir.path("T.NTX");
  {
    auto t = make(path, test::small_fields());
    for (const char* name : {"a", "b", "c", "d", "e"}) {
      test::fill_small(*t, 1, name, "x");
      bool nu;
      ASSERT_TRUE(t->write(0, &nu).ok());
    }
    int n;
    ASSERT_TRUE(t->create_index(index, "NAME", false, &n).ok());
  }
  const uint64_t third = 129 + 2 * 22;   // header 129 bytes, records 22
  // Byte 129 + 2 * 22 = 173 is the flag of record 3, named "c".
  test::patch_file(path, third, {'X'});
  auto t = reopen(path);
  int n;
  ASSERT_TRUE(t->open_index(index, &n).ok());
  auto walk = [&](int direction) {
    std::string names;
    bool found;
    Status s = direction > 0 ? t->first(&found) : t->last(&found);
    SkipResult r = SkipResult::kMoved;
    while (s.ok() && found && r == SkipResult::kMoved) {
      names += test::get_field(*t, "NAME");
      // The buffer shows a blank although the disk still holds 'X': the flag is made plain on
      // reading, and the file is left as it was.
      EXPECT_EQ(t->record()[0], ' ') << names;
      s = t->skip(direction, &r);
    }
    EXPECT_TRUE(s.ok()) << s.reason();
    return names;
  };
  // The names were written in alphabetical order, so record order (-1) and index order must give
  // the same walk. The index comes last and stays selected for the seek below.
  for (int order : {-1, n}) {
    ASSERT_TRUE(t->select_index(order).ok());
    EXPECT_EQ(walk(1), "abcde") << "order " << order;
    EXPECT_EQ(walk(-1), "edcba") << "order " << order;
  }
  SeekResult r;
  ASSERT_TRUE(t->seek("c", &r).ok());
  EXPECT_EQ(r, SeekResult::kEqual);
  EXPECT_EQ(t->record_number(), 3u);
  bool exists, nu;
  ASSERT_TRUE(t->go(3, &exists).ok());
  EXPECT_TRUE(exists);
  std::vector<std::string> f;
  check_data_file(posix_file_system(), path, &f);
  ASSERT_EQ(f.size(), 1u);
  // 88 is the character code of 'X'; the checker reads the byte on disk, not the blank that a
  // reader of the table gets.
  EXPECT_NE(f[0].find("record 3 has deletion flag 88"), std::string::npos) << f[0];
  ASSERT_TRUE(t->write(3, &nu).ok());   // written back, the record is plainly live
  EXPECT_EQ(test::read_file(path)[third], ' ');
}

}  // namespace
}  // namespace xbase
