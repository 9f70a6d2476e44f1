// A text file written aside: the old file stays until the new one is whole,
// and nothing is left behind by a replacement that was not committed.
#include "platform/core/services.h"
#include "platform/files/text_file_replacement.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <thread>
#include <vector>

#include "platform/testing/faulty_file_system.h"
#include "platform/files/work_files.h"

#include "platform/testing/test_files.h"

namespace platform {
namespace {

using platform::testing::make_directory;
using platform::testing::read_file;
using platform::testing::ScratchDirectory;
using platform::testing::write_file;

// Counts hidden names too, so a leftover file aside, whose name starts with a dot, shows up in the
// number. Subdirectories count as one entry and are not entered.
std::size_t entries_in(const std::string& directory) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory)) ++count;
  return count;
}

TEST(TextFileReplacement, TheOldFileStaysUntilTheCommitPutsTheNewOneInPlace) {
  ScratchDirectory dir;
  write_file(dir / "OUT.TXT", "old report\r\n");
  // From here to the commit the new text lives under another name in the same directory, so
  // reading OUT.TXT below still gives the old bytes.
  auto replacement = TextFileReplacement::open(dir / "OUT.TXT");
  ASSERT_TRUE(replacement.ok()) << replacement.error().reason;
  ASSERT_TRUE(replacement.value().write("line 1\n\nline 3\n").ok());
  EXPECT_EQ(read_file(dir / "OUT.TXT"), "old report\r\n");
  ASSERT_TRUE(replacement.value().commit().ok());
  // The three "\n" of the text come back as three CR LF pairs, the empty middle line included.
  EXPECT_EQ(read_file(dir / "OUT.TXT"), "line 1\r\n\r\nline 3\r\n");
  EXPECT_EQ(entries_in(dir.path()), 1u) << "nothing is left beside it";
}

// Covers both ways to give up: an explicit abandon() of a replacement for an existing file, and a
// destructor that runs with the writer still open for a name that did not exist.
TEST(TextFileReplacement, AnAbandonedOrDroppedReplacementLeavesEverythingAsItWas) {
  ScratchDirectory dir;
  write_file(dir / "OUT.TXT", "old report\r\n");
  {
    auto replacement = TextFileReplacement::open(dir / "OUT.TXT");
    ASSERT_TRUE(replacement.ok());
    ASSERT_TRUE(replacement.value().write("half a report\n").ok());
    replacement.value().abandon();
    // abandon() empties the writer, and commit() answers with an error as soon as it finds none,
    // before it touches a file.
    EXPECT_FALSE(replacement.value().commit().ok()) << "an abandoned replacement cannot be committed";
  }
  {
    // NEW.TXT never existed, so the end of this block must remove the file aside without creating
    // the target.
    auto dropped = TextFileReplacement::open(dir / "NEW.TXT");
    ASSERT_TRUE(dropped.ok());
    ASSERT_TRUE(dropped.value().write("never finished\n").ok());
  }
  EXPECT_EQ(read_file(dir / "OUT.TXT"), "old report\r\n");
  // The single entry is OUT.TXT; a NEW.TXT or a file aside from either block would raise the
  // count.
  EXPECT_EQ(entries_in(dir.path()), 1u);
}

// A crash of the machine loses what is not yet on the disk: the new text
// must be there before its name replaces the old file's.
TEST(TextFileReplacement, TheNewTextIsOnTheDiskBeforeItReplacesTheOldFile) {
  ScratchDirectory dir;
  write_file(dir / "OUT.TXT", "old report\r\n");
  FaultyFileSystem faults(FaultyFileSystem::kSync | FaultyFileSystem::kRename);
  std::vector<FaultyFileSystem::Call> order;
  faults.before_each = [&](FaultyFileSystem::Call call) { order.push_back(call); };
  services().files = &faults;
  auto replacement = TextFileReplacement::open(dir / "OUT.TXT");
  ASSERT_TRUE(replacement.ok());
  ASSERT_TRUE(replacement.value().write("new report\n").ok());
  EXPECT_TRUE(replacement.value().commit().ok());
  services().files = nullptr;
  ASSERT_GE(order.size(), 2u);
  EXPECT_EQ(order[0], FaultyFileSystem::kSync);
  EXPECT_EQ(order[1], FaultyFileSystem::kRename);
  EXPECT_EQ(read_file(dir / "OUT.TXT"), "new report\r\n");
}

// What a signal handler removes (remove_work_files) is the file aside of a
// replacement still being written, never a file put in place or another's.
TEST(TextFileReplacement, OnlyTheFileAsideOfAnOpenReplacementIsAWorkFile) {
  ScratchDirectory dir;
  // The list of work files is shared by the whole process, so names left by earlier tests are
  // dropped first.
  forget_work_files();
  write_file(dir / "OUT.TXT", "old report\r\n");
  auto committed = TextFileReplacement::open(dir / "NEW.TXT");
  ASSERT_TRUE(committed.ok());
  ASSERT_TRUE(committed.value().write("new list\n").ok());
  ASSERT_TRUE(committed.value().commit().ok());
  auto abandoned = TextFileReplacement::open(dir / "GONE.TXT");
  ASSERT_TRUE(abandoned.ok());
  abandoned.value().abandon();
  // Starts like the file aside of GONE.TXT but was never noted as a work file; removal has to go
  // by noted names, not by a pattern.
  write_file(dir / ".GONE.TXT.keep", "a file of the same look");
  auto open = TextFileReplacement::open(dir / "OUT.TXT");
  ASSERT_TRUE(open.ok());
  ASSERT_TRUE(open.value().write("half a report\n").ok());
  // The move hands over the writer and the work file number and empties the source, so the file
  // aside must stay listed under its new owner.
  auto moved = std::move(open.value());
  // The four are OUT.TXT, NEW.TXT, .GONE.TXT.keep and the file aside of OUT.TXT.
  ASSERT_EQ(entries_in(dir.path()), 4u);

  remove_work_files();
  EXPECT_EQ(entries_in(dir.path()), 3u) << "the half-written file is gone";
  EXPECT_EQ(read_file(dir / "OUT.TXT"), "old report\r\n");
  EXPECT_EQ(read_file(dir / "NEW.TXT"), "new list\r\n");
  EXPECT_EQ(read_file(dir / ".GONE.TXT.keep"), "a file of the same look");
  forget_work_files();
}

struct stat status_of(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
  return st;
}

std::string replaced(const std::string& path, std::string_view text) {
  auto replacement = TextFileReplacement::open(path);
  if (!replacement.ok()) return replacement.error().reason;
  if (const Status written = replacement.value().write(text); !written.ok()) return written.error().reason;
  const Status committed = replacement.value().commit();
  return committed.ok() ? "" : committed.error().reason;
}

// A link is the user's way to keep a file elsewhere: the file it leads to
// gets the new text, through every link of a chain, and the links stay.
TEST(TextFileReplacement, ALinkStaysALinkAndTheFileItLeadsToIsReplaced) {
  ScratchDirectory dir;
  make_directory(dir / "elsewhere");
  write_file(dir / "elsewhere/list.txt", "old\r\n");
  ASSERT_EQ(::symlink("elsewhere/list.txt", (dir / "near.lst").c_str()), 0);
  ASSERT_EQ(::symlink((dir / "near.lst").c_str(), (dir / "far.lst").c_str()), 0);
  ASSERT_EQ(replaced(dir / "far.lst", "new\n"), "");
  EXPECT_TRUE(S_ISLNK(status_of(dir / "far.lst").st_mode));
  EXPECT_TRUE(S_ISLNK(status_of(dir / "near.lst").st_mode));
  EXPECT_EQ(read_file(dir / "elsewhere/list.txt"), "new\r\n");
  EXPECT_EQ(entries_in(dir / "elsewhere"), 1u) << "nothing is left beside the file";
  // A link to nothing yet: the file it names is made.
  ASSERT_EQ(::symlink("elsewhere/new.txt", (dir / "dangling.lst").c_str()), 0);
  ASSERT_EQ(replaced(dir / "dangling.lst", "made\n"), "");
  EXPECT_EQ(read_file(dir / "elsewhere/new.txt"), "made\r\n");
}

// A replacement is as open to others as the file was; a new file as open
// as any new file of the process.
TEST(TextFileReplacement, TheNewFileKeepsTheModeOfTheOldOne) {
  ScratchDirectory dir;
  for (const mode_t mode : {0600, 0640, 0664, 0604}) {
    write_file(dir / "OUT.TXT", "old\r\n");
    ASSERT_EQ(::chmod((dir / "OUT.TXT").c_str(), mode), 0);
    ASSERT_EQ(replaced(dir / "OUT.TXT", "new\n"), "");
    EXPECT_EQ(status_of(dir / "OUT.TXT").st_mode & 07777, mode);
  }
  const mode_t mask = ::umask(027);
  EXPECT_EQ(replaced(dir / "NEW.TXT", "new\n"), "");
  ::umask(mask);
  EXPECT_EQ(status_of(dir / "NEW.TXT").st_mode & 07777, 0640u);
}

TEST(TextFileReplacement, AsRootTheNewFileKeepsTheOwnerAndGroupOfTheOldOne) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root";
  ScratchDirectory dir;
  write_file(dir / "OUT.TXT", "old\r\n");
  ASSERT_EQ(::chown((dir / "OUT.TXT").c_str(), 4321, 8765), 0);
  ASSERT_EQ(::chmod((dir / "OUT.TXT").c_str(), 0664), 0);
  ASSERT_EQ(replaced(dir / "OUT.TXT", "new\n"), "");
  const struct stat st = status_of(dir / "OUT.TXT");
  EXPECT_EQ(st.st_uid, 4321u);
  EXPECT_EQ(st.st_gid, 8765u);
  EXPECT_EQ(st.st_mode & 07777, 0664u);
}

// A pipe is written into where it stands, never replaced by a file; one
// that no program reads is refused at once, without waiting for a reader.
TEST(TextFileReplacement, APipeIsWrittenIntoAndStaysAPipe) {
  ScratchDirectory dir;
  const std::string pipe = dir / "pipe";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  const std::string unread = replaced(pipe, "lost\n");
  EXPECT_EQ(unread, "cannot write " + pipe + ": no program reads from it");
  std::string received;
  std::thread reader([&] { received = read_file(pipe); });
  // The reader opens first, or the replacement finds nobody reading.
  while (true) {
    auto replacement = TextFileReplacement::open(pipe);
    if (!replacement.ok()) {
      std::this_thread::yield();
      continue;
    }
    ASSERT_TRUE(replacement.value().write("through the pipe\n").ok());
    ASSERT_TRUE(replacement.value().commit().ok());
    break;
  }
  reader.join();
  EXPECT_EQ(received, "through the pipe\r\n");
  EXPECT_TRUE(S_ISFIFO(status_of(pipe).st_mode));
  EXPECT_EQ(entries_in(dir.path()), 1u);
}

// A device node is written into, never replaced by a file: a full one
// tells why, and both stay the devices they were.
TEST(TextFileReplacement, ADeviceIsWrittenIntoAndStaysADevice) {
  if (::geteuid() != 0) GTEST_SKIP() << "making device nodes needs root";
  ScratchDirectory dir;
  const std::string null_device = dir / "null";
  const std::string full_device = dir / "full";
  ASSERT_EQ(::mknod(null_device.c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  ASSERT_EQ(::mknod(full_device.c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
  EXPECT_EQ(replaced(null_device, "gone\n"), "");
  EXPECT_EQ(replaced(full_device, "too much\n"), "cannot write " + full_device + ": No space left on device");
  EXPECT_TRUE(S_ISCHR(status_of(null_device).st_mode));
  EXPECT_TRUE(S_ISCHR(status_of(full_device).st_mode));
  EXPECT_EQ(entries_in(dir.path()), 2u);
}

// The file aside is the program's own business: what failed is told about
// the file the user named, the old file stays and nothing is left beside it.
TEST(TextFileReplacement, AFailureKeepsTheOldFileAndNamesTheFileTheCallerNamed) {
  struct Fault {
    FaultyFileSystem::Call call;
    int error;
    const char* told;
  };
  for (const Fault& fault : {Fault{FaultyFileSystem::kWrite, EFBIG, "File too large"},
                             Fault{FaultyFileSystem::kSync, EIO, "Input/output error"},
                             Fault{FaultyFileSystem::kRename, ENOSPC, "No space left on device"}}) {
    SCOPED_TRACE(fault.told);
    ScratchDirectory dir;
    write_file(dir / "OUT.TXT", "old\r\n");
    FaultyFileSystem faults(fault.call);
    faults.fail_at(1, fault.error);
    services().files = &faults;
    const std::string failed = replaced(dir / "OUT.TXT", std::string(20000, 'x'));
    services().files = nullptr;
    EXPECT_EQ(failed, "cannot write " + (dir / "OUT.TXT") + ": " + fault.told);
    EXPECT_EQ(read_file(dir / "OUT.TXT"), "old\r\n");
    EXPECT_EQ(entries_in(dir.path()), 1u);
  }
}

// A name that cannot take a text file is refused at the start, in its own
// words, and nothing is made.
TEST(TextFileReplacement, ADirectoryOrAMissingFolderCannotBeReplaced) {
  ScratchDirectory dir;
  make_directory(dir / "FOLDER");
  ASSERT_EQ(::symlink("loop.b", (dir / "loop.a").c_str()), 0);
  ASSERT_EQ(::symlink("loop.a", (dir / "loop.b").c_str()), 0);
  struct Refusal {
    std::string path;
    const char* told;
  };
  for (const Refusal& refusal : {Refusal{dir / "FOLDER", "it is a folder"},
                                 Refusal{dir / "MISSING/OUT.TXT", "No such file or directory"},
                                 Refusal{dir / "loop.a", "Too many levels of symbolic links"}}) {
    EXPECT_EQ(replaced(refusal.path, "x"), "cannot write " + refusal.path + ": " + refusal.told);
  }
  EXPECT_EQ(entries_in(dir.path()), 3u);
  EXPECT_TRUE(S_ISLNK(status_of(dir / "loop.a").st_mode)) << "a link stays a link";
}

}  // namespace
}  // namespace platform
