// A child process works through appends, overwrites, deletes, a bulk load
// and packs and is killed at one call after another of the file layer (a
// write killed halfway puts half its bytes on the disk). After each kill the next open
// must find every acknowledged change, the interrupted one old or new, a
// header count that matches, and indexes that agree with the records.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <set>

#include "platform/testing/faulty_file_system.h"
#include "xbase/check/check.h"
#include "xbase/journal/journal.h"
#include "xbase/testing/test_support.h"

namespace xbase {
namespace {

using test::TempDir;

struct Op {
  enum Kind { kAppend, kOverwrite, kDelete, kPack, kLoad } kind;   // a load: ids id .. id + 5
  int id = 0;
  int value = 0;
};

const Op kScript[] = {
    {Op::kAppend, 30, 1}, {Op::kOverwrite, 3, 2}, {Op::kDelete, 5, 0},    {Op::kAppend, 31, 3},
    {Op::kOverwrite, 30, 4}, {Op::kLoad, 40, 9},  {Op::kPack, 0, 0},   {Op::kOverwrite, 7, 5}, {Op::kAppend, 32, 6},
    {Op::kDelete, 31, 0},  {Op::kOverwrite, 1, 7}, {Op::kPack, 0, 0},     {Op::kAppend, 33, 8},
};
constexpr int kInitial = 30;

std::string name_of(int id) { return "id" + std::to_string(id); }

// name -> (number, deleted)
using State = std::map<std::string, std::pair<int, bool>>;

State initial_state() {
  State s;
  for (int id = 0; id < kInitial; ++id) s[name_of(id)] = {id, false};
  return s;
}

void apply(State& s, const Op& op) {
  switch (op.kind) {
    case Op::kAppend: s[name_of(op.id)] = {op.value, false}; break;
    case Op::kOverwrite: s[name_of(op.id)].first = op.value; break;
    case Op::kDelete: s[name_of(op.id)].second = true; break;
    case Op::kPack:
      for (auto it = s.begin(); it != s.end();) it = it->second.second ? s.erase(it) : std::next(it);
      break;
    case Op::kLoad:
      for (int k = 0; k < 6; ++k) s[name_of(op.id + k)] = {op.value, false};
      break;
  }
}

// Loads ids id .. id + 5 in three batches of two.
Status load(Table& t, const Op& op) {
  Status s = t.begin_load();
  for (int batch = 0; s.ok() && batch < 3; ++batch) {
    std::vector<uint8_t> records;
    for (int k = 0; k < 2; ++k) {
      test::fill_small(t, op.value, name_of(op.id + 2 * batch + k), "c");
      records.insert(records.end(), t.record(), t.record() + t.record_length());
    }
    s = t.load_records(records, 2);
  }
  return s.ok() ? t.end_load() : s;
}

class CrashTest : public ::testing::Test {
 protected:
  std::string data() { return dir_.path("T.DBF"); }
  std::string by_number() { return dir_.path("T1.NTX"); }
  std::string by_name() { return dir_.path("T2.NTX"); }

  void make_table() {
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::create(data(), test::small_fields(), true, TableOptions{Sharing::kShared, nullptr}, &t).ok());
    for (int id = 0; id < kInitial; ++id) {
      test::fill_small(*t, id, name_of(id), "c");
      bool nu;
      ASSERT_TRUE(t->write(0, &nu).ok());
    }
    int n;
    ASSERT_TRUE(t->create_index(by_number(), "NUMBER", false, &n).ok());
    ASSERT_TRUE(t->create_index(by_name(), "NAME", false, &n).ok());
  }

  // Runs the script in this (child) process; acknowledges each step on `ack`.
  static int run_script(FileSystem& fs, const std::string& data, const std::string& i1, const std::string& i2, int ack) {
    std::unique_ptr<Table> t;
    if (!Table::open(data, TableOptions{Sharing::kShared, &fs}, &t).ok()) return 3;
    int n1, n2;
    if (!t->open_index(i1, &n1).ok() || !t->open_index(i2, &n2).ok()) return 3;
    t->select_index(n2);
    for (int step = 0; step < int(std::size(kScript)); ++step) {
      const Op& op = kScript[step];
      Status s;
      bool nu = false, exists = false;
      SeekResult found = SeekResult::kNone;
      if (op.kind == Op::kOverwrite || op.kind == Op::kDelete) {
        s = t->seek(name_of(op.id), &found);
        if (!s.ok() || found != SeekResult::kEqual) return 4;
      }
      switch (op.kind) {
        case Op::kAppend:
          test::fill_small(*t, op.value, name_of(op.id), "c");
          s = t->write(0, &nu);
          break;
        case Op::kOverwrite:
          test::set_field(*t, "NUMBER", std::to_string(op.value));
          s = t->write(t->record_number(), &nu);
          break;
        case Op::kDelete: s = t->remove(t->record_number(), &exists); break;
        case Op::kPack: s = t->pack(); break;
        case Op::kLoad: s = load(*t, op); break;
      }
      if (!s.ok()) return 5;
      if (::write(ack, &step, sizeof step) != sizeof step) return 6;
    }
    return 0;
  }

  // Kills a child at call `crash_at`; returns the number of acknowledged steps
  // and whether the script ran to its end.
  int crash_at(long call, bool* finished) {
    int fds[2];
    EXPECT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      platform::FaultyFileSystem fs;
      fs.stop_halfway_at(call);
      ::_exit(run_script(fs, data(), by_number(), by_name(), fds[1]));
    }
    ::close(fds[1]);
    int acked = 0, step;
    while (::read(fds[0], &step, sizeof step) == sizeof step) acked = step + 1;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    *finished = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    EXPECT_TRUE(*finished || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL))
        << "call " << call << ": child ended with " << status;
    return acked;
  }

  State read_state() {
    State s;
    std::unique_ptr<Table> t;
    Status st = Table::open(data(), TableOptions{Sharing::kShared, nullptr}, &t);
    EXPECT_TRUE(st.ok()) << st.reason();
    if (!st.ok()) return s;
    int n;
    EXPECT_TRUE(t->open_index(by_number(), &n).ok());
    EXPECT_TRUE(t->open_index(by_name(), &n).ok());
    uint32_t count = 0;
    EXPECT_TRUE(t->record_count(&count).ok());
    for (uint32_t r = 1; r <= count; ++r) {
      bool exists;
      EXPECT_TRUE(t->go(r, &exists).ok());
      std::string name = test::get_field(*t, "NAME");
      EXPECT_EQ(s.count(name), 0u) << name << " twice";
      s[name] = {std::atoi(test::get_field(*t, "NUMBER").c_str()), t->record()[0] == '*'};
    }
    return s;
  }

  std::vector<std::string> findings() {
    std::vector<std::string> f;
    check_data_file(posix_file_system(), data(), &f);
    check_index(posix_file_system(), data(), by_number(), &f);
    check_index(posix_file_system(), data(), by_name(), &f);
    return f;
  }

  TempDir dir_;
};

TEST_F(CrashTest, EveryKillLeavesAcknowledgedChangesAndAgreeingIndexes) {
  // A first run counts the calls that change files.
  make_table();
  long total = 0;
  {
    bool finished = false;
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    platform::FaultyFileSystem fs;
    ASSERT_EQ(run_script(fs, data(), by_number(), by_name(), fds[1]), 0);
    ::close(fds[0]);
    ::close(fds[1]);
    total = fs.calls();
    (void)finished;
  }
  ASSERT_GT(total, 50);
  int checked_with_tool = 0;
  for (long call = 1; call <= total; ++call) {
    make_table();
    bool finished = false;
    int acked = crash_at(call, &finished);
    State expect = initial_state();
    for (int i = 0; i < acked; ++i) apply(expect, kScript[i]);
    State alternative = expect;   // the interrupted step done
    if (acked < int(std::size(kScript))) apply(alternative, kScript[acked]);
    State got = read_state();
    EXPECT_TRUE(got == expect || got == alternative) << "killed at call " << call << " after " << acked << " steps";
    std::vector<std::string> f = findings();
    EXPECT_TRUE(f.empty()) << "killed at call " << call << ": " << f[0];
    if (call % 40 == 1) {   // the command people use says the same
      std::string cmd = std::string(XBTOOL_PATH) + " check " + data() + " " + by_number() + " " + by_name() + " >/dev/null";
      EXPECT_EQ(std::system(cmd.c_str()), 0) << "killed at call " << call;
      ++checked_with_tool;
    }
    if (HasFailure()) break;
  }
  EXPECT_GT(checked_with_tool, 0);
}

// A failing disk (an error instead of a kill) at any call leaves the files
// as they were or as the step wanted, with nothing to recover.
TEST_F(CrashTest, FailedWritesAreUndoneAtOnce) {
  make_table();
  long total;
  {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    platform::FaultyFileSystem fs;
    ASSERT_EQ(run_script(fs, data(), by_number(), by_name(), fds[1]), 0);
    ::close(fds[0]);
    ::close(fds[1]);
    total = fs.calls();
  }
  for (long call = 1; call <= total; call += 3) {
    make_table();
    platform::FaultyFileSystem fs;
    fs.fail_at(call);
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    int rc = run_script(fs, data(), by_number(), by_name(), fds[1]);
    ::close(fds[1]);
    int acked = 0, step;
    while (::read(fds[0], &step, sizeof step) == sizeof step) acked = step + 1;
    ::close(fds[0]);
    EXPECT_TRUE(rc == 0 || rc == 5 || rc == 3) << rc << " call " << call;
    State expect = initial_state();
    for (int i = 0; i < acked; ++i) apply(expect, kScript[i]);
    State alternative = expect;
    if (acked < int(std::size(kScript))) apply(alternative, kScript[acked]);
    State got = read_state();
    EXPECT_TRUE(got == expect || got == alternative) << "failed at call " << call;
    std::vector<std::string> f = findings();
    EXPECT_TRUE(f.empty()) << "failed at call " << call << ": " << f[0];
    if (HasFailure()) break;
  }
}

// A change whose log entry cannot be written or flushed is refused before
// it touches the files: without its new bytes on the disk, a power cut
// after it could not redo it. (An entry of a log that neither begins nor
// grows is flushed by a write through of its own bytes.)
TEST(FailedJournal, StopsTheChangeAndIsTold) {
  using Fs = platform::FaultyFileSystem;
  TempDir dir;
  const std::string data = dir.path("T.DBF");
  for (const Fs::Call failing : {Fs::kWrite, Fs::kWriteThrough}) {
    SCOPED_TRACE(failing == Fs::kWrite ? "the journal's write fails" : "the journal's flushed write fails");
    Fs fs(failing);
    fs.spared = [](Fs::Call, const std::string& path) { return !path.ends_with(".jnl"); };
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::create(data, test::small_fields(), true, TableOptions{Sharing::kShared, &fs}, &t).ok());
    int n;
    ASSERT_TRUE(t->create_index(dir.path("NAME.NTX"), "NAME", false, &n).ok());
    test::fill_small(*t, 1, "first", "c");
    bool not_unique;
    ASSERT_TRUE(t->write(0, &not_unique).ok());
    const test::Snapshot before = test::snapshot(*t);
    fs.fail_at(fs.calls() + 1);
    test::fill_small(*t, 2, "second", "c");
    EXPECT_FALSE(t->write(0, &not_unique).ok()) << "an append";
    EXPECT_EQ(test::snapshot(*t), before);
    fs.fail_at(fs.calls() + 1);
    test::fill_small(*t, 3, "third", "c");
    EXPECT_FALSE(t->write(1, &not_unique).ok()) << "an overwrite";
    EXPECT_EQ(test::snapshot(*t), before);
    ASSERT_TRUE(t->close().ok());
    std::vector<std::string> found;
    check_data_file(posix_file_system(), data, &found);
    check_index(posix_file_system(), data, dir.path("NAME.NTX"), &found);
    EXPECT_TRUE(found.empty()) << found.front();
  }
}

// A reader has the table open, its index pages cached, while a writer is
// killed at one moment after another of its changes (the write there half
// done). The reader's next look, without reopening, is the table as it was
// or with the interrupted change, never half of it: it undoes the dead
// writer's change first. And a recovery moves every changed index's update
// counter on, so that no page cached from the half-done change outlives it.
class ReaderAcrossAKill : public ::testing::Test {
 protected:
  std::string data() { return dir_.path("T.DBF"); }
  std::vector<std::string> indexes() { return {dir_.path("T1.NTX"), dir_.path("T2.NTX")}; }

  std::unique_ptr<Table> open(FileSystem& fs = posix_file_system()) {
    std::unique_ptr<Table> t;
    Status s = Table::open(data(), TableOptions{Sharing::kShared, &fs}, &t);
    EXPECT_TRUE(s.ok()) << s.reason();
    for (const std::string& ix : indexes()) {
      int n;
      if (s.ok()) s = t->open_index(ix, &n);
      EXPECT_TRUE(s.ok()) << s.reason();
    }
    return s.ok() ? std::move(t) : nullptr;
  }

  void make_table() {
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::create(data(), test::small_fields(), true, TableOptions{}, &t).ok());
    std::vector<uint8_t> batch;
    for (int i = 0; i < 300; ++i) {
      test::fill_small(*t, i % 200, "k" + std::to_string(1000 + i * 7 % 300), "c");
      batch.insert(batch.end(), t->record(), t->record() + t->record_length());
    }
    ASSERT_TRUE(t->append_records(batch, 300).ok());
    int n;
    ASSERT_TRUE(t->create_index(indexes()[0], "NUMBER", false, &n).ok());
    ASSERT_TRUE(t->create_index(indexes()[1], "NAME", false, &n).ok());
  }

  // The writer's steps: appends that split pages, a key moved, a deletion,
  // a batch. *states gets the table after each step (from the start).
  static Status write_steps(Table& t, int ack, std::vector<test::Snapshot>* states, Table* reader) {
    auto done = [&](int step) {
      if (ack >= 0 && ::write(ack, &step, sizeof step) != sizeof step) ::_exit(6);
      if (states) states->push_back(test::snapshot(*reader));
    };
    bool nu, exists;
    Status s;
    for (int i = 0; s.ok() && i < 3; ++i) {
      test::fill_small(t, 500 + i, "k1" + std::to_string(i) + "x", "d");
      s = t.write(0, &nu);
      if (s.ok()) done(i);
    }
    if (s.ok()) s = t.go(40, &exists);
    if (s.ok()) test::set_field(t, "NAME", "a-moved");
    if (s.ok()) s = t.write(40, &nu);
    if (s.ok()) done(3);
    if (s.ok()) s = t.remove(41, &exists);
    if (s.ok()) done(4);
    std::vector<uint8_t> batch;
    for (int i = 0; i < 40; ++i) {
      test::fill_small(t, i, "z" + std::to_string(i), "e");
      batch.insert(batch.end(), t.record(), t.record() + t.record_length());
    }
    if (s.ok()) s = t.append_records(batch, 40);
    if (s.ok()) done(5);
    return s;
  }

  TempDir dir_;
};

TEST_F(ReaderAcrossAKill, SeesNoHalfDoneChangeAndNoStalePage) {
  make_table();
  const std::vector<uint8_t> data_bytes = test::read_file(data());
  const std::vector<uint8_t> index_bytes[2] = {test::read_file(indexes()[0]), test::read_file(indexes()[1])};
  auto restore = [&] {
    test::write_file(data(), data_bytes);
    for (int k = 0; k < 2; ++k) test::write_file(indexes()[size_t(k)], index_bytes[k]);
    std::remove(journal_path(data()).c_str());
  };
  std::vector<test::Snapshot> states;
  long total = 0;
  {
    std::unique_ptr<Table> reader = open();
    states.push_back(test::snapshot(*reader));
    platform::FaultyFileSystem counting;
    std::unique_ptr<Table> writer = open(counting);
    const long at_open = counting.calls();
    ASSERT_TRUE(write_steps(*writer, -1, &states, reader.get()).ok());
    total = counting.calls() - at_open;
  }
  for (long call = 1; call <= total; ++call) {
    restore();
    std::unique_ptr<Table> reader = open();
    ASSERT_TRUE(reader);
    ASSERT_EQ(test::snapshot(*reader), states[0]);   // its pages now cached
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      platform::FaultyFileSystem faulty;
      std::unique_ptr<Table> writer = open(faulty);
      faulty.stop_halfway_at(faulty.calls() + call);
      ::_exit(writer && write_steps(*writer, fds[1], nullptr, nullptr).ok() ? 0 : 5);
    }
    ::close(fds[1]);
    int acked = 0, step;
    while (::read(fds[0], &step, sizeof step) == sizeof step) acked = step + 1;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "call " << call << ": " << status;
    const std::vector<uint8_t> killed[2] = {test::read_file(indexes()[0]), test::read_file(indexes()[1])};
    const test::Snapshot seen = test::snapshot(*reader);
    EXPECT_EQ(seen.failure, "") << "killed at call " << call;
    EXPECT_TRUE(seen == states[size_t(acked)] || seen == states[size_t(acked) + 1])
        << "killed at call " << call << " after " << acked << " steps: records " << seen.records.size() << " vs "
        << states[size_t(acked)].records.size() << ", orders " << seen.orders.size() << " "
        << (seen.orders.empty() ? 0 : seen.orders[0].size()) << " vs " << states[size_t(acked)].orders[0].size() << " "
        << seen.failure;
    for (int k = 0; k < 2; ++k) {   // a changed tree under a header the reader may have seen: never
      const std::vector<uint8_t> now = test::read_file(indexes()[size_t(k)]);
      const bool pages_changed = !std::equal(now.begin() + 1024, now.end(), killed[k].begin() + 1024, killed[k].end());
      EXPECT_FALSE(pages_changed && std::equal(now.begin(), now.begin() + 24, killed[k].begin())) << "call " << call;
    }
    std::unique_ptr<Table> fresh = open();
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(test::snapshot(*fresh) == seen) << "killed at call " << call;
    if (HasFailure()) break;
  }
}

// A journal whose rebuild cannot be done (the index it names holds no
// header the journal or the file can give) fails the open with a reason,
// and never crashes; with the index mended the open replays it.
TEST(Recovery, AJournalThatCannotBeReplayedIsAnErrorWithAReason) {
  TempDir dir;
  const std::string data = dir.path("T.DBF"), index = dir.path("T.NTX");
  {
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::create(data, test::small_fields(), true, TableOptions{}, &t).ok());
    int n;
    ASSERT_TRUE(t->create_index(index, "NAME", false, &n).ok());
    test::fill_small(*t, 1, "a", "c");
    bool nu;
    ASSERT_TRUE(t->write(0, &nu).ok());
  }
  const std::vector<uint8_t> good = test::read_file(index);
  struct Case {
    const char* what;
    std::vector<uint8_t> kept_header;   // in the journal
    std::vector<uint8_t> file;          // the index as the crash left it
  } cases[] = {
      {"no header kept, an empty file", {}, {}},
      {"a kept header that is none", std::vector<uint8_t>(1024, 0x42), std::vector<uint8_t>(3000, 0x42)},
  };
  for (const Case& c : cases) {
    Journal journal(posix_file_system(), journal_path(data));
    JournalContents j;
    j.files = {posix_file_system().absolute(data), posix_file_system().absolute(index)};
    j.entries.push_back({JournalEntry::kRebuild, 1, 0, c.kept_header});
    ASSERT_TRUE(journal.commit(j).ok());
    test::write_file(index, c.file);
    std::unique_ptr<Table> t;
    Status s = Table::open(data, TableOptions{}, &t);
    EXPECT_EQ(s.number(), kRecovery) << c.what << ": " << s.reason();
    EXPECT_NE(s.reason().find(index), std::string::npos) << c.what << ": " << s.reason();
  }
  test::write_file(index, good);
  std::unique_ptr<Table> t;
  ASSERT_TRUE(Table::open(data, TableOptions{}, &t).ok());
  int n;
  ASSERT_TRUE(t->open_index(index, &n).ok());
  std::vector<std::string> f;
  check_index(posix_file_system(), data, index, &f);
  EXPECT_TRUE(f.empty()) << f[0];
}

// A journal entry naming a file past the journal's list of files (the
// number equal to the count, or above it) makes the journal no journal: it
// is never replayed, and the table opens as its files are.
TEST(Recovery, AJournalNamingAFileItDoesNotListIsNone) {
  TempDir dir;
  const std::string data = dir.path("T.DBF");
  {
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::create(data, test::small_fields(), true, TableOptions{}, &t).ok());
    test::fill_small(*t, 1, "a", "c");
    bool nu;
    ASSERT_TRUE(t->write(0, &nu).ok());
  }
  const std::vector<uint8_t> before = test::read_file(data);
  for (const uint8_t file : {uint8_t(1), uint8_t(2), uint8_t(255)}) {
    SCOPED_TRACE("file number " + std::to_string(file));
    Journal journal(posix_file_system(), journal_path(data));
    JournalContents j;
    j.files = {posix_file_system().absolute(data)};
    j.entries.push_back({JournalEntry::kSize, 0, 10, {}});
    j.entries.push_back({JournalEntry::kBytes, file, 0, {'X', 'X'}});
    ASSERT_TRUE(journal.commit(j).ok());
    bool valid = true;
    JournalContents read;
    ASSERT_TRUE(journal.read(&valid, &read).ok());
    EXPECT_FALSE(valid);
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::open(data, TableOptions{}, &t).ok());
    ASSERT_TRUE(t->close().ok());
    EXPECT_EQ(test::read_file(data), before) << "nothing of the journal was replayed";
  }
}

// A kill leaves what was written in the system's cache; a power cut keeps
// only what reached the disk. DiskOrder watches every change of the files
// through the file door: which files were written or cut since they were
// last flushed, at each moment a test asks, at each rename and at the
// flush of the journal (a commit).
class DiskOrder {
 public:
  using Fs = platform::FaultyFileSystem;
  DiskOrder() : fs(Fs::kWrite | Fs::kTruncate | Fs::kSync | Fs::kRename | Fs::kRemove) {
    // Watches every call of those kinds and spares none.
    fs.spared = [this](Fs::Call call, const std::string& path) {
      if (call == Fs::kWrite || call == Fs::kTruncate) unflushed.insert(path);
      if (call == Fs::kRename) {
        ++renames;
        for (const std::string& f : unflushed) unflushed_at_renames.insert(f);
      }
      if (call == Fs::kSync && path.ends_with(".jnl")) {
        ++commits;
        for (const std::string& f : unflushed)
          if (f != path) unflushed_at_commits.insert(f);
      }
      if (call == Fs::kSync || call == Fs::kRemove) unflushed.erase(path);
      return false;
    };
  }
  void restart() {
    renames = commits = 0;
    unflushed_at_renames.clear();
    unflushed_at_commits.clear();
  }

  Fs fs;
  std::set<std::string> unflushed;   // written or cut since they were last flushed
  int renames = 0;
  int commits = 0;
  std::set<std::string> unflushed_at_renames;
  std::set<std::string> unflushed_at_commits;   // but the journal itself
};

// A pack renames its new files in over the table's only once each of them,
// and the journal that names them, has been flushed since it was last
// written: after a cut at any rename the files the names lead to are whole.
TEST(DiskOrder, APackRenamesInOnlyFilesFlushedSinceTheirLastWrite) {
  TempDir dir;
  const std::string data = dir.path("T.DBF");
  DiskOrder disk;
  std::unique_ptr<Table> t;
  ASSERT_TRUE(Table::create(data, test::small_fields(), true, TableOptions{Sharing::kShared, &disk.fs}, &t).ok());
  int n;
  for (const char* key : {"NUMBER", "NAME", "CATAGORY"})
    ASSERT_TRUE(t->create_index(dir.path(std::string(key) + ".NTX"), key, false, &n).ok());
  ASSERT_TRUE(t->begin_load().ok());
  std::vector<uint8_t> records;
  for (int r = 1; r <= 600; ++r) {
    test::fill_small(*t, r % 13, "n" + std::to_string(r % 97), "c" + std::to_string(r % 5));
    records.insert(records.end(), t->record(), t->record() + t->record_length());
  }
  ASSERT_TRUE(t->load_records(records, 600).ok());
  ASSERT_TRUE(t->end_load().ok());
  std::vector<uint32_t> gone;
  for (uint32_t r = 3; r <= 600; r += 7) gone.push_back(r);
  ASSERT_TRUE(t->remove_records(gone).ok());
  disk.restart();
  ASSERT_TRUE(t->pack().ok());
  EXPECT_EQ(disk.renames, 4) << "the data file and its three indexes";
  for (const std::string& path : disk.unflushed_at_renames) ADD_FAILURE() << path << " was renamed in unflushed";
  ASSERT_TRUE(t->close().ok());
  std::vector<std::string> found;
  check_data_file(posix_file_system(), data, &found);
  for (const char* key : {"NUMBER", "NAME", "CATAGORY"})
    check_index(posix_file_system(), data, dir.path(std::string(key) + ".NTX"), &found);
  EXPECT_TRUE(found.empty()) << found.front();
}

// A table made aside is installed by a journal of renames: the new data
// file and indexes are on the disk before that journal is, and before any
// of them takes its name.
TEST(DiskOrder, AnInstallCommitsItsRenamesOnlyOverFlushedFiles) {
  TempDir dir;
  const std::string data = dir.path("T.DBF");
  DiskOrder disk;
  std::unique_ptr<Table> t;
  ASSERT_TRUE(
      Table::create_aside(data, test::small_fields(), true, TableOptions{Sharing::kShared, &disk.fs}, &t).ok());
  int n;
  ASSERT_TRUE(t->create_index(dir.path("NAME.NTX"), "NAME", false, &n).ok());
  for (int r = 1; r <= 50; ++r) {
    test::fill_small(*t, r, "n" + std::to_string(r), "c");
    bool not_unique;
    ASSERT_TRUE(t->write(0, &not_unique).ok());
  }
  disk.restart();
  ASSERT_TRUE(t->install().ok());
  EXPECT_EQ(disk.commits, 1) << "the journal of the renames";
  EXPECT_EQ(disk.renames, 2) << "the data file and its index";
  for (const std::string& path : disk.unflushed_at_commits) ADD_FAILURE() << path << " was unflushed at the commit";
  for (const std::string& path : disk.unflushed_at_renames) ADD_FAILURE() << path << " was renamed in unflushed";
  std::vector<std::string> found;
  check_data_file(posix_file_system(), data, &found);
  check_index(posix_file_system(), data, dir.path("NAME.NTX"), &found);
  EXPECT_TRUE(found.empty()) << found.front();
}

// A power cut keeps of each file only what its last flush put on the disk
// (here: the file as it was at that flush; a file never flushed is gone).
// A child works through changes and a close and is killed at one call after
// another; then every file goes back to what the disk held, or all but one
// of them, whose later writes the system happened to put on the disk too,
// and the table is opened on a system that started again. Every
// acknowledged change is there, the interrupted one done or not, and the
// files check clean.
class PowerCut : public ::testing::Test {
 protected:
  using Fs = platform::FaultyFileSystem;
  std::string data() { return dir_.path("T.DBF"); }
  std::vector<std::string> files() { return {data(), dir_.path("T1.NTX"), dir_.path("T2.NTX"), journal_path(data())}; }
  static std::string base(const std::string& path) { return path.substr(path.rfind('/') + 1); }
  std::string on_disk(const std::string& path) { return disk_.path(base(path)); }

  // The table as CrashTest makes it, closed: on the disk as it is. Made
  // once and copied afterwards.
  void make_table() {
    for (const std::string& f : files()) {
      std::remove(f.c_str());
      std::remove(on_disk(f).c_str());
      if (posix_file_system().exists(made_.path(base(f)))) {
        test::write_file(f, test::read_file(made_.path(base(f))));
        test::write_file(on_disk(f), test::read_file(f));
      }
    }
    if (posix_file_system().exists(data())) return;
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::create(data(), test::small_fields(), true, TableOptions{}, &t).ok());
    for (int id = 0; id < kInitial; ++id) {
      test::fill_small(*t, id, name_of(id), "c");
      bool nu;
      ASSERT_TRUE(t->write(0, &nu).ok());
    }
    int n;
    ASSERT_TRUE(t->create_index(files()[1], "NUMBER", false, &n).ok());
    ASSERT_TRUE(t->create_index(files()[2], "NAME", false, &n).ok());
    ASSERT_TRUE(t->close().ok());
    for (const std::string& f : files())
      if (posix_file_system().exists(f)) {
        test::write_file(on_disk(f), test::read_file(f));
        test::write_file(made_.path(base(f)), test::read_file(f));
      }
  }

  // Appends, overwrites and deletes, acknowledged one by one, then a close.
  static const std::vector<Op>& steps() {
    static const std::vector<Op> s = {
        {Op::kAppend, 30, 1},    {Op::kOverwrite, 3, 2}, {Op::kDelete, 5, 0},   {Op::kAppend, 31, 3},
        {Op::kOverwrite, 30, 4}, {Op::kAppend, 32, 6},   {Op::kDelete, 31, 0},  {Op::kOverwrite, 1, 7},
    };
    return s;
  }
  int run_steps(Fs& fs, int ack) {
    std::unique_ptr<Table> t;
    if (!Table::open(data(), TableOptions{Sharing::kShared, &fs}, &t).ok()) return 3;
    int n;
    if (!t->open_index(files()[1], &n).ok() || !t->open_index(files()[2], &n).ok()) return 3;
    t->select_index(1);
    for (size_t step = 0; step < steps().size(); ++step) {
      const Op& op = steps()[step];
      bool nu = false, exists = false;
      SeekResult found;
      Status s;
      if (op.kind != Op::kAppend && (!t->seek(name_of(op.id), &found).ok() || found != SeekResult::kEqual)) return 4;
      if (op.kind == Op::kAppend) {
        test::fill_small(*t, op.value, name_of(op.id), "c");
        s = t->write(0, &nu);
      } else if (op.kind == Op::kOverwrite) {
        test::set_field(*t, "NUMBER", std::to_string(op.value));
        s = t->write(t->record_number(), &nu);
      } else {
        s = t->remove(t->record_number(), &exists);
      }
      if (!s.ok()) return 5;
      if (ack >= 0 && ::write(ack, &step, sizeof step) != sizeof step) return 6;
    }
    return t->close().ok() ? 0 : 7;
  }

  // The disk as the child's flushes leave it: a file is copied to disk_ once
  // its flush is done (at the child's next call, or its end); a write
  // through puts only its own bytes there.
  void watch_flushes(Fs& fs, std::optional<std::string>* flushed) {
    fs.spared = [this, flushed](Fs::Call call, const std::string& path) {
      if (*flushed) test::write_file(on_disk(**flushed), test::read_file(**flushed));
      flushed->reset();
      if (call == Fs::kSync) *flushed = path;
      if (call == Fs::kRemove) std::remove(on_disk(path).c_str());
      return false;
    };
    fs.written_through = [this](const std::string& path, uint64_t offset, size_t length) {
      std::vector<uint8_t> disk = posix_file_system().exists(on_disk(path)) ? test::read_file(on_disk(path)) : std::vector<uint8_t>();
      const std::vector<uint8_t> now = test::read_file(path);
      if (disk.size() < offset + length) disk.resize(offset + length, 0);
      std::copy(now.begin() + std::ptrdiff_t(offset), now.begin() + std::ptrdiff_t(offset + length),
                disk.begin() + std::ptrdiff_t(offset));
      test::write_file(on_disk(path), disk);
    };
  }

  State state_after_restart() {
    State s;
    Fs restarted(0);
    restarted.start = "a start after the power cut";
    std::unique_ptr<Table> t;
    Status st = Table::open(data(), TableOptions{Sharing::kShared, &restarted}, &t);
    EXPECT_TRUE(st.ok()) << st.reason();
    if (!st.ok()) return s;
    int n;
    EXPECT_TRUE(t->open_index(files()[1], &n).ok());
    EXPECT_TRUE(t->open_index(files()[2], &n).ok());
    uint32_t count = 0;
    EXPECT_TRUE(t->record_count(&count).ok());
    for (uint32_t r = 1; r <= count; ++r) {
      bool exists;
      EXPECT_TRUE(t->go(r, &exists).ok());
      s[test::get_field(*t, "NAME")] = {std::atoi(test::get_field(*t, "NUMBER").c_str()), t->record()[0] == '*'};
    }
    EXPECT_TRUE(t->close().ok());
    std::vector<std::string> f;
    check_data_file(posix_file_system(), data(), &f);
    for (size_t k = 1; k <= 2; ++k) check_index(posix_file_system(), data(), files()[k], &f);
    for (const std::string& finding : f) ADD_FAILURE() << finding;
    return s;
  }

  TempDir dir_, disk_, killed_, made_;
};

TEST_F(PowerCut, EveryAcknowledgedChangeSurvivesWhateverOfTheCacheIsLost) {
  make_table();
  long total = 0;
  {
    Fs fs;
    std::optional<std::string> flushed;
    watch_flushes(fs, &flushed);
    ASSERT_EQ(run_steps(fs, -1), 0);
    total = fs.calls();
  }
  ASSERT_GT(total, 20);
  long syncs = 0;
  for (long call = 1; call <= total; ++call) {
    make_table();
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    pid_t pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      Fs fs;
      std::optional<std::string> flushed;
      watch_flushes(fs, &flushed);
      fs.stop_halfway_at(call);
      ::_exit(run_steps(fs, fds[1]));
    }
    ::close(fds[1]);
    int acked = 0;
    size_t step;
    while (::read(fds[0], &step, sizeof step) == sizeof step) acked = int(step) + 1;
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
    State expect = initial_state();
    for (int i = 0; i < acked; ++i) apply(expect, steps()[size_t(i)]);
    State alternative = expect;
    if (acked < int(steps().size())) apply(alternative, steps()[size_t(acked)]);
    // The files as the kill left them, kept aside.
    for (const std::string& f : files()) {
      std::remove(killed_.path(base(f)).c_str());
      if (posix_file_system().exists(f)) test::write_file(killed_.path(base(f)), test::read_file(f));
    }
    // Every file lost what was not flushed; or all but one of them.
    for (int kept = -1; kept < int(files().size()); ++kept) {
      for (int k = 0; k < int(files().size()); ++k) {
        const std::string f = files()[size_t(k)];
        const std::string from = k == kept ? killed_.path(base(f)) : on_disk(f);
        std::remove(f.c_str());
        if (posix_file_system().exists(from)) test::write_file(f, test::read_file(from));
      }
      if (!posix_file_system().exists(data())) {
        ADD_FAILURE() << "call " << call << ": the data file is gone";
        break;
      }
      State got = state_after_restart();
      EXPECT_TRUE(got == expect || got == alternative)
          << "power cut at call " << call << " after " << acked << " steps, kept " << kept;
      if (HasFailure()) return;
    }
    ++syncs;
  }
  EXPECT_EQ(syncs, total);
}

// A write, with each index it changes, and a deletion, one record's or
// many's in one change, are on the disk when they return: the power goes
// the moment one returns, every file keeps only what was flushed, and the
// table opened after the restart holds that change and every one before it.
TEST_F(PowerCut, AWriteOrADeletionIsOnTheDiskWhenItReturns) {
  struct Stage {
    const char* what;
    Op op;                        // as the state sees it
    std::vector<uint32_t> gone;   // the records of a deletion of many
  };
  // Record r holds id r - 1 of the initial table.
  const std::vector<Stage> stages = {
      {"an append", {Op::kAppend, 30, 1}, {}},
      {"a second append", {Op::kAppend, 31, 3}, {}},
      {"an overwrite", {Op::kOverwrite, 3, 2}, {}},
      {"a deletion", {Op::kDelete, 5, 0}, {}},
      {"a deletion of two records", {Op::kDelete, 0, 0}, {8, 9}},
  };
  for (size_t last = 0; last < stages.size(); ++last) {
    SCOPED_TRACE(std::string("the power gone after ") + stages[last].what);
    make_table();
    const pid_t pid = ::fork();
    if (pid == 0) {
      Fs fs;
      std::optional<std::string> flushed;
      watch_flushes(fs, &flushed);
      std::unique_ptr<Table> t;
      int n;
      if (!Table::open(data(), TableOptions{Sharing::kShared, &fs}, &t).ok() || !t->open_index(files()[1], &n).ok() ||
          !t->open_index(files()[2], &n).ok())
        ::_exit(3);
      for (size_t k = 0; k <= last; ++k) {
        const Stage& stage = stages[k];
        const uint32_t record = uint32_t(stage.op.id + 1);
        bool nu = false, exists = false;
        Status s;
        if (stage.op.kind == Op::kAppend) {
          test::fill_small(*t, stage.op.value, name_of(stage.op.id), "c");
          s = t->write(0, &nu);
        } else if (stage.op.kind == Op::kOverwrite) {
          s = t->go(record, &exists);
          test::set_field(*t, "NUMBER", std::to_string(stage.op.value));
          if (s.ok()) s = t->write(record, &nu);
        } else if (stage.gone.empty()) {
          s = t->remove(record, &exists);
        } else {
          s = t->remove_records(stage.gone);
        }
        if (!s.ok()) ::_exit(5);
      }
      // The last flush is done: what it flushed is on the disk. Then the
      // power goes, the table left open.
      if (flushed) test::write_file(on_disk(*flushed), test::read_file(*flushed));
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    State expect = initial_state();
    for (size_t k = 0; k <= last; ++k) {
      if (stages[k].gone.empty()) apply(expect, stages[k].op);
      for (const uint32_t r : stages[k].gone) apply(expect, {Op::kDelete, int(r) - 1, 0});
    }
    for (const std::string& f : files()) {
      std::remove(f.c_str());
      if (posix_file_system().exists(on_disk(f))) test::write_file(f, test::read_file(on_disk(f)));
    }
    EXPECT_EQ(state_after_restart(), expect);
  }
}

}  // namespace
}  // namespace xbase
