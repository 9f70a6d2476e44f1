// Several programs on one table: appends under the lock from two processes,
// and a reader that sees another writer's changes without reopening.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <set>

#include "xbase/check/check.h"
#include "xbase/table/kit.h"
#include "xbase/testing/test_support.h"

namespace xbase {
namespace {

using test::TempDir;

std::unique_ptr<Table> open_shared(const std::string& data, const std::vector<std::string>& indexes) {
  std::unique_ptr<Table> t;
  Status s = Table::open(data, TableOptions{Sharing::kShared, nullptr}, &t);
  EXPECT_TRUE(s.ok()) << s.reason();
  for (const std::string& ix : indexes) {
    int n;
    s = t->open_index(ix, &n);
    EXPECT_TRUE(s.ok()) << s.reason();
  }
  return t;
}

// A child of TwoPacksAtOnceLoseNoAcknowledgedAppend: opens the table,
// waits for the start, then 20 times packs and appends a record,
// acknowledged on `acks` once done. A table lost to the other's pack is
// opened again (as often as the other holds it alone).
int pack_then_append(const std::string& data, const std::vector<std::string>& indexes, int p, int start, int acks) {
  auto open = [&](std::unique_ptr<Table>* t) {
    for (int tries = 0; tries < 2000; ++tries) {
      Status s = Table::open(data, TableOptions{}, t);
      int n;
      for (const std::string& ix : indexes)
        if (s.ok()) s = (*t)->open_index(ix, &n);
      if (s.ok()) return true;
      t->reset();
      ::usleep(2000);
    }
    return false;
  };
  std::unique_ptr<Table> t;
  if (!open(&t)) return 3;
  char go;
  if (::read(start, &go, 1) != 0) return 3;
  for (int i = 0; i < 20; ++i) {
    char name[16] = {};   // as the parent reads them from the pipe
    std::snprintf(name, sizeof name, "new%d-%d", p % 10, i % 100);
    Status s = t->pack();   // done, refused (the other has the table open), or lost
    for (int tries = 0;; ++tries) {
      if (s.ok() || s.number() == kLock) {
        test::fill_small(*t, i, name, "n");
        bool nu;
        s = t->write(0, &nu);
        if (s.ok()) s = t->unlock_all();
        if (s.ok()) break;
      }
      if (s.number() != kLock || tries == 3) return 5;
      t.reset();   // lost to the other's pack: opened again
      if (!open(&t)) return 3;
    }
    if (::write(acks, name, sizeof name) != sizeof name) return 6;
  }
  return 0;
}

TEST(Sharing, TwoProcessesAppendingLoseNothing) {
  TempDir dir;
  std::string data = dir.path("T.DBF");
  std::vector<std::string> indexes = {dir.path("T1.NTX"), dir.path("T2.NTX")};
  {
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::create(data, test::small_fields(), true, TableOptions{}, &t).ok());
    int n;
    ASSERT_TRUE(t->create_index(indexes[0], "NUMBER", false, &n).ok());
    ASSERT_TRUE(t->create_index(indexes[1], "NAME", false, &n).ok());
  }
  const int per_process = 150;
  std::vector<pid_t> children;
  for (int p = 0; p < 2; ++p) {
    pid_t pid = ::fork();
    if (pid == 0) {
      std::unique_ptr<Table> t;
      if (!Table::open(data, TableOptions{Sharing::kShared, nullptr}, &t).ok()) ::_exit(3);
      int n;
      if (!t->open_index(indexes[0], &n).ok() || !t->open_index(indexes[1], &n).ok()) ::_exit(3);
      for (int i = 0; i < per_process; ++i) {
        test::fill_small(*t, i % 100, "p" + std::to_string(p) + "-" + std::to_string(i), "c");
        bool nu;
        if (!t->write(0, &nu).ok()) ::_exit(4);
        if (!t->unlock_all().ok()) ::_exit(5);
      }
      ::_exit(0);
    }
    children.push_back(pid);
  }
  for (pid_t pid : children) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  auto t = open_shared(data, indexes);
  uint32_t count = 0;
  ASSERT_TRUE(t->record_count(&count).ok());
  EXPECT_EQ(count, 2u * per_process);
  std::set<std::string> names;
  ASSERT_TRUE(t->select_index(1).ok());
  bool found;
  Status s = t->first(&found);
  while (s.ok() && found) {
    names.insert(test::get_field(*t, "NAME"));
    SkipResult r;
    s = t->skip(1, &r);
    found = r == SkipResult::kMoved;
  }
  EXPECT_EQ(names.size(), 2u * per_process);
  std::vector<std::string> f;
  check_data_file(posix_file_system(), data, &f);
  for (auto& ix : indexes) check_index(posix_file_system(), data, ix, &f);
  EXPECT_TRUE(f.empty()) << f[0];
}

// Two programs with the table open pack it at the same moment, and append,
// again and again. At most one packs at a time; the other keeps its share
// of the table, or learns that it lost it and opens the table again: every
// append either of them was told was done is in the table, and the files
// are sound.
TEST(Sharing, TwoPacksAtOnceLoseNoAcknowledgedAppend) {
  for (int attempt = 0; attempt < 4; ++attempt) {
    TempDir dir;
    const std::string data = dir.path("T.DBF");
    const std::vector<std::string> indexes = {dir.path("T1.NTX"), dir.path("T2.NTX")};
    int live = 0;
    {
      std::unique_ptr<Table> t;
      ASSERT_TRUE(Table::create(data, test::small_fields(), true, TableOptions{}, &t).ok());
      std::vector<uint8_t> batch;
      for (int i = 0; i < 60; ++i) {
        test::fill_small(*t, i, "old" + std::to_string(i), "c");
        if (i % 3 == 0) t->record()[0] = '*';
        else ++live;
        batch.insert(batch.end(), t->record(), t->record() + t->record_length());
      }
      ASSERT_TRUE(t->append_records(batch, 60).ok());
      int n;
      ASSERT_TRUE(t->create_index(indexes[0], "NUMBER", false, &n).ok());
      ASSERT_TRUE(t->create_index(indexes[1], "NAME", false, &n).ok());
    }
    int start[2], acks[2];
    ASSERT_EQ(::pipe(start), 0);
    ASSERT_EQ(::pipe(acks), 0);
    std::vector<pid_t> children;
    for (int p = 0; p < 2; ++p) {
      pid_t pid = ::fork();
      if (pid == 0) {
        ::close(start[1]);
        ::close(acks[0]);
        ::_exit(pack_then_append(data, indexes, p, start[0], acks[1]));
      }
      children.push_back(pid);
    }
    ::close(start[0]);
    ::close(acks[1]);
    ::close(start[1]);   // both children go
    std::set<std::string> acknowledged;
    char name[16];
    while (::read(acks[0], name, sizeof name) == sizeof name) acknowledged.insert(name);
    ::close(acks[0]);
    for (pid_t pid : children) {
      int status = 0;
      ::waitpid(pid, &status, 0);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "attempt " << attempt << ": " << status;
    }
    auto t = open_shared(data, indexes);
    uint32_t count = 0;
    ASSERT_TRUE(t->record_count(&count).ok());
    ASSERT_TRUE(t->select_index(1).ok());
    size_t found = 0;
    for (const std::string& n : acknowledged) {
      SeekResult r;
      ASSERT_TRUE(t->seek(n, &r).ok());
      found += r == SeekResult::kEqual;
    }
    EXPECT_EQ(found, acknowledged.size()) << "attempt " << attempt;
    EXPECT_EQ(acknowledged.size(), 40u) << "attempt " << attempt;
    EXPECT_LE(count, 60u + 40u);
    EXPECT_GE(count, uint32_t(live) + 40u);
    std::vector<std::string> f;
    check_data_file(posix_file_system(), data, &f);
    for (auto& ix : indexes) check_index(posix_file_system(), data, ix, &f);
    EXPECT_TRUE(f.empty()) << "attempt " << attempt << ": " << f[0];
    if (HasFailure()) break;
  }
}

TEST(Sharing, AReaderSeesAnotherWritersChangesWithoutReopening) {
  TempDir dir;
  std::string data = dir.path("T.DBF");
  std::vector<std::string> indexes = {dir.path("T1.NTX")};
  {
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::create(data, test::small_fields(), true, TableOptions{}, &t).ok());
    int n;
    ASSERT_TRUE(t->create_index(indexes[0], "NAME", false, &n).ok());
    for (int i = 0; i < 100; ++i) {
      test::fill_small(*t, i, "k" + std::to_string(1000 + i), "c");
      bool nu;
      ASSERT_TRUE(t->write(0, &nu).ok());
    }
  }
  // Two opens are two open file descriptions: their locks and caches are as
  // separate as two processes'.
  auto reader = open_shared(data, indexes);
  auto writer = open_shared(data, indexes);
  ASSERT_TRUE(reader->select_index(0).ok());
  bool found;
  ASSERT_TRUE(reader->first(&found).ok());   // pages now cached
  SeekResult r;
  ASSERT_TRUE(reader->seek("k1050", &r).ok());
  EXPECT_EQ(r, SeekResult::kEqual);
  for (int i = 0; i < 300; ++i) {   // splits the reader's cached pages
    test::fill_small(*writer, i, "k" + std::to_string(1000 + i) + "b", "c");
    bool nu;
    ASSERT_TRUE(writer->write(0, &nu).ok());
  }
  bool exists;
  ASSERT_TRUE(writer->go(51, &exists).ok());   // k1050
  test::set_field(*writer, "NAME", "moved");
  bool nu;
  ASSERT_TRUE(writer->write(51, &nu).ok());

  uint32_t count = 0;
  ASSERT_TRUE(reader->record_count(&count).ok());
  EXPECT_EQ(count, 400u);
  ASSERT_TRUE(reader->seek("k1299b", &r).ok());
  EXPECT_EQ(r, SeekResult::kEqual);
  EXPECT_EQ(reader->record_number(), 400u);
  ASSERT_TRUE(reader->seek("moved", &r).ok());
  EXPECT_EQ(r, SeekResult::kEqual);
  ASSERT_TRUE(reader->seek("k1049", &r).ok());
  SkipResult step;
  ASSERT_TRUE(reader->skip(1, &step).ok());
  EXPECT_EQ(test::get_field(*reader, "NAME"), "k1049b");
  ASSERT_TRUE(reader->skip(1, &step).ok());
  EXPECT_EQ(test::get_field(*reader, "NAME"), "k1050b");   // k1050 itself moved away
}

TEST(Sharing, ExclusiveUseShutsOthersOutAndPackNeedsTheTableAlone) {
  TempDir dir;
  std::string data = dir.path("T.DBF");
  {
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::create(data, test::small_fields(), true, TableOptions{}, &t).ok());
  }
  Kit shared_a, shared_b, exclusive(nullptr, Sharing::kExclusive);
  ASSERT_GE(shared_a.open_data(data), 0);
  ASSERT_GE(shared_b.open_data(data), 0);
  EXPECT_EQ(exclusive.open_data(data), -1);
  EXPECT_EQ(exclusive.last_error(), kOpenFile);
  EXPECT_EQ(shared_a.pack(), -1);
  EXPECT_EQ(shared_a.last_error(), kLock);
  shared_b.close();
  EXPECT_EQ(shared_a.pack(), 0);
  shared_a.close();
  ASSERT_GE(exclusive.open_data(data), 0);
  EXPECT_EQ(shared_a.open_data(data), -1);
}

}  // namespace
}  // namespace xbase
