// A table opened shared reads its records through a view of the data file
// and uses cached index pages while the index header, looked at through a
// view, is unchanged; without views (a network file system) it takes the
// lock for each read. Either way every change by another program must show
// at the next read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>

#include "platform/testing/faulty_file_system.h"
#include "xbase/testing/test_support.h"

namespace xbase {
namespace {

using test::TempDir;

// NUMBER N 3, NAME C 10, CATAGORY C 8 after the deletion flag.
constexpr uint64_t kRecordLength = 22;
constexpr uint64_t kCategoryAt = 14;

struct Files {
  std::string data, index;
};

Files make_table(const TempDir& dir, int records) {
  Files f{dir.path("T.DBF"), dir.path("T1.NTX")};
  std::unique_ptr<Table> t;
  EXPECT_TRUE(Table::create(f.data, test::small_fields(), true, TableOptions{}, &t).ok());
  int n;
  EXPECT_TRUE(t->create_index(f.index, "NAME", false, &n).ok());
  for (int i = 0; i < records; ++i) {
    test::fill_small(*t, i, "k" + std::to_string(1000 + i), "old");
    bool not_unique;
    EXPECT_TRUE(t->write(0, &not_unique).ok());
  }
  return f;
}

std::unique_ptr<Table> open_table(const Files& f, FileSystem* fs = nullptr) {
  std::unique_ptr<Table> t;
  Status s = Table::open(f.data, TableOptions{Sharing::kShared, fs}, &t);
  EXPECT_TRUE(s.ok()) << s.reason();
  int n;
  s = t->open_index(f.index, &n);
  EXPECT_TRUE(s.ok()) << s.reason();
  EXPECT_TRUE(t->select_index(0).ok());
  return t;
}

// Reads records 1..count in index order three times over, so that each is
// kept in the record cache and every index page is cached.
void read_all_thrice(Table& t) {
  for (int pass = 0; pass < 3; ++pass) {
    bool any;
    ASSERT_TRUE(t.first(&any).ok());
    for (SkipResult step = SkipResult::kMoved; any && step == SkipResult::kMoved;) ASSERT_TRUE(t.skip(1, &step).ok());
  }
}

std::string category_of(Table& t, uint32_t r) {
  bool exists;
  EXPECT_TRUE(t.go(r, &exists).ok());
  EXPECT_TRUE(exists);
  return test::get_field(t, "CATAGORY");
}

// Writes bytes over part of a file through a descriptor of its own, as a
// program outside the kit overwrites a field in place: no other byte, no
// size and no index changes.
void overwrite_in_place(const std::string& path, uint64_t offset, const std::string& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::pwrite(fd, bytes.data(), bytes.size(), off_t(offset)), ssize_t(bytes.size()));
  ::close(fd);
}

// Runs `body` in a child process with a table of its own.
void in_another_process(const Files& f, const std::function<bool(Table&)>& body) {
  pid_t pid = ::fork();
  if (pid == 0) {
    std::unique_ptr<Table> t;
    if (!Table::open(f.data, TableOptions{Sharing::kShared, nullptr}, &t).ok()) ::_exit(2);
    int n;
    if (!t->open_index(f.index, &n).ok()) ::_exit(3);
    ::_exit(body(*t) && t->close().ok() ? 0 : 1);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// The changes another program makes to a table of 100 records whose
// categories are all "old", each with what a reader must see next.

void overwrite_a_field_outside_the_kit(const Files& f, const TempDir&) {
  std::unique_ptr<Table> probe;
  ASSERT_TRUE(Table::open(f.data, TableOptions{Sharing::kShared, nullptr}, &probe).ok());
  uint64_t at = uint64_t(probe->header_length()) + 49 * kRecordLength + kCategoryAt;
  probe.reset();
  overwrite_in_place(f.data, at, "new     ");
}

void expect_the_new_category(Table& t) { EXPECT_EQ(category_of(t, 50), "new"); }

void overwrite_a_field_through_the_kit(const Files& f, const TempDir&) {
  in_another_process(f, [](Table& t) {
    bool exists, not_unique;
    if (!t.go(50, &exists).ok() || !exists) return false;
    test::set_field(t, "CATAGORY", "new");
    return t.write(50, &not_unique).ok();
  });
}

void expect_the_new_category_by_number_and_in_index_order(Table& t) {
  EXPECT_EQ(category_of(t, 50), "new");
  SeekResult r;
  ASSERT_TRUE(t.seek("k1048", &r).ok());
  SkipResult step;
  ASSERT_TRUE(t.skip(1, &step).ok());
  EXPECT_EQ(test::get_field(t, "CATAGORY"), "new");
}

void change_a_key_and_append(const Files& f, const TempDir&) {
  in_another_process(f, [](Table& t) {
    bool exists, not_unique;
    if (!t.go(50, &exists).ok() || !exists) return false;
    test::set_field(t, "NAME", "k1049b");
    if (!t.write(50, &not_unique).ok()) return false;
    test::fill_small(t, 7, "k1049c", "added");
    return t.write(0, &not_unique).ok();
  });
}

void expect_the_changed_key_then_the_appended_record(Table& t) {   // record 50 held k1049
  uint32_t count;   // the count from a file size not heard of before
  ASSERT_TRUE(t.record_count(&count).ok());
  EXPECT_EQ(count, 101u);
  SeekResult r;
  ASSERT_TRUE(t.seek("k1048", &r).ok());
  SkipResult step;
  ASSERT_TRUE(t.skip(1, &step).ok());
  EXPECT_EQ(test::get_field(t, "NAME"), "k1049b");
  ASSERT_TRUE(t.skip(1, &step).ok());
  EXPECT_EQ(test::get_field(t, "NAME"), "k1049c");
  EXPECT_EQ(t.record_number(), 101u);
  EXPECT_EQ(test::get_field(t, "CATAGORY"), "added");
}

void pack_both_files_in_place_outside_the_kit(const Files& f, const TempDir& dir) {
  // The packed files are made aside, then written over the old ones.
  Files aside{dir.path("P.DBF"), dir.path("P1.NTX")};
  test::write_file(aside.data, test::read_file(f.data));
  test::write_file(aside.index, test::read_file(f.index));
  std::unique_ptr<Table> p;
  ASSERT_TRUE(Table::open(aside.data, TableOptions{Sharing::kExclusive, nullptr}, &p).ok());
  int n;
  ASSERT_TRUE(p->open_index(aside.index, &n).ok());
  std::vector<uint32_t> gone;
  for (uint32_t r = 1; r <= 10; ++r) gone.push_back(r);
  ASSERT_TRUE(p->remove_records(gone).ok());
  ASSERT_TRUE(p->pack().ok());
  ASSERT_TRUE(p->close().ok());
  test::write_file(f.data, test::read_file(aside.data));
  test::write_file(f.index, test::read_file(aside.index));
}

void expect_the_packed_table(Table& t) {
  bool exists;   // no stale record count either
  ASSERT_TRUE(t.go(95, &exists).ok());
  EXPECT_FALSE(exists);
  uint32_t count;
  ASSERT_TRUE(t.record_count(&count).ok());
  EXPECT_EQ(count, 90u);
  ASSERT_TRUE(t.go(1, &exists).ok());
  EXPECT_EQ(test::get_field(t, "NAME"), "k1010");
  SeekResult r;
  ASSERT_TRUE(t.seek("k1005", &r).ok());
  EXPECT_EQ(r, SeekResult::kAfter);
  EXPECT_EQ(test::get_field(t, "NAME"), "k1010");
  EXPECT_EQ(t.record_number(), 1u);
}

struct ChangeCase {
  const char* what;
  std::function<void(const Files&, const TempDir&)> change;
  std::function<void(Table&)> expect;
};

std::vector<ChangeCase> changes_by_another_program() {
  return {
      {"a program outside the kit overwrites a field in place", overwrite_a_field_outside_the_kit,
       expect_the_new_category},
      {"another process overwrites a field through the kit", overwrite_a_field_through_the_kit,
       expect_the_new_category_by_number_and_in_index_order},
      {"another process changes a key and appends", change_a_key_and_append,
       expect_the_changed_key_then_the_appended_record},
      {"a program outside the kit packs both files in place", pack_both_files_in_place_outside_the_kit,
       expect_the_packed_table},
  };
}

TEST(SharedReading, EveryKindOfChangeByAnotherProgramShowsAtTheNextRead) {
  platform::FaultyFileSystem without_views(0);   // its files give no views, as a network file system's
  for (FileSystem* door : {static_cast<FileSystem*>(nullptr), static_cast<FileSystem*>(&without_views)}) {
    SCOPED_TRACE(door ? "without views" : "through views");
    for (const ChangeCase& c : changes_by_another_program()) {
      SCOPED_TRACE(c.what);
      TempDir dir;
      Files f = make_table(dir, 100);
      auto reader = open_table(f, door);
      read_all_thrice(*reader);
      EXPECT_EQ(category_of(*reader, 50), "old");
      c.change(f, dir);
      c.expect(*reader);
    }
  }
}

// The table's folder mounted again through bindfs, a file system in user
// space as a network one is: the reader there gets no views, and another
// program writes through the folder itself, beside the mount's cache.
TEST(SharedReading, AReaderOnAUserSpaceMountSeesChangesMadeThroughTheFolderItself) {
  if (std::system("command -v bindfs >/dev/null 2>&1") != 0) GTEST_SKIP() << "bindfs is not installed";
  for (const ChangeCase& c : changes_by_another_program()) {
    SCOPED_TRACE(c.what);
    TempDir dir, mount;
    Files f = make_table(dir, 100);
    const std::string folder = dir.path("."), mounted = mount.path(".");
    if (std::system(("bindfs '" + folder + "' '" + mounted + "' 2>/dev/null").c_str()) != 0)
      GTEST_SKIP() << "this machine does not let bindfs mount";
    struct Unmount {   // before the folders go, whatever the test's end
      std::string at;
      ~Unmount() { EXPECT_EQ(std::system(("fusermount -u '" + at + "'").c_str()), 0); }
    } unmount{mounted};
    Files seen{mount.path("T.DBF"), mount.path("T1.NTX")};
    auto reader = open_table(seen);
    read_all_thrice(*reader);
    EXPECT_EQ(category_of(*reader, 50), "old");
    c.change(f, dir);
    c.expect(*reader);
    ASSERT_TRUE(reader->close().ok());
  }
}

// Another program cuts the data file short under a reader whose view
// reaches past the new end: a read there is an error, never a crash, and
// the reader goes on with the records that are left.
TEST(SharedReading, ADataFileCutShortUnderAViewIsAnErrorNotACrash) {
  TempDir dir;
  Files f = make_table(dir, 400);
  auto reader = open_table(f);
  read_all_thrice(*reader);
  const uint64_t kept = uint64_t(reader->header_length()) + 100 * kRecordLength;
  test::truncate_file(f.data, kept);
  bool exists = true;
  Status s = reader->go(390, &exists);   // the header did not change: the count is the old one
  EXPECT_FALSE(s.ok());
  EXPECT_NE(s.reason().find("cut short"), std::string::npos) << s.reason();
  ASSERT_TRUE(reader->go(390, &exists).ok());
  EXPECT_FALSE(exists) << "the count was taken again";
  EXPECT_EQ(category_of(*reader, 100), "old");
}

// The same for an index file cut short under the view of its pages: a page
// that is gone is a damaged index, never a crash.
TEST(SharedReading, AnIndexCutShortUnderAViewIsAnErrorNotACrash) {
  TempDir dir;
  Files f = make_table(dir, 0);
  {
    auto writer = open_table(f);
    std::vector<uint8_t> records;
    for (int i = 0; i < 3000; ++i) {
      test::fill_small(*writer, i, "k" + std::to_string(1000 + i), "old");
      records.insert(records.end(), writer->record(), writer->record() + kRecordLength);
    }
    ASSERT_TRUE(writer->append_records(records, 3000).ok());
  }
  auto reader = open_table(f);
  SeekResult found;
  ASSERT_TRUE(reader->seek("k1000", &found).ok());   // the view of the pages is made
  ASSERT_EQ(found, SeekResult::kEqual);
  test::truncate_file(f.index, 3 * 1024);             // the header page stays as it was
  Status s = reader->seek("k3999", &found);           // its leaf page is not cached
  EXPECT_EQ(s.number(), kDamagedIndex) << s.reason();
}

TEST(SharedReading, ThisTablesOwnPackLeavesNothingStale) {
  TempDir dir;
  Files f = make_table(dir, 100);
  std::unique_ptr<Table> t;
  ASSERT_TRUE(Table::open(f.data, TableOptions{Sharing::kShared, nullptr}, &t).ok());
  int n;
  ASSERT_TRUE(t->open_index(f.index, &n).ok());
  ASSERT_TRUE(t->select_index(0).ok());
  read_all_thrice(*t);
  std::vector<uint32_t> gone = {1, 2, 3};
  ASSERT_TRUE(t->remove_records(gone).ok());
  ASSERT_TRUE(t->pack().ok());
  EXPECT_EQ(category_of(*t, 1), "old");
  bool exists;
  ASSERT_TRUE(t->go(1, &exists).ok());
  EXPECT_EQ(test::get_field(*t, "NAME"), "k1003");
  ASSERT_TRUE(t->go(97, &exists).ok());
  EXPECT_EQ(test::get_field(*t, "NAME"), "k1099");
  ASSERT_TRUE(t->go(98, &exists).ok());
  EXPECT_FALSE(exists);
}

}  // namespace
}  // namespace xbase
