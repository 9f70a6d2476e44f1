// Runs of records for a scan, looked at through the view of the data file
// and, where there is none, read into a buffer: the bytes the file holds,
// deleted records with their flag, runs cut at the last record, the
// position left alone, what another program appended or cut off seen at
// the next run (a look at pages cut off under a view is
// platform/tests/file_view_test.cpp's).
#include <gtest/gtest.h>

#include <cstring>

#include "platform/testing/faulty_file_system.h"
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

std::unique_ptr<Table> open_again(const TempDir& dir, FileSystem* door = nullptr) {
  std::unique_ptr<Table> t;
  EXPECT_TRUE(Table::open(dir.path("T.DBF"), TableOptions{Sharing::kShared, door}, &t).ok());
  return t;
}

// Every record by runs of at most `per_run`, and the size of each run.
std::vector<uint8_t> look_by_runs(Table& t, uint32_t per_run, std::vector<uint32_t>* sizes) {
  std::vector<uint8_t> all;
  for (uint32_t first = 1;;) {
    uint32_t count = 0;
    size_t looked = 0;
    Status s = t.look_at_run(
        first, per_run,
        [&](std::span<const uint8_t> run) {
          looked = run.size();
          all.insert(all.end(), run.begin(), run.end());
        },
        &count);
    EXPECT_TRUE(s.ok()) << s.reason();
    if (!s.ok() || count == 0) return all;
    EXPECT_EQ(looked, count * kRecordLength);
    sizes->push_back(count);
    first += count;
  }
}

TEST(TableRuns, GiveTheRecordsAsTheFileHoldsThemDeletedOnesWithTheirFlag) {
  platform::FaultyFileSystem without_views(0);   // its files give no views, as a network file system's
  for (FileSystem* door : {static_cast<FileSystem*>(nullptr), static_cast<FileSystem*>(&without_views)}) {
    SCOPED_TRACE(door ? "without views" : "through views");
    TempDir dir;
    make_table(dir, 100)->remove_records(std::vector<uint32_t>{1, 50, 100});
    auto t = open_again(dir, door);
    bool exists = false;
    ASSERT_TRUE(t->go(42, &exists).ok());
    std::vector<uint32_t> sizes;
    const std::vector<uint8_t> runs = look_by_runs(*t, 7, &sizes);
    EXPECT_EQ(sizes, std::vector<uint32_t>({7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 2}));
    const std::vector<uint8_t> file = test::read_file(dir.path("T.DBF"));
    const size_t at = size_t(t->header_length());
    ASSERT_GE(file.size(), at + runs.size());
    EXPECT_TRUE(std::equal(runs.begin(), runs.end(), file.begin() + ptrdiff_t(at)));
    for (uint32_t r : {1, 50, 100}) EXPECT_EQ(runs[(r - 1) * kRecordLength], '*') << r;
    EXPECT_EQ(t->record_number(), 42u) << "a run loads nothing and the position stays";
    EXPECT_EQ(test::get_field(*t, "NAME"), "k1041");
  }
}

TEST(TableRuns, LookAtNothingOutsideTheRecords) {
  TempDir dir;
  auto t = make_table(dir, 10, Sharing::kExclusive);
  bool looked = false;
  const auto look = [&](std::span<const uint8_t>) { looked = true; };
  uint32_t count = 99;
  ASSERT_TRUE(t->look_at_run(11, 3, look, &count).ok());
  EXPECT_EQ(count, 0u);
  ASSERT_TRUE(t->look_at_run(0, 3, look, &count).ok());
  EXPECT_EQ(count, 0u);
  ASSERT_TRUE(t->look_at_run(1, 0, look, &count).ok());
  EXPECT_EQ(count, 0u);
  EXPECT_FALSE(looked);
  ASSERT_TRUE(t->look_at_run(9, 3, look, &count).ok());
  EXPECT_EQ(count, 2u);
}

TEST(TableRuns, SeeWhatAnotherProgramAppendedOrCutOffAtTheNextRun) {
  TempDir dir;
  make_table(dir, 30)->close();
  auto reader = open_again(dir);
  std::vector<uint32_t> sizes;
  EXPECT_EQ(look_by_runs(*reader, 8, &sizes).size(), 30 * kRecordLength);
  {
    auto writer = open_again(dir);
    test::fill_small(*writer, 500, "appended", "c");
    bool not_unique = false;
    ASSERT_TRUE(writer->write(0, &not_unique).ok());
    ASSERT_TRUE(writer->close().ok());
  }
  sizes.clear();
  const std::vector<uint8_t> grown = look_by_runs(*reader, 8, &sizes);
  ASSERT_EQ(grown.size(), 31 * kRecordLength);
  EXPECT_EQ(std::string(grown.end() - 18, grown.end() - 8), "appended  ");
  test::truncate_file(dir.path("T.DBF"), uint64_t(reader->header_length()) + 12 * kRecordLength + 5);
  sizes.clear();
  EXPECT_EQ(look_by_runs(*reader, 8, &sizes).size(), 12 * kRecordLength) << "only whole records";
}

}  // namespace
}  // namespace xbase
