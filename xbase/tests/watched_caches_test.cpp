// A table whose files are watched for changes serves records read again
// from its record cache and uses an index without reading its header; every
// change by another program must still show at the next read.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>

#include "platform/faulty_file_system.h"
#include "xbase/record_cache.h"
#include "xbase/tests/test_support.h"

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

TEST(WatchedCaches, EveryKindOfChangeByAnotherProgramShowsAtTheNextRead) {
  struct Case {
    const char* what;
    std::function<void(const Files&, const TempDir&)> change;
    std::function<void(Table&)> expect;
  };
  const Case cases[] = {
      {"a program outside the kit overwrites a field in place", overwrite_a_field_outside_the_kit,
       expect_the_new_category},
      {"another process overwrites a field through the kit", overwrite_a_field_through_the_kit,
       expect_the_new_category_by_number_and_in_index_order},
      {"another process changes a key and appends", change_a_key_and_append,
       expect_the_changed_key_then_the_appended_record},
      {"a program outside the kit packs both files in place", pack_both_files_in_place_outside_the_kit,
       expect_the_packed_table},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    Files f = make_table(dir, 100);
    auto reader = open_table(f);
    read_all_thrice(*reader);
    EXPECT_EQ(category_of(*reader, 50), "old");
    c.change(f, dir);
    c.expect(*reader);
  }
}

TEST(WatchedCaches, ThisTablesOwnPackLeavesNothingStale) {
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

// A watch that reports what the test tells it, over the POSIX files.
class ToldFileSystem : public platform::FaultyFileSystem {
 public:
  bool changed = false;   // reported at the next look, then forgotten

  std::unique_ptr<ChangeWatch> watch_changes() override { return std::make_unique<Told>(&changed); }

 private:
  class Told : public ChangeWatch {
   public:
    explicit Told(bool* changed) : changed_(changed) {}
    bool add(File&, size_t) override { return true; }
    bool poll(std::vector<bool>* changed) override {
      bool any = *changed_;
      if (any) changed->assign(changed->size(), true);
      *changed_ = false;
      return any;
    }

   private:
    bool* changed_;
  };
};

// The watch alone decides: while it reports nothing, records read again and
// the index come from the caches (a write the watch missed stays unseen);
// once it reports a change, the files are read again.
TEST(WatchedCaches, TheCachesServeUntilTheWatchReportsAChange) {
  TempDir dir;
  Files f = make_table(dir, 100);
  ToldFileSystem fs;
  auto reader = open_table(f, &fs);
  read_all_thrice(*reader);
  auto writer = open_table(f);
  bool exists, not_unique;
  ASSERT_TRUE(writer->go(50, &exists).ok());
  test::set_field(*writer, "CATAGORY", "new");
  ASSERT_TRUE(writer->write(50, &not_unique).ok());
  test::fill_small(*writer, 7, "k0999", "added");   // first in the index
  ASSERT_TRUE(writer->write(0, &not_unique).ok());

  EXPECT_EQ(category_of(*reader, 50), "old");
  bool any;
  ASSERT_TRUE(reader->first(&any).ok());
  EXPECT_EQ(test::get_field(*reader, "NAME"), "k1000");

  fs.changed = true;
  EXPECT_EQ(category_of(*reader, 50), "new");
  fs.changed = true;
  ASSERT_TRUE(reader->first(&any).ok());
  EXPECT_EQ(test::get_field(*reader, "NAME"), "k0999");
}

TEST(RecordCache, GivesBackARecordsOwnBytesOrNothingWithinItsBudget) {
  for (size_t length : {size_t(22), size_t(1691), size_t(65535)}) {
    SCOPED_TRACE(length);
    RecordCache cache;
    cache.reset(length);
    auto bytes_of = [&](uint32_t r) {
      std::vector<uint8_t> b(length);
      for (size_t k = 0; k < length; ++k) b[k] = uint8_t(r * 31 + k);
      return b;
    };
    const uint32_t records = 20000;
    for (uint32_t r = 1; r <= records; ++r) {
      cache.offer(r, bytes_of(r).data());
      cache.offer(r, bytes_of(r).data());   // read twice: kept
    }
    size_t kept = 0;
    for (uint32_t r = 1; r <= records; ++r)
      if (const uint8_t* got = cache.find(r)) {
        ++kept;
        ASSERT_EQ(std::memcmp(got, bytes_of(r).data(), length), 0) << r;
      }
    EXPECT_GT(kept, 0u);
    EXPECT_LE(kept * length, RecordCache::kBytes);
    EXPECT_NE(cache.find(records), nullptr);   // the last kept stays
    cache.clear();
    for (uint32_t r = 1; r <= records; ++r) ASSERT_EQ(cache.find(r), nullptr);
    cache.offer(5, bytes_of(5).data());   // once after clear: offered, not yet kept
    EXPECT_EQ(cache.find(5), nullptr);
  }
}

}  // namespace
}  // namespace xbase
