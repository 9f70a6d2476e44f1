// xbtool's commands killed at one moment after another: a child process
// runs the command over the fault-injecting file system, which kills it
// before its n-th change of a file, or in the middle of it (a write there
// putting half its bytes on the disk). After each kill the table opens
// with every index, the records and every index's order are those from
// before the command or those after it, and the checker finds nothing.
// Every moment of each command is tried on a small table;
// XBASE_KILL_SWEEP=full (scripts/crash-kit.sh) tries up to 400 moments
// among every call of the file door (reads, locks and opens too) on a table
// of 6,000 records, whose indexes are three levels deep.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "platform/testing/faulty_file_system.h"
#include "xbase/check/check.h"
#include "xbase/testing/test_support.h"
#include "xbase/xbtool/xbtool_commands.h"

namespace xbase {
namespace {

namespace fs = std::filesystem;
using test::TempDir;

bool full_sweep() {
  const char* v = std::getenv("XBASE_KILL_SWEEP");
  return v != nullptr && std::string(v) == "full";
}
// The calls counted as moments: the changes of files, or in the full sweep
// every call of the file door.
unsigned counted_calls() {
  return full_sweep() ? platform::FaultyFileSystem::kEveryCall : platform::FaultyFileSystem::kChanges;
}

using test::Snapshot;

class CommandKillTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const int count = full_sweep() ? 6000 : 60;
    std::ofstream schema(path("t.schema"));
    schema << "field NUMBER N 3 0\nfield NAME C 10\nfield CATAGORY C 8\nindex T1.NTX NUMBER\nindex T2.NTX NAME\n";
    schema.close();
    std::ofstream rows(path("rows.tsv")), more(path("more.tsv"));
    for (int i = 0; i < count; ++i) rows << (i * 37) % 1000 - 99 << "\tn" << (i * 7) % count << "\tc" << i % 5 << "\n";
    for (int i = 0; i < count * 3 / 4; ++i) more << i % 500 << "\tm" << i << "\td" << i % 3 << "\n";
    rows.close();
    more.close();
    ASSERT_EQ(run({"load", path("t.schema"), path("rows.tsv"), path("T.DBF")}), 0);
    ASSERT_EQ(run({"index", path("T.DBF"), path("T3.NTX"), "CATAGORY"}), 0);
  }

  std::string path(const std::string& name) const { return dir_.path(name); }

  // Runs xbtool in this process; its exit status.
  static int run(std::vector<std::string> args) {
    args.insert(args.begin(), "xbtool");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    return xbtool::run(int(argv.size()), argv.data());
  }

  // The files of the folder, to put back before each kill.
  std::map<std::string, std::vector<uint8_t>> save() const {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const auto& e : fs::directory_iterator(path("")))
      files[e.path().filename().string()] = test::read_file(e.path().string());
    return files;
  }
  void restore(const std::map<std::string, std::vector<uint8_t>>& files) const {
    for (const auto& e : fs::directory_iterator(path(""))) fs::remove(e.path());
    for (const auto& [name, bytes] : files) test::write_file(path(name), bytes);
  }

  Snapshot snapshot() {
    std::unique_ptr<Table> t;
    Status s = Table::open(path("T.DBF"), TableOptions{}, &t);
    EXPECT_TRUE(s.ok()) << s.reason();
    if (!s.ok()) return Snapshot{{}, {}, s.reason()};
    for (const char* name : {"T1.NTX", "T2.NTX", "T3.NTX"}) {
      int n;
      if (fs::exists(path(name))) s = t->open_index(path(name), &n);
      EXPECT_TRUE(s.ok()) << name << ": " << s.reason();
    }
    Snapshot snap = test::snapshot(*t);
    EXPECT_EQ(snap.failure, "");
    return snap;
  }

  std::vector<std::string> findings() {
    std::vector<std::string> f;
    check_data_file(posix_file_system(), path("T.DBF"), &f);
    for (const char* name : {"T1.NTX", "T2.NTX", "T3.NTX"})
      if (fs::exists(path(name))) check_index(posix_file_system(), path("T.DBF"), path(name), &f);
    return f;
  }

  // Runs the command in a child killed at its change `call` (0: never),
  // before it or `halfway`; true when it ran to its end.
  static bool run_killed_at(const std::vector<std::string>& args, long call, bool halfway) {
    pid_t pid = ::fork();
    if (pid == 0) {
      int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      platform::FaultyFileSystem faulty(counted_calls());
      if (halfway) faulty.stop_halfway_at(call);
      else faulty.stop_at(call);
      platform::UsingFileSystem in_use(faulty);
      ::_exit(run(args) == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) || (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)) << status;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
  }

  // The changes the command makes, counted in this process.
  static long changes_of(const std::vector<std::string>& args) {
    platform::FaultyFileSystem counting(counted_calls());
    platform::UsingFileSystem in_use(counting);
    ::fflush(stdout);
    const int out = ::dup(1), null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    EXPECT_EQ(run(args), 0);
    ::fflush(stdout);
    ::dup2(out, 1);
    ::close(out);
    ::close(null);
    return counting.calls();
  }

  // Kills `args` at every change it makes (or every `stride`th) and checks
  // the table after each.
  void sweep(const std::vector<std::string>& args) {
    const auto before_files = save();
    const Snapshot before = snapshot();   // (its open may mend what the command would)
    restore(before_files);
    const long total = changes_of(args);
    const Snapshot after = snapshot();
    ASSERT_GT(total, 5);
    const long stride = full_sweep() ? std::max(1L, total / 200) | 1 : 1;   // odd: both kinds of moment
    int tool_checks = 0;
    for (long moment = 2; moment <= 2 * total + 1; moment += stride) {
      const long call = moment / 2;
      const bool halfway = moment % 2 == 1;
      restore(before_files);
      const bool finished = run_killed_at(args, call, halfway);
      const Snapshot got = snapshot();
      const std::string when = args[0] + " killed " + (halfway ? "in" : "before") + " change " +
                               std::to_string(call) + " of " + std::to_string(total);
      EXPECT_TRUE(got == before || got == after) << when;
      EXPECT_FALSE(finished) << when;
      std::vector<std::string> f = findings();
      EXPECT_TRUE(f.empty()) << when << ": " << f[0];
      if (moment % 16 == 3) {   // the command people use says the same
        std::string cmd = std::string(XBTOOL_PATH) + " check " + path("T.DBF") + " " + path("T1.NTX") + " " +
                          path("T2.NTX") + " >/dev/null";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << when;
        ++tool_checks;
      }
      if (HasFailure()) break;
    }
    EXPECT_GT(tool_checks, 0);
  }

  TempDir dir_;
};

TEST_F(CommandKillTest, Reindex) { sweep({"reindex", path("T.DBF"), path("T1.NTX"), path("T2.NTX"), path("T3.NTX")}); }

TEST_F(CommandKillTest, IndexOverAnOldIndex) { sweep({"index", path("T.DBF"), path("T3.NTX"), "CATAGORY+NAME"}); }

TEST_F(CommandKillTest, LoadOverAnOldTable) { sweep({"load", path("t.schema"), path("more.tsv"), path("T.DBF")}); }

// A writer whose open finds the index disagreeing with the records
// (another program appended without it) and rebuilds it there, before its
// own work. (A dump only reads: it tells the index, and mends nothing.)
TEST_F(CommandKillTest, AWriterWhoseOpenRebuildsAnIndex) {
  {
    std::unique_ptr<Table> t;
    ASSERT_TRUE(Table::open(path("T.DBF"), TableOptions{}, &t).ok());
    int n;
    ASSERT_TRUE(t->open_index(path("T1.NTX"), &n).ok());
    ASSERT_TRUE(t->open_index(path("T3.NTX"), &n).ok());
    test::fill_small(*t, 1, "late", "c9");
    bool nu;
    ASSERT_TRUE(t->write(0, &nu).ok());
  }
  sweep({"reindex", path("T.DBF"), path("T2.NTX")});
}

}  // namespace
}  // namespace xbase
