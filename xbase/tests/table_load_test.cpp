// Bulk loads: records in batches as one change, the open indexes built from
// the keys collected, what a load refuses, and a load left unfinished.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/testing/faulty_file_system.h"
#include "xbase/check/check.h"
#include "xbase/testing/test_support.h"

namespace xbase {
namespace {

using test::TempDir;

// These tests load records in bulk into a small table with two indexes, then judge the result
// through seeks, counts and a check of the closed files. The helpers derive a record's number and
// name from its zero-based position r, so a test can compute which record holds which key; that
// record gets record number r + 1. A load runs as begin_load, any number of load_records calls,
// then end_load. Tests that call findings close the table first, so the checkers read what reached
// the files.
struct Files {
  std::string data, by_number, by_name;
};

Files files_in(const TempDir& dir) { return {dir.path("T.DBF"), dir.path("T1.NTX"), dir.path("T2.NTX")}; }

// A table of `records` appended one by one, names n1000.., numbers r % 7,
// with both indexes open.
std::unique_ptr<Table> make_table(const Files& f, int records, Sharing sharing, FileSystem* fs = nullptr) {
  std::unique_ptr<Table> t;
  EXPECT_TRUE(Table::create(f.data, test::small_fields(), true, TableOptions{sharing, fs}, &t).ok());
  int n;
  EXPECT_TRUE(t->create_index(f.by_number, "NUMBER", false, &n).ok());
  EXPECT_TRUE(t->create_index(f.by_name, "NAME", false, &n).ok());
  for (int r = 0; r < records; ++r) {
    test::fill_small(*t, r % 7, "n" + std::to_string(1000 + r), "old");
    bool not_unique;
    EXPECT_TRUE(t->write(0, &not_unique).ok());
  }
  return t;
}

// Loads records first .. first + count - 1 (numbers r % 7, names
// n1000 + r) in batches of `batch`.
Status load(Table& t, int first, int count, int batch) {
  // If this fails, the loop is never entered and the error is returned as it is.
  Status s = t.begin_load();
  for (int at = first; s.ok() && at < first + count; at += batch) {
    std::vector<uint8_t> records;
    // The last batch may be short: 3000 records by 128 make 23 full batches and one of 56.
    const int n = std::min(batch, first + count - at);
    for (int r = at; r < at + n; ++r) {
      // The table's own record buffer serves as scratch space here; its bytes are copied out
      // before the next pass overwrites them.
      test::fill_small(t, r % 7, "n" + std::to_string(1000 + r), "new");
      records.insert(records.end(), t.record(), t.record() + t.record_length());
    }
    s = t.load_records(records, uint32_t(n));
  }
  // After a failed batch the load is left without end_load, and the caller gets the batch's error.
  return s.ok() ? t.end_load() : s;
}

std::vector<std::string> findings(const Files& f) {
  std::vector<std::string> found;
  check_data_file(posix_file_system(), f.data, &found);
  check_index(posix_file_system(), f.data, f.by_number, &found);
  check_index(posix_file_system(), f.data, f.by_name, &found);
  return found;
}

TEST(TableLoad, LoadsOntoATableWithItsIndexesOpen) {
  for (Sharing sharing : {Sharing::kShared, Sharing::kExclusive}) {
    SCOPED_TRACE(sharing == Sharing::kShared ? "shared" : "exclusive");
    TempDir dir;
    const Files f = files_in(dir);
    auto t = make_table(f, 40, sharing);
    ASSERT_TRUE(load(*t, 40, 3000, 128).ok());
    uint32_t count = 0;
    ASSERT_TRUE(t->record_count(&count).ok());
    EXPECT_EQ(count, 3040u);
    // Index numbers follow the order of creation in make_table: 0 is by NUMBER, 1 by NAME.
    ASSERT_TRUE(t->select_index(0).ok());   // equal numbers in record order
    SeekResult found;
    ASSERT_TRUE(t->seek(3.0, &found).ok());
    std::vector<uint32_t> group = {t->record_number()};
    for (bool more = true; more;) {
      ASSERT_TRUE(t->next_in_group(&more).ok());
      // When more comes back false there was no further record, so adding the number again would
      // count the last one twice.
      if (more) group.push_back(t->record_number());
    }
    // The expected group is 4, 11, 18 and so on up to 3035. It spans both origins: 39 is the last
    // appended member, 46 the first loaded one.
    std::vector<uint32_t> threes;
    for (uint32_t r = 1; r <= 3040; ++r)
      if ((r - 1) % 7 == 3) threes.push_back(r);
    EXPECT_EQ(group, threes);
    ASSERT_TRUE(t->select_index(1).ok());
    // n4039 is r = 3039, the last record loaded; "new" below tells it from the appended ones,
    // which hold "old".
    ASSERT_TRUE(t->seek("n4039", &found).ok());
    EXPECT_EQ(found, SeekResult::kEqual);
    EXPECT_EQ(test::get_field(*t, "CATAGORY"), "new");
    ASSERT_TRUE(t->close().ok());
    std::vector<std::string> found_by_check = findings(f);
    // The streamed message is evaluated only on failure, so front() is not called on an empty
    // vector.
    EXPECT_TRUE(found_by_check.empty()) << found_by_check.front();
  }
}

TEST(TableLoad, ALoadIsOneChangeHoweverManyItsBatches) {
  long syncs[2];
  for (int batches : {1, 25}) {
    TempDir dir;
    const Files f = files_in(dir);
    // Declared before the table that uses it, so it is destroyed after it.
    platform::FaultyFileSystem counting(platform::FaultyFileSystem::kSync);
    auto t = make_table(f, 10, Sharing::kShared, &counting);
    ASSERT_TRUE(t->checkpoint().ok());   // the appends' logged changes flushed: the load begins with that
    const long before = counting.calls();
    // The same 500 records go in as one batch of 500, then as 25 batches of 20.
    ASSERT_TRUE(load(*t, 10, 500, 500 / batches).ok());
    syncs[batches == 1 ? 0 : 1] = counting.calls() - before;
  }
  EXPECT_EQ(syncs[0], syncs[1]);
  EXPECT_LE(syncs[1], 5) << "the journal twice, the data file, each of two indexes";
}

TEST(TableLoad, WhatALoadRefuses) {
  TempDir dir;
  const Files f = files_in(dir);
  auto t = make_table(f, 5, Sharing::kShared);
  std::vector<uint8_t> one(size_t(t->record_length()), ' ');
  EXPECT_EQ(t->load_records(one, 1).number(), kBadArgument) << "no load under way";
  EXPECT_EQ(t->end_load().number(), kBadArgument);
  ASSERT_TRUE(t->begin_load().ok());
  EXPECT_EQ(t->begin_load().number(), kBadArgument) << "one at a time";
  EXPECT_EQ(t->load_records(one, 2).number(), kBadArgument) << "records that do not fill their count";
  bool not_unique;
  test::fill_small(*t, 1, "other", "c");
  EXPECT_EQ(t->write(0, &not_unique).number(), kBadArgument) << "no other change meanwhile";
  // The refused calls above must leave the load under way, and a load that received no records
  // must still end well.
  ASSERT_TRUE(t->end_load().ok());
  int n;
  // All five records hold "old", yet creating the unique index is expected to succeed.
  ASSERT_TRUE(t->create_index(dir.path("T3.NTX"), "CATAGORY", true, &n).ok());
  EXPECT_EQ(t->begin_load().number(), kBadArgument) << "a unique index is open";
}

// Opens the table, begins a load and loads 50 records; nullptr on failure.
std::unique_ptr<Table> begin_unfinished_load(const Files& f) {
  std::unique_ptr<Table> t;
  int n;
  if (!Table::open(f.data, TableOptions{}, &t).ok() || !t->open_index(f.by_number, &n).ok() ||
      !t->open_index(f.by_name, &n).ok() || !t->begin_load().ok())
    return nullptr;
  test::fill_small(*t, 1, "loaded", "c");
  // The same buffer goes in 50 times as one-record batches, so the load is well under way when the
  // table is handed back without end_load.
  for (int k = 0; k < 50; ++k)
    if (!t->load_records(std::span<const uint8_t>(t->record(), size_t(t->record_length())), 1).ok()) return nullptr;
  return t;
}

TEST(TableLoad, ALoadNotEndedIsUndoneAtCloseAndAtTheNextOpen) {
  for (bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "the process ends in the load" : "the table is closed in the load");
    TempDir dir;
    const Files f = files_in(dir);
    // Dropping the table at once closes it before the fork, so the child does not inherit an open
    // one.
    make_table(f, 30, Sharing::kShared).reset();
    // Without a kill, child is 0 and this process takes the child's branch itself.
    const pid_t child = killed ? ::fork() : 0;
    if (child == 0) {
      std::unique_ptr<Table> t = begin_unfinished_load(f);
      if (killed) ::_exit(t ? 0 : 1);   // no destructor runs: as a kill
      ASSERT_NE(t, nullptr);
      EXPECT_EQ(t->close().number(), kBadArgument) << "told that the load was undone";
    } else {
      int status = 0;
      ::waitpid(child, &status, 0);
      // Exit code 0 means the child got through all 50 batches before it ended.
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::open(f.data, TableOptions{}, &t).ok());
    int n;
    ASSERT_TRUE(t->open_index(f.by_name, &n).ok());
    // Undoing the load must leave the index usable as it stands, not force a rebuild.
    EXPECT_FALSE(t->rebuilt_at_open(n));
    uint32_t count = 0;
    ASSERT_TRUE(t->record_count(&count).ok());
    EXPECT_EQ(count, 30u);
    ASSERT_TRUE(t->close().ok());
    // The number index is checked as well, though only the name index was opened after the undo.
    std::vector<std::string> found = findings(f);
    EXPECT_TRUE(found.empty()) << found.front();
  }
}

}  // namespace
}  // namespace xbase
