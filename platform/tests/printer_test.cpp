// The printer: appended to a file per job byte for byte, piped to a
// command, the system print command by default, and the ready status.
#include "platform/devices/system_printer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <map>
#include <string>
#include <vector>

#include "platform/testing/fake_printer.h"
#include "platform/testing/test_files.h"

namespace platform {
namespace {

using platform::testing::read_file;
using platform::testing::ScratchDirectory;
using platform::testing::settings_with;
using platform::testing::write_file;
using platform::testing::write_script;

// Covers zero, CR, LF and the bytes above 127, so a translation or an early end of string on the
// way would show. The counter is an int because an 8-bit one could never reach 256.
std::string every_byte() {
  std::string bytes;
  for (int b = 0; b < 256; ++b) bytes += static_cast<char>(b);
  return bytes;
}

// Prints `pieces` as one job.
Status print_job(Printer& printer, const std::vector<std::string>& pieces) {
  auto job = printer.open_job();
  if (!job.ok()) return job.error();
  for (const std::string& piece : pieces) {
    Status written = job.value()->write(piece);
    if (!written.ok()) return written;
  }
  return job.value()->close();
}

TEST(SystemPrinter, FileGetsEachJobAppendedByteForByte) {
  ScratchDirectory dir;
  write_file(dir / "printout.prn", "earlier\n");
  auto printer = make_system_printer(settings_with({{"PRN", dir / "printout.prn"}}));
  ASSERT_TRUE(print_job(*printer, {"GROCERY LIST\r\n", every_byte()}).ok());
  ASSERT_TRUE(print_job(*printer, {"\x0c"}).ok());
  // The jobs follow the earlier content directly, with nothing put between them and line ends
  // unchanged.
  EXPECT_EQ(read_file(dir / "printout.prn"), "earlier\nGROCERY LIST\r\n" + every_byte() + "\x0c");
}

TEST(SystemPrinter, FileIsCreatedByTheFirstJob) {
  ScratchDirectory dir;
  auto printer = make_system_printer(settings_with({{"PRN", dir / "new.prn"}}));
  // A file that does not exist yet counts as ready as long as it could be created.
  EXPECT_TRUE(printer->ready());
  ASSERT_TRUE(print_job(*printer, {"x"}).ok());
  EXPECT_EQ(read_file(dir / "new.prn"), "x");
}

TEST(SystemPrinter, FileIsReadyOnlyWhenItCanBeOpened) {
  ScratchDirectory dir;
  EXPECT_FALSE(make_system_printer(settings_with({{"PRN", dir / "missing/lp0"}}))->ready());
  write_file(dir / "locked.prn", "");
  ::chmod((dir / "locked.prn").c_str(), 0444);
  if (::geteuid() != 0) {  // root may write anyway
    EXPECT_FALSE(make_system_printer(settings_with({{"PRN", dir / "locked.prn"}}))->ready());
  }
  auto missing = make_system_printer(settings_with({{"PRN", dir / "missing/lp0"}}))->open_job();
  ASSERT_FALSE(missing.ok());
  EXPECT_EQ(missing.error().system_error, ENOENT);
}

TEST(SystemPrinter, PipeFeedsEachJobToARunOfTheCommand) {
  ScratchDirectory dir;
  // $0 is the script's own path, so the log and the output land beside it. Both are appended to,
  // so the two log lines show that each job had its own run. The noise on both output streams must
  // not end up in the printout or fail the job.
  write_script(dir / "spool", "echo \"job $1 $2\" >> \"$0.log\"; cat >> \"$0.out\"; echo noise; echo noise >&2");
  // The two spaces before "draft" check that a run of spaces separates arguments once: the script
  // must see -q as $1 and draft as $2, with no empty argument between.
  auto printer = make_system_printer(settings_with({{"PRN", "|" + (dir / "spool") + " -q  draft"}}));
  EXPECT_TRUE(printer->ready());
  ASSERT_TRUE(print_job(*printer, {"first ", every_byte()}).ok());
  ASSERT_TRUE(print_job(*printer, {"second"}).ok());
  EXPECT_EQ(read_file(dir / "spool.out"), "first " + every_byte() + "second");
  EXPECT_EQ(read_file(dir / "spool.log"), "job -q draft\njob -q draft\n");
}

TEST(SystemPrinter, FailingCommandMakesTheJobFail) {
  ScratchDirectory dir;
  // Reads its whole input before failing, so the page is accepted and the failure can come only
  // from the exit status.
  write_script(dir / "jammed", "cat > /dev/null; exit 2");
  auto printer = make_system_printer(settings_with({{"PRN", "|" + (dir / "jammed")}}));
  const Status status = print_job(*printer, {"page"});
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.error().reason.find("status 2"), std::string::npos);
}

// What the user is told about a job that did not arrive.
TEST(SystemPrinter, AnUndeliveredJobSaysWhy) {
  ScratchDirectory dir;
  // The expected reason shows what is done to the command's error output: the tab becomes a space,
  // the line end goes, and the second line is left out.
  write_script(dir / "jammed", "cat > /dev/null; printf 'lp: no default\\tdestination\\r\\nsecond line\\n' >&2; exit 1");
  write_script(dir / "silent", "cat > /dev/null; exit 2");
  struct Case {
    const char* what;
    std::map<std::string, std::string, std::less<>> settings;
    std::string reason;
  };
  // The second case sets no PRN, so the default lp is looked for along a PATH whose one folder was
  // never created. The third finds its folder, but no such program in it.
  const Case cases[] = {
      {"a file in a missing folder", {{"PRN", dir / "missing/out.prn"}},
       dir / "missing/out.prn" + ": No such file or directory"},
      {"no lp installed", {{"PATH", dir / "empty"}}, "cannot find program lp"},
      {"a missing command", {{"PRN", "|nothere -x"}, {"PATH", dir.path()}}, "cannot find program nothere"},
      {"a command that fails and says why", {{"PRN", "|" + (dir / "jammed")}},
       dir / "jammed" + " ended with status 1: lp: no default destination"},
      {"a command that fails silently", {{"PRN", "|" + (dir / "silent")}}, dir / "silent" + " ended with status 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto printer = make_system_printer(settings_with(c.settings));
    const Status status = print_job(*printer, {"page\r\n"});
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().reason, c.reason);
  }
}

TEST(SystemPrinter, CommandThatStopsReadingIsAnErrorNotASignal) {
  ScratchDirectory dir;
  write_script(dir / "deaf", "exit 0");
  auto printer = make_system_printer(settings_with({{"PRN", "|" + (dir / "deaf")}}));
  auto job = printer->open_job();
  ASSERT_TRUE(job.ok());
  // At 1 MiB the page cannot fit in the pipe's buffer, so the write has to notice that the reader
  // is gone. Under the default action of SIGPIPE, that write would end the test program itself.
  const std::string page(1 << 20, 'x');  // more than a pipe holds
  EXPECT_FALSE(job.value()->write(page).ok());
  // Closing must still be possible after a failed write; its status is not checked, as the job has
  // already failed.
  job.value()->close();
}

TEST(SystemPrinter, WithoutPrnTheSystemPrintCommandGetsTheRawJob) {
  ScratchDirectory dir;
  // Stands in for the real lp, because PATH holds just the scratch directory. It records its
  // arguments and input separately; "-o raw" asks the print system to pass the bytes on
  // unfiltered.
  write_script(dir / "lp", "echo \"$@\" > \"$0.args\"; cat > \"$0.out\"; echo 'request id is lp-1'");
  auto printer = make_system_printer(settings_with({{"PATH", dir.path()}}));
  EXPECT_TRUE(printer->ready());
  ASSERT_TRUE(print_job(*printer, {every_byte()}).ok());
  EXPECT_EQ(read_file(dir / "lp.args"), "-o raw\n");
  EXPECT_EQ(read_file(dir / "lp.out"), every_byte());
}

TEST(SystemPrinter, CommandIsReadyOnlyWhenItIsThere) {
  ScratchDirectory dir;
  EXPECT_FALSE(make_system_printer(settings_with({{"PATH", dir.path()}}))->ready());
  // A bar with no command after it names nothing to run, so it is not ready either.
  EXPECT_FALSE(make_system_printer(settings_with({{"PRN", "|"}}))->ready());
  auto job = make_system_printer(settings_with({{"PATH", dir.path()}}))->open_job();
  ASSERT_FALSE(job.ok());
  EXPECT_EQ(job.error().system_error, ENOENT);
}

TEST(FakePrinter, KeepsJobsAndFailsOnDemand) {
  FakePrinter printer;
  ASSERT_TRUE(print_job(printer, {"a", "b"}).ok());
  ASSERT_TRUE(print_job(printer, {"\x0c"}).ok());
  // The pieces of one job are joined, so two jobs give two strings.
  EXPECT_EQ(printer.jobs(), (std::vector<std::string>{"ab", "\x0c"}));
  printer.set_ready(false);
  EXPECT_FALSE(printer.ready());
  printer.fail_next_open(Error{EIO, "offline"});
  EXPECT_FALSE(printer.open_job().ok());
  printer.fail_writes(Error{ENOSPC, "out of paper"});
  // The earlier open failure was used up by one call, so this job opens, even with the printer set
  // to not ready, and fails with the write error.
  EXPECT_EQ(print_job(printer, {"c"}).error().reason, "out of paper");
}

}  // namespace
}  // namespace platform
