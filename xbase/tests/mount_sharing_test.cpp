// One table reached through a user-space mount (bindfs over the table's
// folder, as network file systems behave: no views, sizes asked by name,
// locks that do not cross between the mount and the folder). Programs on
// the mount and one packing through the folder itself: every change
// acknowledged through the mount is in the table afterwards, and a reader
// there never gets a count from one file and records from another; the
// replaced files' mark tells them to open the table again. Programs that
// all use the one mount share the table as on a local disk.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>

#include "xbase/check/check.h"
#include "xbase/testing/test_support.h"

namespace xbase {
namespace {

using test::TempDir;

constexpr int kOwned = 100;     // records r0 .. r99: the mount's program overwrites them
constexpr int kVictims = 20;    // records r100 .. r119: deleted and packed away, one a time

class MountSharing : public ::testing::Test {
 protected:
  void SetUp() override {
    if (std::system("command -v bindfs >/dev/null 2>&1") != 0) GTEST_SKIP() << "bindfs is not installed";
    if (std::system(("bindfs '" + folder_.path(".") + "' '" + mount_.path(".") + "' 2>/dev/null").c_str()) != 0)
      GTEST_SKIP() << "this machine does not let bindfs mount";
    mounted_ = true;
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::create(folder_.path("T.DBF"), test::small_fields(), true, TableOptions{}, &t).ok());
    int n;
    ASSERT_TRUE(t->create_index(folder_.path("T1.NTX"), "NUMBER", false, &n).ok());
    ASSERT_TRUE(t->create_index(folder_.path("T2.NTX"), "NAME", false, &n).ok());
    for (int r = 0; r < kOwned + kVictims; ++r) {
      test::fill_small(*t, 0, name(r), "c");
      bool nu;
      ASSERT_TRUE(t->write(0, &nu).ok());
    }
    ASSERT_TRUE(t->close().ok());
  }
  void TearDown() override {
    if (mounted_) {
      EXPECT_EQ(std::system(("fusermount -u '" + mount_.path(".") + "'").c_str()), 0);
    }
  }

  static std::string name(int r) { return "r" + std::to_string(r); }
  // The table's files as seen from the folder or from the mount.
  std::string data(bool on_mount) const { return (on_mount ? mount_ : folder_).path("T.DBF"); }
  std::vector<std::string> indexes(bool on_mount) const {
    const TempDir& d = on_mount ? mount_ : folder_;
    return {d.path("T1.NTX"), d.path("T2.NTX")};
  }

  // Opens the table shared, trying again while another program has it
  // alone or is replacing it.
  static Status open(const std::string& data, const std::vector<std::string>& indexes, std::unique_ptr<Table>* t) {
    Status s;
    for (int tries = 0; tries < 500; ++tries) {
      t->reset();
      s = Table::open(data, TableOptions{}, t);
      int n;
      for (const std::string& ix : indexes)
        if (s.ok()) s = (*t)->open_index(ix, &n);
      if (s.ok()) return (*t)->select_index(1);
      ::usleep(2000);
    }
    return s;
  }

  // Deletes the victims one by one and packs after each, through the folder.
  void pack_through_the_folder() {
    std::unique_ptr<Table> t;
    ASSERT_TRUE(open(data(false), indexes(false), &t).ok());
    for (int v = kOwned; v < kOwned + kVictims; ++v) {
      SeekResult found;
      ASSERT_TRUE(t->seek(name(v), &found).ok());
      ASSERT_EQ(found, SeekResult::kEqual) << name(v);
      bool exists;
      ASSERT_TRUE(t->remove(t->record_number(), &exists).ok());
      Status s = t->pack();
      ASSERT_TRUE(s.ok()) << name(v) << ": " << s.reason();
      ::usleep(3000);
    }
    ASSERT_TRUE(t->close().ok());
  }

  // What the folder's table holds: each name's number.
  std::map<std::string, int> numbers() {
    std::map<std::string, int> out;
    std::unique_ptr<Table> t;
    EXPECT_TRUE(open(data(false), indexes(false), &t).ok());
    uint32_t count = 0;
    EXPECT_TRUE(t->record_count(&count).ok());
    for (uint32_t r = 1; r <= count; ++r) {
      bool exists;
      EXPECT_TRUE(t->go(r, &exists).ok());
      if (t->record()[0] != '*') out[test::get_field(*t, "NAME")] = std::atoi(test::get_field(*t, "NUMBER").c_str());
    }
    return out;
  }

  void expect_clean() {
    std::vector<std::string> f;
    check_data_file(posix_file_system(), data(false), &f);
    for (const std::string& ix : indexes(false)) check_index(posix_file_system(), data(false), ix, &f);
    for (const std::string& finding : f) ADD_FAILURE() << finding;
    const std::string cmd = std::string(XBTOOL_PATH) + " check " + data(false) + " " + indexes(false)[0] + " " +
                            indexes(false)[1] + " >/dev/null";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
  }

  TempDir folder_, mount_;
  bool mounted_ = false;
};

struct Ack {
  int record;
  int value;
};

// The program on the mount: overwrites its records' numbers, 1 .. 900 in
// turn, telling each acknowledged one on `acks`; a table replaced under it
// is opened again and the same overwrite made.
int overwrite_through_the_mount(const std::string& data, const std::vector<std::string>& indexes, int acks) {
  std::unique_ptr<Table> t;
  Status s;
  auto reopen = [&] {
    for (int tries = 0; tries < 500; ++tries) {
      t.reset();
      s = Table::open(data, TableOptions{}, &t);
      int n;
      for (const std::string& ix : indexes)
        if (s.ok()) s = t->open_index(ix, &n);
      if (s.ok()) s = t->select_index(1);
      if (s.ok()) return true;
      ::usleep(2000);
    }
    return false;
  };
  if (!reopen()) return 3;
  int refused = 0;   // with "open the table again"
  for (int value = 1; value <= 900; ++value) {
    const int record = value % kOwned;
    for (int tries = 0;; ++tries) {
      SeekResult found = SeekResult::kNone;
      s = t->seek("r" + std::to_string(record), &found);
      bool nu = false;
      if (s.ok() && found != SeekResult::kEqual) return 4;
      if (s.ok()) {
        test::set_field(*t, "NUMBER", std::to_string(value));
        s = t->write(t->record_number(), &nu);
      }
      if (s.ok()) break;
      if (tries == 100) {
        std::fprintf(stderr, "overwrite %d: %s\n", value, s.reason().c_str());
        return 5;
      }
      // Refused: replaced ("open the table again"), or the journal removed
      // by its last user on the folder's side and not yet seen gone on the
      // mount's. Opened again, and the overwrite made again.
      refused += s.number() == kLock;
      ::usleep(20000);   // (the mount may show a removed journal as there for a moment)
      if (!reopen()) return 3;
    }
    const Ack ack{record, value};
    if (::write(acks, &ack, sizeof ack) != sizeof ack) return 6;
  }
  return refused > 0 ? 0 : 7;   // 7: the packs never met an overwrite, the test proved nothing
}

TEST_F(MountSharing, APackThroughTheFolderLosesNoOverwriteAcknowledgedThroughTheMount) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    ::_exit(overwrite_through_the_mount(data(true), indexes(true), fds[1]));
  }
  ::close(fds[1]);
  pack_through_the_folder();
  std::map<std::string, int> acked;
  Ack ack;
  while (::read(fds[0], &ack, sizeof ack) == sizeof ack) acked[name(ack.record)] = ack.value;
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  ASSERT_NE(WEXITSTATUS(status), 7) << "no overwrite met a pack";
  ASSERT_EQ(WEXITSTATUS(status), 0);
  const std::map<std::string, int> now = numbers();
  int lost = 0;
  for (const auto& [who, value] : acked)
    if (now.count(who) == 0 || now.at(who) != value) {
      ++lost;
      ADD_FAILURE() << who << ": acknowledged " << value << ", the table has " << (now.count(who) ? now.at(who) : -1);
    }
  EXPECT_EQ(lost, 0);
  EXPECT_EQ(now.size(), size_t(kOwned)) << "every victim packed away";
  expect_clean();
}

// The reader on the mount: counts the records, then walks the name index
// over all of them; a walk that finds another number of entries than the
// count (fewer, where others append meanwhile) read a count from one file
// and entries from another.
int walk_through_the_mount(const std::string& data, const std::vector<std::string>& indexes, int stop,
                           bool appends = false) {
  std::unique_ptr<Table> t;
  int walks = 0, replaced = 0;
  auto reopen = [&] {
    for (int tries = 0; tries < 500; ++tries) {
      t.reset();
      Status s = Table::open(data, TableOptions{}, &t);
      int n;
      for (const std::string& ix : indexes)
        if (s.ok()) s = t->open_index(ix, &n);
      if (s.ok()) s = t->select_index(1);
      if (s.ok()) return true;
      ::usleep(2000);
    }
    return false;
  };
  if (!reopen()) return 3;
  for (char c; ::read(stop, &c, 1) != 0 || walks == 0;) {
    uint32_t count = 0, walked = 0;
    Status s = t->record_count(&count);
    bool found = false;
    if (s.ok()) s = t->first(&found);
    while (s.ok() && found) {
      ++walked;
      SkipResult r;
      s = t->skip(1, &r);
      found = r == SkipResult::kMoved;
    }
    if (!s.ok()) {
      if (s.number() != kLock) {
        std::fprintf(stderr, "walk: %s\n", s.reason().c_str());
        return 5;
      }
      ++replaced;
      if (!reopen()) return 3;
      continue;
    }
    ++walks;
    if (appends ? walked < count : walked != count) {
      std::fprintf(stderr, "a count of %u, a walk of %u entries\n", count, walked);
      return 8;
    }
  }
  return replaced > 0 ? 0 : 7;
}

TEST_F(MountSharing, AReaderOnTheMountNeverMixesTheOldFilesWithTheNew) {
  int stop[2];
  ASSERT_EQ(::pipe(stop), 0);
  ::fcntl(stop[0], F_SETFL, O_NONBLOCK);
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(stop[1]);
    ::_exit(walk_through_the_mount(data(true), indexes(true), stop[0]));
  }
  ::close(stop[0]);
  pack_through_the_folder();
  ::close(stop[1]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_NE(WEXITSTATUS(status), 8) << "a torn read";
  EXPECT_NE(WEXITSTATUS(status), 7) << "no walk met a pack";
  EXPECT_EQ(WEXITSTATUS(status), 0);
  expect_clean();
}

// Two writers and a reader, all through the one mount: appends and
// overwrites under the locks, which programs on one mount share.
TEST_F(MountSharing, TwoWritersAndAReaderThroughOneMountLoseNothing) {
  const int per_writer = 120;
  std::vector<pid_t> writers;
  for (int w = 0; w < 2; ++w) {
    pid_t pid = ::fork();
    if (pid == 0) {
      std::unique_ptr<Table> t;
      if (!open(data(true), indexes(true), &t).ok()) ::_exit(3);
      for (int i = 0; i < per_writer; ++i) {
        const std::string mine = "w" + std::to_string(w) + "-" + std::to_string(i);
        test::fill_small(*t, 1, mine, "c");
        bool nu;
        if (!t->write(0, &nu).ok() || !t->unlock_all().ok()) ::_exit(4);
        // Then one of the shared records gets this writer's number.
        SeekResult found;
        if (!t->seek(name(i % kOwned), &found).ok() || found != SeekResult::kEqual) ::_exit(5);
        LockResult locked = LockResult::kHeld;
        while (locked != LockResult::kLocked)
          if (!t->lock_record(t->record_number(), &locked).ok()) ::_exit(5);
        test::set_field(*t, "NUMBER", std::to_string(10 + w));
        if (!t->write(t->record_number(), &nu).ok() || !t->unlock_all().ok()) ::_exit(5);
      }
      ::_exit(0);
    }
    writers.push_back(pid);
  }
  int stop[2];
  ASSERT_EQ(::pipe(stop), 0);
  ::fcntl(stop[0], F_SETFL, O_NONBLOCK);
  pid_t reader = ::fork();
  if (reader == 0) {
    ::close(stop[1]);
    const int rc = walk_through_the_mount(data(true), indexes(true), stop[0], true);
    ::_exit(rc == 7 ? 0 : rc);   // nothing is replaced here
  }
  ::close(stop[0]);
  for (pid_t pid : writers) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  ::close(stop[1]);
  int status = 0;
  ::waitpid(reader, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const std::map<std::string, int> now = numbers();
  for (int w = 0; w < 2; ++w)
    for (int i = 0; i < per_writer; ++i)
      EXPECT_EQ(now.count("w" + std::to_string(w) + "-" + std::to_string(i)), 1u) << w << " " << i;
  for (int r = 0; r < kOwned; ++r) {
    const int number = now.at(name(r));
    EXPECT_TRUE(r >= per_writer || number == 10 || number == 11) << name(r) << " " << number;
  }
  expect_clean();
}

}  // namespace
}  // namespace xbase
