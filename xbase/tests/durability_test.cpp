// What a change costs on the disk: a durable change one flush (its entry in
// the journal), its checkpoint a few more; a scratch table none at all. And
// what others see meanwhile: every logged change is in the files, for any
// xBase reader, before the checkpoint.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/testing/faulty_file_system.h"
#include "xbase/check/check.h"
#include "xbase/journal/journal.h"
#include "xbase/testing/test_support.h"

namespace xbase {
namespace {

using test::TempDir;
using Fs = platform::FaultyFileSystem;

// Counts the flushes of files and folders, failing none.
struct FlushCounter {
  // Counts calls of the flush kinds only; with no failing call set, each one still goes through.
  Fs fs{Fs::kFlushes};
  // A running total since construction, so a test that wants the cost of one step takes the
  // difference of two readings.
  long flushes() const { return fs.calls(); }
};

// Makes T.DBF with an index on NUMBER and one on NAME, and returns it open; the caller closes it.
// The indexes exist before the first record, so every append also adds a key to both. EXPECT is
// used because ASSERT cannot return from a function that has a result.
std::unique_ptr<Table> make_table(const TempDir& dir, TableOptions options, int records) {
  std::unique_ptr<Table> t;
  EXPECT_TRUE(Table::create(dir.path("T.DBF"), test::small_fields(), true, options, &t).ok());
  int n;
  EXPECT_TRUE(t->create_index(dir.path("T1.NTX"), "NUMBER", false, &n).ok());
  EXPECT_TRUE(t->create_index(dir.path("T2.NTX"), "NAME", false, &n).ok());
  for (int r = 0; r < records; ++r) {
    // With 300 records each NUMBER from 0 to 49 occurs six times, while the names n0 to n299 are
    // all distinct: one index has groups of equal keys, the other none.
    test::fill_small(*t, r % 50, "n" + std::to_string(r), "c");
    bool nu;
    EXPECT_TRUE(t->write(0, &nu).ok());
  }
  return t;
}

// Checks the data file and both indexes against it, on the plain file system, so nothing here adds
// to a test's counter. An empty result means sound; the tests call it once the table is closed or
// destroyed.
std::vector<std::string> findings(const TempDir& dir) {
  std::vector<std::string> f;
  check_data_file(posix_file_system(), dir.path("T.DBF"), &f);
  check_index(posix_file_system(), dir.path("T.DBF"), dir.path("T1.NTX"), &f);
  check_index(posix_file_system(), dir.path("T.DBF"), dir.path("T2.NTX"), &f);
  return f;
}

// Each change is measured alone, then the run as a whole. Exactly one flush per change leaves no
// room for a checkpoint inside the loop, so its extra flushes show only in the total.
TEST(Durability, AChangeIsOneFlushAndTwoHundredWithTheirCloseAtMostTwoHundredAndTwenty) {
  for (const Sharing sharing : {Sharing::kShared, Sharing::kExclusive}) {
    SCOPED_TRACE(sharing == Sharing::kShared ? "shared" : "exclusive");
    TempDir dir;
    make_table(dir, TableOptions{}, 300)->close();
    FlushCounter counter;
    // Declared after the counter and so destroyed before it: the table works through a pointer to
    // the counter's file system.
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::open(dir.path("T.DBF"), TableOptions{sharing, &counter.fs}, &t).ok());
    int n;
    ASSERT_TRUE(t->open_index(dir.path("T1.NTX"), &n).ok());
    ASSERT_TRUE(t->open_index(dir.path("T2.NTX"), &n).ok());
    // Opening the table and its indexes may flush too; those flushes are left out of the total.
    const long at_open = counter.flushes();
    bool exists, nu;
    for (uint32_t r = 1; r <= 200; ++r) {
      const long before = counter.flushes();
      ASSERT_TRUE(t->go(r, &exists).ok());
      // The key in T2.NTX changes while NUMBER keeps its own, so data file and index are both
      // written for the one flush. The longest name, "renamed200", is ten characters.
      test::set_field(*t, "NAME", "renamed" + std::to_string(r));   // an indexed field
      ASSERT_TRUE(t->write(r, &nu).ok());
      ASSERT_EQ(counter.flushes() - before, 1) << "change " << r;
    }
    // A removal and an append bring the 200 rewrites to 202 changes, the lower bound below.
    ASSERT_TRUE(t->remove(7, &exists).ok());
    test::fill_small(*t, 1, "appended", "c");
    ASSERT_TRUE(t->write(0, &nu).ok());
    ASSERT_TRUE(t->close().ok());
    const long flushes = counter.flushes() - at_open;
    EXPECT_GE(flushes, 202);
    // In whole numbers 202 * 11 / 10 is 222, which leaves 20 flushes for the close.
    EXPECT_LE(flushes, 202 * 11 / 10) << "the close's checkpoint included";
    EXPECT_FALSE(posix_file_system().exists(journal_path(dir.path("T.DBF")))) << "emptied and removed at the close";
    std::vector<std::string> f = findings(dir);
    // The message is evaluated only when the expectation fails, and then f has a first element.
    EXPECT_TRUE(f.empty()) << f[0];
  }
}

// A scratch table is made, filled, emptied, packed and closed without one
// flush, and without a journal.
TEST(Durability, AScratchTableIsNeverFlushed) {
  for (const Sharing sharing : {Sharing::kShared, Sharing::kExclusive}) {
    SCOPED_TRACE(sharing == Sharing::kShared ? "shared" : "exclusive");
    TempDir dir;
    FlushCounter counter;
    // Returning false keeps the call counted; the callback is here only to look at the path.
    counter.fs.spared = [&](Fs::Call, const std::string& path) {
      EXPECT_EQ(path.find(".jnl"), std::string::npos) << path;
      return false;
    };
    // The table is made through the counter, so creation, index building and the 300 appends count
    // towards the zero expected at the end.
    auto t = make_table(dir, TableOptions{sharing, &counter.fs, nullptr, Durability::kScratch}, 300);
    std::vector<uint32_t> gone;
    // Records 1, 4, 7 up to 298, which is 100 of them. Records 2 and 5, used next, are not among
    // them.
    for (uint32_t r = 1; r <= 300; r += 3) gone.push_back(r);
    ASSERT_TRUE(t->remove_records(gone).ok());
    bool exists, nu;
    ASSERT_TRUE(t->remove(2, &exists).ok());
    ASSERT_TRUE(t->go(5, &exists).ok());
    test::set_field(*t, "NAME", "changed");
    ASSERT_TRUE(t->write(5, &nu).ok());
    ASSERT_TRUE(t->pack().ok());
    ASSERT_TRUE(t->begin_load().ok());
    std::vector<uint8_t> more;
    for (int r = 0; r < 20; ++r) {
      test::fill_small(*t, r, "load" + std::to_string(r), "l");
      // The table's record buffer serves as a workspace: each filled record is copied out, so the
      // 20 lie back to back at the fixed record length.
      more.insert(more.end(), t->record(), t->record() + t->record_length());
    }
    ASSERT_TRUE(t->load_records(more, 20).ok());
    ASSERT_TRUE(t->end_load().ok());
    ASSERT_TRUE(t->reindex().ok());
    uint32_t count = 0;
    ASSERT_TRUE(t->record_count(&count).ok());
    // 219: the pack dropped the 101 removed records before the load added 20.
    EXPECT_EQ(count, 300u - 100 - 1 + 20);
    ASSERT_TRUE(t->close().ok());
    EXPECT_EQ(counter.flushes(), 0);
    std::vector<std::string> f = findings(dir);
    EXPECT_TRUE(f.empty()) << f[0];
  }
}

// A write of a scratch table that fails is put back from memory: the
// table is as it was.
TEST(Durability, AScratchTablesFailedWriteIsPutBack) {
  TempDir dir;
  make_table(dir, TableOptions{Sharing::kExclusive, nullptr, nullptr, Durability::kScratch}, 100)->close();
  const std::vector<uint8_t> before[3] = {test::read_file(dir.path("T.DBF")), test::read_file(dir.path("T1.NTX")),
                                          test::read_file(dir.path("T2.NTX"))};
  // Fails the first six writes of the change in turn, each with a fresh file system and table.
  // Every round starts from the files the last one put back.
  for (long call = 1; call <= 6; ++call) {
    Fs fs(Fs::kWrite);
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::open(dir.path("T.DBF"), TableOptions{Sharing::kExclusive, &fs, nullptr, Durability::kScratch}, &t).ok());
    int n;
    ASSERT_TRUE(t->open_index(dir.path("T1.NTX"), &n).ok());
    ASSERT_TRUE(t->open_index(dir.path("T2.NTX"), &n).ok());
    bool exists, nu;
    ASSERT_TRUE(t->go(40, &exists).ok());
    test::set_field(*t, "NAME", "a-new-name");
    // With NAME and NUMBER both changed, both indexes have a key to move, so the write has to
    // reach all three files.
    test::set_field(*t, "NUMBER", "999");
    // fail_at counts from the construction of fs, so the calls made while opening are added: call
    // 1 is the first write after this line.
    fs.fail_at(fs.calls() + call);
    EXPECT_FALSE(t->write(40, &nu).ok()) << "call " << call;
    // Destroyed without a close, so that the files are read only after the table has finished with
    // them.
    t.reset();
    EXPECT_EQ(test::read_file(dir.path("T.DBF")), before[0]) << "call " << call;
    std::vector<std::string> f = findings(dir);
    EXPECT_TRUE(f.empty()) << "call " << call << ": " << f[0];
  }
}

// Another xBase program reading the files (python3-dbf here) sees every
// change as soon as it is acknowledged, before any checkpoint flushed it.
TEST(Durability, OtherReadersSeeEveryLoggedChangeInTheFiles) {
  const std::string python = PYTHON_PATH;
  if (std::system((python + " -c 'import dbf' 2>/dev/null").c_str()) != 0) GTEST_SKIP() << "no python3-dbf";
  TempDir dir;
  auto t = make_table(dir, TableOptions{}, 20);
  // Puts the 20 setup records behind a checkpoint, so the three changes below are the ones still
  // waiting for theirs.
  ASSERT_TRUE(t->checkpoint().ok());
  bool exists, nu;
  ASSERT_TRUE(t->go(3, &exists).ok());
  test::set_field(*t, "NAME", "seen");
  ASSERT_TRUE(t->write(3, &nu).ok());
  test::fill_small(*t, 7, "added", "c");
  ASSERT_TRUE(t->write(0, &nu).ok());
  ASSERT_TRUE(t->remove(5, &exists).ok());
  ASSERT_TRUE(posix_file_system().exists(journal_path(dir.path("T.DBF"))));
  const std::string out = dir.path("seen.txt");
  // Python counts records from 0: t[2] is record 3, t[20] the appended record 21 and t[4] the
  // removed record 5. The script stands in double quotes for the shell, so it must contain none
  // itself.
  const std::string cmd = python + " -c \"import dbf, sys\n"
                          "t = dbf.Table(sys.argv[1]); t.open(dbf.READ_ONLY)\n"
                          "print(len(t), t[2].name.strip(), t[20].name.strip(), dbf.is_deleted(t[4]))\" " +
                          dir.path("T.DBF") + " > " + out;
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  const std::vector<uint8_t> seen = test::read_file(out);
  // 21 is the 20 records plus the append; the removed one still counts, since a removal only marks
  // it.
  EXPECT_EQ(std::string(seen.begin(), seen.end()), "21 seen added True\n");
  // Closed only after the reader has run, because the close would checkpoint and flush the files.
  ASSERT_TRUE(t->close().ok());
}

}  // namespace
}  // namespace xbase
