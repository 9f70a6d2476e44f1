// A table that only reads: opened so, or one its user may not write. It
// opens for reading with read locks, reads what it can of a damaged table
// and tells the damage a writer would mend, leaves every file of the table
// byte for byte as it was (none made, none removed), and refuses each write
// with the reason. A writer that opens the same table mends it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "platform/testing/faulty_file_system.h"
#include "xbase/files/replaced_mark.h"
#include "xbase/journal/journal.h"
#include "xbase/testing/test_support.h"

namespace xbase {
namespace {

using test::TempDir;

class ReadingOnly : public ::testing::Test {
 protected:
  void SetUp() override {
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::create(data(), test::small_fields(), true, TableOptions{}, &t).ok());
    int n;
    ASSERT_TRUE(t->create_index(index(1), "NUMBER", false, &n).ok());
    ASSERT_TRUE(t->create_index(index(2), "NAME", false, &n).ok());
    for (int k = 1; k <= 5; ++k) {
      test::fill_small(*t, k, "n" + std::to_string(k), "c");
      bool not_unique = false;
      ASSERT_TRUE(t->write(0, &not_unique).ok());
    }
    ASSERT_TRUE(t->close().ok());
  }
  std::string data() const { return dir_.path("T.DBF"); }
  std::string index(int k) const { return dir_.path("T" + std::to_string(k) + ".NTX"); }

  // Every file of the folder with its bytes.
  std::map<std::string, std::vector<uint8_t>> files() const {
    std::map<std::string, std::vector<uint8_t>> all;
    for (const auto& e : std::filesystem::directory_iterator(dir_.path("")))
      all[e.path().filename().string()] = test::read_file(e.path().string());
    return all;
  }

  // Opens the table with both indexes to read only; the open's status.
  Status open_reading(std::unique_ptr<Table>* t, FileSystem* fs = nullptr,
                      Access access = Access::kReadOnly) const {
    Status s = Table::open(data(), TableOptions{Sharing::kShared, fs, nullptr, access}, t);
    int n;
    for (int k = 1; s.ok() && k <= 2; ++k) s = (*t)->open_index(index(k), &n);
    return s;
  }

  // The NAMEs in the order of index 2.
  static std::vector<std::string> names(Table& t) {
    std::vector<std::string> got;
    if (!t.select_index(1).ok()) return {"(no index)"};
    bool found = false;
    Status s = t.first(&found);
    while (s.ok() && found) {
      got.push_back(test::get_field(t, "NAME"));
      SkipResult r;
      s = t.skip(1, &r);
      found = r == SkipResult::kMoved;
    }
    if (!s.ok()) got.push_back("(" + s.reason() + ")");
    return got;
  }

  TempDir dir_;
};

// A data file cut short behind its header and its indexes: the reader reads
// the records that are there, tells the damage, and changes nothing; a
// writer's open then mends it.
TEST_F(ReadingOnly, ADataFileCutShortIsReadAndToldButNotMended) {
  test::truncate_file(data(), 129 + 3 * 22);   // the header and records 1-3 of 22 bytes: 4 and 5 lost
  const auto before = files();
  {
    std::unique_ptr<Table> t;
    ASSERT_TRUE(open_reading(&t).ok());
    EXPECT_TRUE(t->reads_only());
    EXPECT_EQ(t->damage(), std::vector<std::string>{data() + " cut short: 3 records of 5"});
    EXPECT_EQ(names(*t), (std::vector<std::string>{"n1", "n2", "n3"}));
    ASSERT_TRUE(t->close().ok());
  }
  EXPECT_EQ(files(), before) << "byte for byte, and no journal made";

  std::unique_ptr<Table> writer;
  ASSERT_TRUE(open_reading(&writer, nullptr, Access::kReadWrite).ok());
  EXPECT_TRUE(writer->damage().empty());
  EXPECT_TRUE(writer->rebuilt_at_open(0)) << "a writer mends at its open";
}

// An index another program left behind as it appended: told, not rebuilt.
TEST_F(ReadingOnly, AnIndexThatDoesNotAgreeIsToldButNotRebuilt) {
  {
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::open(data(), TableOptions{}, &t).ok());
    int n;
    ASSERT_TRUE(t->open_index(index(1), &n).ok());
    test::fill_small(*t, 6, "late", "c");
    bool not_unique = false;
    ASSERT_TRUE(t->write(0, &not_unique).ok());   // index 2 does not get its key
  }
  const auto before = files();
  std::unique_ptr<Table> t;
  ASSERT_TRUE(open_reading(&t).ok());
  EXPECT_EQ(t->damage(), std::vector<std::string>{index(2) + " does not agree with " + data()});
  EXPECT_EQ(names(*t), (std::vector<std::string>{"n1", "n2", "n3", "n4", "n5"})) << "what the index holds";
  ASSERT_TRUE(t->close().ok());
  EXPECT_EQ(files(), before);
}

// Every change is refused, with the reason, and leaves the files as they were.
TEST_F(ReadingOnly, EveryWriteIsRefusedWithItsReason) {
  const auto before = files();
  std::unique_ptr<Table> t;
  ASSERT_TRUE(open_reading(&t).ok());
  const std::string refused = data() + " is opened to read only";
  bool flag = false;
  ASSERT_TRUE(t->go(1, &flag).ok());
  int n;
  const std::vector<std::pair<const char*, Status>> tries = {
      {"write", t->write(1, &flag)},
      {"append", t->write(0, &flag)},
      {"remove", t->remove(1, &flag)},
      {"reindex", t->reindex()},
      {"pack", t->pack()},
      {"a new index", t->create_index(dir_.path("T3.NTX"), "CATAGORY", false, &n)},
      {"a load", t->begin_load()},
  };
  for (const auto& [what, status] : tries) {
    EXPECT_EQ(status.number(), kNotWritable) << what;
    EXPECT_EQ(status.reason(), refused) << what;
  }
  ASSERT_TRUE(t->close().ok());
  EXPECT_EQ(files(), before);
}

// A user who may only read: the table opens for reading, read locks work
// on its descriptors (a write lock would need one opened for writing), and
// a write tells why it cannot be made.
TEST_F(ReadingOnly, AUserWhoMayOnlyReadReadsAndIsToldWhyAWriteCannotBe) {
  platform::FaultyFileSystem may_only_read(0);
  may_only_read.unwritable = [](const std::string&) { return true; };
  const auto before = files();
  std::unique_ptr<Table> t;
  ASSERT_TRUE(open_reading(&t, &may_only_read, Access::kReadWrite).ok());
  EXPECT_TRUE(t->reads_only());
  EXPECT_EQ(names(*t), (std::vector<std::string>{"n1", "n2", "n3", "n4", "n5"}));
  LockResult locked = LockResult::kHeld;
  ASSERT_TRUE(t->lock_record(1, &locked).ok());
  EXPECT_EQ(locked, LockResult::kLocked);
  std::unique_ptr<Table> other;
  ASSERT_TRUE(open_reading(&other, &may_only_read, Access::kReadWrite).ok());
  LockResult also = LockResult::kHeld;
  ASSERT_TRUE(other->lock_record(1, &also).ok());
  EXPECT_EQ(also, LockResult::kLocked) << "two readers do not keep each other out";
  ASSERT_TRUE(t->unlock_all().ok());
  bool flag = false;
  ASSERT_TRUE(t->go(1, &flag).ok());
  const Status written = t->write(1, &flag);
  EXPECT_EQ(written.number(), kNotWritable);
  EXPECT_EQ(written.reason(), data() + " may not be written: Permission denied");
  ASSERT_TRUE(t->close().ok());
  ASSERT_TRUE(other->close().ok());
  EXPECT_EQ(files(), before);
}

// A change a writer left half made: a reader neither reads the half-made
// table nor puts it back; it says who does. A writer's open puts it back.
TEST_F(ReadingOnly, AChangeCutShortIsLeftForAWriter) {
  const std::vector<uint8_t> first_record = test::read_file(data());
  {
    Journal journal(platform::file_system(), journal_path(data()));
    JournalContents change;
    change.files.push_back(std::filesystem::absolute(data()).string());
    const uint64_t at = 32 * 4 + 1 + 1;   // record 1's NAME: the header, three fields, the end of fields
    change.entries.push_back({JournalEntry::kBytes, 0, at, {first_record.begin() + at, first_record.begin() + at + 10}});
    ASSERT_TRUE(journal.commit(change).ok());
  }
  test::patch_file(data(), 32 * 4 + 1 + 1, {'h', 'a', 'l', 'f'});   // the change, half made
  const auto before = files();
  std::unique_ptr<Table> t;
  const Status s = Table::open(data(), TableOptions{Sharing::kShared, nullptr, nullptr, Access::kReadOnly}, &t);
  EXPECT_EQ(s.number(), kRecovery);
  EXPECT_NE(s.reason().find("a program that may write the table puts it right"), std::string::npos) << s.reason();
  EXPECT_EQ(files(), before);

  ASSERT_TRUE(Table::open(data(), TableOptions{}, &t).ok());
  EXPECT_EQ(test::read_file(data()), first_record) << "put back by the writer";
}


// Record 1's NAME in the test table: the header of three fields, the
// deletion flag and NUMBER before it.
constexpr uint64_t kFirstName = 32 * 4 + 1 + 1 + 3;

// A change its writer logged and died before it wrote in place: a reader
// replays nothing and says who does; a writer's open applies it.
TEST_F(ReadingOnly, ALoggedChangeOfADeadWriterIsLeftForAWriter) {
  {
    Journal journal(platform::file_system(), journal_path(data()));
    JournalContents change;
    change.files.push_back(std::filesystem::absolute(data()).string());
    change.entries.push_back({JournalEntry::kBytes, 0, kFirstName, {'l', 'o', 'g', 'g', 'e', 'd', ' ', ' ', ' ', ' '}});
    ASSERT_TRUE(journal.log_change(change).ok());
  }
  const auto before = files();
  std::unique_ptr<Table> t;
  const Status s = open_reading(&t);
  EXPECT_EQ(s.number(), kRecovery);
  EXPECT_NE(s.reason().find("a program that may write the table puts it right"), std::string::npos) << s.reason();
  t.reset();
  EXPECT_EQ(files(), before) << "no replay, the journal as it was";

  ASSERT_TRUE(Table::open(data(), TableOptions{}, &t).ok());
  bool exists = false;
  ASSERT_TRUE(t->go(1, &exists).ok());
  EXPECT_EQ(test::get_field(*t, "NAME"), "logged") << "applied by the writer";
}

// Changes logged since the last checkpoint when the system stopped: the
// files may lack them. A reader tells it as damage and writes none of them
// again; a writer's open does, and tells nothing.
TEST_F(ReadingOnly, ChangesThePowerCutMayHaveTakenAreToldNotWritten) {
  const pid_t writer = ::fork();
  if (writer == 0) {   // a change acknowledged, and the writer gone without its close
    std::unique_ptr<Table> t;
    bool exists = false, not_unique = false;
    if (!open_reading(&t, nullptr, Access::kReadWrite).ok() || !t->go(1, &exists).ok()) ::_exit(3);
    test::set_field(*t, "NAME", "late");
    ::_exit(t->write(1, &not_unique).ok() ? 0 : 4);
  }
  int status = 0;
  ::waitpid(writer, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  platform::FaultyFileSystem restarted(0);
  restarted.start = "a start after the power cut";
  const auto before = files();
  std::unique_ptr<Table> t;
  ASSERT_TRUE(open_reading(&t, &restarted).ok());
  EXPECT_EQ(t->damage(), std::vector<std::string>{data() + ": changes in its journal may be missing from its files"});
  ASSERT_TRUE(t->close().ok());
  EXPECT_EQ(files(), before);

  ASSERT_TRUE(open_reading(&t, &restarted, Access::kReadWrite).ok());
  EXPECT_TRUE(t->damage().empty());
  EXPECT_EQ(names(*t), (std::vector<std::string>{"late", "n2", "n3", "n4", "n5"}));
  ASSERT_TRUE(t->close().ok());
  EXPECT_FALSE(std::filesystem::exists(journal_path(data()))) << "the log replayed, emptied and removed";
}

// A pack killed after it marked the files it was to replace: a reader
// reads the table as it is, takes the marks for no news and leaves them; a
// writer's open clears them.
TEST_F(ReadingOnly, MarksAKilledReplacementLeftStayForAWriter) {
  const std::vector<uint8_t> stale = {'X', 'B', 'R', 'P', 0xF0, 0xFF, 0xFF, 0x7F, 1, 2, 3, 4};   // no such process
  test::patch_file(data(), kDataMarkAt, stale);
  test::patch_file(index(2), kIndexMarkAt, stale);
  const auto before = files();
  std::unique_ptr<Table> t;
  ASSERT_TRUE(open_reading(&t).ok());
  EXPECT_EQ(names(*t), (std::vector<std::string>{"n1", "n2", "n3", "n4", "n5"}));
  ASSERT_TRUE(t->close().ok());
  EXPECT_EQ(files(), before);

  ASSERT_TRUE(open_reading(&t, nullptr, Access::kReadWrite).ok());
  ASSERT_TRUE(t->close().ok());
  const auto unmarked = [](const std::string& path, uint64_t at) {
    const std::vector<uint8_t> bytes = test::read_file(path);
    return std::vector<uint8_t>(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + kMarkSize)) ==
           std::vector<uint8_t>(kMarkSize, 0);
  };
  EXPECT_TRUE(unmarked(data(), kDataMarkAt));
  EXPECT_TRUE(unmarked(index(2), kIndexMarkAt));
}

}  // namespace
}  // namespace xbase
