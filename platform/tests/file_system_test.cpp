// The file door: the transfer loop under cut-short and failing system
// calls, the open modes, and the fault-injecting file system.
#include "platform/files/file_system.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <deque>
#include <string>

#include "platform/testing/faulty_file_system.h"
#include "platform/core/transfer_loop.h"
#include "platform/testing/test_files.h"

namespace platform {
namespace {

using platform::testing::read_file;
using platform::testing::ScratchDirectory;
using platform::testing::write_file;

// The span only points into the text, so the text must outlive it; the string literals used here
// do.
std::span<const uint8_t> bytes_of(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

// What a system call gives: a byte count, or -1 with this errno.
struct Answer {
  ssize_t result;
  int error = 0;
};

// One scripted run of the loop over ten bytes. An error of 0 means success, and `moved` counts the
// bytes carried even when the run ends in an error.
struct TransferCase {
  const char* what;
  Direction direction;
  std::vector<Answer> answers;   // one per call; the loop must not call again after them
  size_t moved;
  int error;
};

TEST(TransferLoop, CarriesOnAfterShortAndInterruptedCallsAndStopsAtTheEndOrAnError) {
  const TransferCase cases[] = {
      {"whole at once", Direction::kWriting, {{10}}, 10, 0},
      {"short writes add up", Direction::kWriting, {{3}, {3}, {4}}, 10, 0},
      {"an interrupted call is made again", Direction::kWriting, {{-1, EINTR}, {4}, {-1, EINTR}, {6}}, 10, 0},
      {"a write of nothing is an error, not a loop", Direction::kWriting, {{4}, {0}}, 4, EIO},
      {"a failing write tells its error", Direction::kWriting, {{2}, {-1, ENOSPC}}, 2, ENOSPC},
      {"a read stops at the end of the file", Direction::kReading, {{6}, {0}}, 6, 0},
      {"short reads add up", Direction::kReading, {{1}, {-1, EINTR}, {9}}, 10, 0},
      {"a failing read tells its error", Direction::kReading, {{-1, EIO}}, 0, EIO},
  };
  for (const TransferCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::deque<Answer> left(c.answers.begin(), c.answers.end());
    // The sum of the counts answered so far, which the loop must hand to each call as its starting
    // point. For EINTR, 4, EINTR, 6 the calls have to start at 0, 0, 4 and 4.
    size_t done_seen = 0;
    const auto step = [&](size_t done) -> ssize_t {
      EXPECT_FALSE(left.empty()) << "called again";
      // One call too many is already recorded as a failure; answering 0 then ends the loop, as end
      // of file or as a write of nothing.
      if (left.empty()) return 0;
      EXPECT_EQ(done, done_seen) << "each call starts where the last one ended";
      const Answer answer = left.front();
      left.pop_front();
      if (answer.result < 0) {
        // As with a real system call, errno is set only along with a result of -1.
        errno = answer.error;
      } else {
        done_seen += size_t(answer.result);
      }
      return answer.result;
    };
    // No case expects 99, so the loop must set the count itself, even when its first call fails.
    size_t moved = 99;
    EXPECT_EQ(transfer_fully(c.direction, 10, step, &moved), c.error);
    EXPECT_EQ(moved, c.moved);
    EXPECT_TRUE(left.empty()) << "answers not asked for";
  }
}

TEST(PosixFileSystem, EachOpenModeKeepsCutsOrCreatesAsItSays) {
  ScratchDirectory dir;
  FileSystem& fs = posix_file_system();
  std::unique_ptr<File> file;
  EXPECT_EQ(fs.open(dir / "missing", OpenMode::kReadWrite, &file).error().system_error, ENOENT);
  EXPECT_EQ(fs.open(dir / "missing", OpenMode::kReadOnly, &file).error().system_error, ENOENT);

  write_file(dir / "kept", "0123456789");
  ASSERT_TRUE(fs.open(dir / "kept", OpenMode::kReadWriteOrNew, &file).ok());
  // Writing at an offset replaces just the bytes at 2 and 3; the other eight stay.
  ASSERT_TRUE(file->write_at(2, bytes_of("ab")).ok());
  ASSERT_TRUE(file->close().ok());
  EXPECT_EQ(read_file(dir / "kept"), "01ab456789") << "an existing file keeps its length";

  ASSERT_TRUE(fs.open(dir / "new", OpenMode::kReadWriteOrNew, &file).ok());
  // Starting from 1 shows that size() really stored the 0 expected of a new file.
  uint64_t size = 1;
  ASSERT_TRUE(file->size(&size).ok());
  EXPECT_EQ(size, 0u);

  // Both writes land at the end without an offset being given, so the ten bytes grow to thirteen.
  ASSERT_TRUE(fs.open(dir / "kept", OpenMode::kAppend, &file).ok());
  ASSERT_TRUE(file->write(std::string_view("xy")).ok());
  ASSERT_TRUE(file->write(std::string_view("z")).ok());
  // Destroying the file closes it, so an explicit close() is not needed before the content is read
  // back.
  file.reset();
  EXPECT_EQ(read_file(dir / "kept"), "01ab456789xyz");

  ASSERT_TRUE(fs.open(dir / "kept", OpenMode::kCreate, &file).ok());
  ASSERT_TRUE(file->size(&size).ok());
  EXPECT_EQ(size, 0u) << "create cuts an existing file";
  EXPECT_TRUE(file->regular());
}

TEST(PosixFileSystem, ReadsStopAtTheEndAndRemovingAMissingFileIsNoError) {
  ScratchDirectory dir;
  FileSystem& fs = posix_file_system();
  write_file(dir / "short", "abc");
  std::unique_ptr<File> file;
  ASSERT_TRUE(fs.open(dir / "short", OpenMode::kReadOnly, &file).ok());
  uint8_t buf[8];
  size_t got = 0;
  // Eight bytes are asked for and two are left after offset 1. Coming back short at the end is a
  // success, and `got` tells how much of the buffer counts.
  ASSERT_TRUE(file->read_at(1, buf, &got).ok());
  EXPECT_EQ(std::string(reinterpret_cast<char*>(buf), got), "bc");
  EXPECT_FALSE(file->write_at(0, bytes_of("x")).ok()) << "opened read only";
  EXPECT_TRUE(fs.remove(dir / "short").ok());
  EXPECT_FALSE(fs.exists(dir / "short"));
  // Removing is about the file being gone afterwards, so a second removal succeeds. Renaming needs
  // its source, and reports ENOENT.
  EXPECT_TRUE(fs.remove(dir / "short").ok());
  EXPECT_EQ(fs.rename(dir / "short", dir / "other").error().system_error, ENOENT);
}

// Reading where the file stands goes on from the last read, in a file and
// in a pipe (which has no offsets), and comes back short only at the end.
TEST(PosixFileSystem, ReadingWhereTheFileStandsTakesAFileOrAPipeInTurn) {
  ScratchDirectory dir;
  write_file(dir / "text", "abcdefghij");
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  // Ten bytes fit in the pipe's own buffer, so this does not wait for a reader. The writing end is
  // closed next; while it stayed open, the last read would wait for more instead of coming back
  // short.
  ASSERT_EQ(::write(ends[1], "abcdefghij", 10), 10);
  ::close(ends[1]);
  std::unique_ptr<File> sources[2];
  ASSERT_TRUE(posix_file_system().open(dir / "text", OpenMode::kReadOnly, &sources[0]).ok());
  sources[1] = posix_file_of_descriptor(ends[0], "the pipe");
  for (const std::unique_ptr<File>& source : sources) {
    uint8_t buf[4];
    std::string read;
    size_t got = 0;
    do {
      ASSERT_TRUE(source->read(buf, &got).ok());
      read.append(reinterpret_cast<char*>(buf), got);
    } while (got == sizeof buf);
    EXPECT_EQ(read, "abcdefghij");
    EXPECT_EQ(got, 2u);
  }
}

TEST(PosixFileSystem, ADeviceOpensAndIsNoRegularFile) {
  std::unique_ptr<File> file;
  // Linux answers writes to this device with ENOSPC, which gives a real full-disk error without
  // filling a disk.
  ASSERT_TRUE(posix_file_system().open("/dev/full", OpenMode::kReadWrite, &file).ok());
  EXPECT_FALSE(file->regular());
  EXPECT_EQ(file->write(std::string_view("x")).error().system_error, ENOSPC);
}

// A file of ten bytes written through `fs`, with one call counted before.
Status write_ten(FileSystem& fs, const std::string& path) {
  std::unique_ptr<File> file;
  Status s = fs.open(path, OpenMode::kCreate, &file);
  // A failed open leaves no file to write to, so its error is handed on before `file` is used.
  if (!s.ok()) return s;
  return file->write_at(0, bytes_of("0123456789"));
}

TEST(FaultyFileSystem, CountsTheChosenKindsAndFailsOrCutsTheChosenCall) {
  ScratchDirectory dir;
  {
    FaultyFileSystem counting;   // changes only: the open is not counted
    ASSERT_TRUE(write_ten(counting, dir / "a").ok());
    EXPECT_EQ(counting.calls(), 1);
  }
  {
    // With every kind counted, the open is call 1 and the write would be call 2, so the failure
    // strikes before the file exists.
    FaultyFileSystem failing(FaultyFileSystem::kEveryCall);
    failing.fail_at(1, EACCES);
    EXPECT_EQ(write_ten(failing, dir / "b").error().system_error, EACCES) << "the open fails";
    EXPECT_FALSE(posix_file_system().exists(dir / "b"));
  }
  {
    FaultyFileSystem short_write;
    // Opens are not counted by default, so call 1 is the write: five of the ten bytes reach the
    // file and the caller still gets an error.
    short_write.short_write_at(1);
    EXPECT_EQ(write_ten(short_write, dir / "c").error().system_error, ENOSPC);
    EXPECT_EQ(read_file(dir / "c"), "01234") << "half of it on the disk";
  }
  {
    // Counting renames alone lets the first one through and fails the second, so the file must
    // still be found under the name the first gave it.
    FaultyFileSystem renames(FaultyFileSystem::kRename);
    renames.fail_at(2, EIO);
    EXPECT_TRUE(renames.rename(dir / "a", dir / "a2").ok());
    EXPECT_EQ(renames.rename(dir / "a2", dir / "a3").error().system_error, EIO);
    EXPECT_TRUE(posix_file_system().exists(dir / "a2")) << "a failed rename changes nothing";
  }
  {
    FaultyFileSystem sparing(FaultyFileSystem::kEveryCall);
    // A spared call is not counted either: open and write would make two calls, and with the open
    // spared one remains.
    sparing.spared = [](FaultyFileSystem::Call call, const std::string&) { return call == FaultyFileSystem::kOpen; };
    ASSERT_TRUE(write_ten(sparing, dir / "d").ok());
    EXPECT_EQ(sparing.calls(), 1) << "the write alone";
  }
}

// Read-only files as a process without the right to change them meets
// them (which a test running as root cannot make with permissions).
TEST(FaultyFileSystem, UnwritableAndImmutableFilesOpenForReadingOnly) {
  ScratchDirectory dir;
  write_file(dir / "ro", "kept");
  write_file(dir / "fixed", "kept");
  // No kind of call is counted, so the refusals below come from the two predicates alone.
  FaultyFileSystem fs(0);
  fs.unwritable = [&](const std::string& path) { return path == dir / "ro"; };
  fs.immutable = [&](const std::string& path) { return path == dir / "fixed"; };
  for (const char* name : {"ro", "fixed"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<File> file;
    // Every mode that could write is refused, including the one that creates: the content read
    // afterwards shows that the refused open did not cut the file.
    for (const OpenMode mode : {OpenMode::kReadWrite, OpenMode::kCreate, OpenMode::kReadWriteOrNew, OpenMode::kAppend}) {
      EXPECT_FALSE(fs.open(dir / name, mode, &file).ok());
    }
    ASSERT_TRUE(fs.open(dir / name, OpenMode::kReadOnly, &file).ok());
    EXPECT_EQ(read_file(dir / name), "kept");
  }
  std::unique_ptr<File> file;
  // The two kinds are told apart by their error: EACCES for a file that may not be written, EPERM
  // for an immutable one.
  EXPECT_EQ(fs.open(dir / "ro", OpenMode::kReadWrite, &file).error().system_error, EACCES);
  EXPECT_EQ(fs.open(dir / "fixed", OpenMode::kReadWrite, &file).error().system_error, EPERM);
  EXPECT_TRUE(fs.rename(dir / "ro", dir / "ro2").ok()) << "its folder may still change";
  EXPECT_EQ(fs.remove(dir / "fixed").error().system_error, EPERM);
  // Renaming onto a file would replace it, so the immutable file is guarded as a target as well.
  EXPECT_EQ(fs.rename(dir / "ro2", dir / "fixed").error().system_error, EPERM);
  EXPECT_EQ(read_file(dir / "fixed"), "kept");
}

TEST(FaultyFileSystem, AStopHalfwayKillsTheProcessWithHalfTheWriteOnTheDisk) {
  ScratchDirectory dir;
  // The stop kills the process it happens in, so the write runs in a child and the test itself
  // lives to look at the file.
  const pid_t child = ::fork();
  if (child == 0) {
    FaultyFileSystem fs;
    fs.stop_halfway_at(1);
    // The child should die inside this call. If it does not, _exit() ends it with status 0, which
    // fails the check below, and without running the destructors or exit handlers that belong to
    // the parent.
    write_ten(fs, dir / "e");
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // The signal number means something only when a signal ended the child, so that is asked first.
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(read_file(dir / "e"), "01234");
}

}  // namespace
}  // namespace platform
