// Reading runs of records for a scan: the bytes the file holds, deleted
// records with their flag, runs cut at the last record, the position left
// alone, and what another program appended or cut off seen at the next run.
#include <gtest/gtest.h>

#include <cstring>

#include "xbase/testing/test_support.h"

namespace xbase {
namespace {

using test::TempDir;

constexpr size_t kRecordLength = 22;   // NUMBER N 3, NAME C 10, CATAGORY C 8 after the flag

std::unique_ptr<Table> make_table(const TempDir& dir, int records, Sharing sharing = Sharing::kShared) {
  std::unique_ptr<Table> t;
  EXPECT_TRUE(Table::create(dir.path("T.DBF"), test::small_fields(), true, TableOptions{sharing, nullptr}, &t).ok());
  std::vector<uint8_t> bytes;
  for (int i = 0; i < records; ++i) {
    test::fill_small(*t, i, "k" + std::to_string(1000 + i), "c");
    bytes.insert(bytes.end(), t->record(), t->record() + kRecordLength);
  }
  EXPECT_TRUE(t->append_records(bytes, uint32_t(records)).ok());
  return t;
}

std::unique_ptr<Table> open_again(const TempDir& dir) {
  std::unique_ptr<Table> t;
  EXPECT_TRUE(Table::open(dir.path("T.DBF"), TableOptions{}, &t).ok());
  return t;
}

// Every record by runs of at most `per_run`, and the size of each run.
std::vector<uint8_t> read_by_runs(Table& t, size_t per_run, std::vector<uint32_t>* sizes) {
  std::vector<uint8_t> all, run(per_run * kRecordLength + 5);   // room for less than one more
  for (uint32_t first = 1;;) {
    uint32_t read = 0;
    Status s = t.read_run(first, run, &read);
    EXPECT_TRUE(s.ok()) << s.reason();
    if (!s.ok() || read == 0) return all;
    sizes->push_back(read);
    all.insert(all.end(), run.begin(), run.begin() + ptrdiff_t(read * kRecordLength));
    first += read;
  }
}

TEST(TableRuns, GiveTheRecordsAsTheFileHoldsThemDeletedOnesWithTheirFlag) {
  for (Sharing sharing : {Sharing::kShared, Sharing::kExclusive}) {
    SCOPED_TRACE(sharing == Sharing::kShared ? "shared" : "exclusive");
    TempDir dir;
    auto t = make_table(dir, 100, sharing);
    const std::vector<uint32_t> deleted = {1, 50, 100};
    ASSERT_TRUE(t->remove_records(deleted).ok());
    bool exists = false;
    ASSERT_TRUE(t->go(42, &exists).ok());
    std::vector<uint32_t> sizes;
    const std::vector<uint8_t> runs = read_by_runs(*t, 7, &sizes);
    EXPECT_EQ(sizes, std::vector<uint32_t>({7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 2}));
    const std::vector<uint8_t> file = test::read_file(dir.path("T.DBF"));
    const size_t at = size_t(t->header_length());
    ASSERT_GE(file.size(), at + runs.size());
    EXPECT_TRUE(std::equal(runs.begin(), runs.end(), file.begin() + ptrdiff_t(at)));
    for (uint32_t r : deleted) EXPECT_EQ(runs[(r - 1) * kRecordLength], '*') << r;
    EXPECT_EQ(t->record_number(), 42u) << "a run loads nothing and the position stays";
    EXPECT_EQ(test::get_field(*t, "NAME"), "k1041");
  }
}

TEST(TableRuns, ReadNothingOutsideTheRecordsOrIntoLessThanOne) {
  TempDir dir;
  auto t = make_table(dir, 10);
  std::vector<uint8_t> run(3 * kRecordLength);
  uint32_t read = 99;
  ASSERT_TRUE(t->read_run(11, run, &read).ok());
  EXPECT_EQ(read, 0u);
  ASSERT_TRUE(t->read_run(0, run, &read).ok());
  EXPECT_EQ(read, 0u);
  ASSERT_TRUE(t->read_run(1, std::span<uint8_t>(run).first(kRecordLength - 1), &read).ok());
  EXPECT_EQ(read, 0u);
  ASSERT_TRUE(t->read_run(9, run, &read).ok());
  EXPECT_EQ(read, 2u);
}

TEST(TableRuns, SeeWhatAnotherProgramAppendedOrCutOffAtTheNextRun) {
  TempDir dir;
  make_table(dir, 30)->close();
  auto reader = open_again(dir);
  std::vector<uint32_t> sizes;
  EXPECT_EQ(read_by_runs(*reader, 8, &sizes).size(), 30 * kRecordLength);
  {
    auto writer = open_again(dir);
    test::fill_small(*writer, 500, "appended", "c");
    bool not_unique = false;
    ASSERT_TRUE(writer->write(0, &not_unique).ok());
    ASSERT_TRUE(writer->close().ok());
  }
  sizes.clear();
  const std::vector<uint8_t> grown = read_by_runs(*reader, 8, &sizes);
  ASSERT_EQ(grown.size(), 31 * kRecordLength);
  EXPECT_EQ(std::string(grown.end() - 18, grown.end() - 8), "appended  ");
  test::truncate_file(dir.path("T.DBF"), uint64_t(reader->header_length()) + 12 * kRecordLength + 5);
  sizes.clear();
  EXPECT_EQ(read_by_runs(*reader, 8, &sizes).size(), 12 * kRecordLength) << "only whole records";
}

}  // namespace
}  // namespace xbase
