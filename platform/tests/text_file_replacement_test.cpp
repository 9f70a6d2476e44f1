// A text file written aside: the old file stays until the new one is whole,
// and nothing is left behind by a replacement that was not committed.
#include "platform/core/services.h"
#include "platform/files/text_file_replacement.h"

#include <gtest/gtest.h>

#include <filesystem>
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

std::size_t entries_in(const std::string& directory) {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory)) ++count;
  return count;
}

TEST(TextFileReplacement, TheOldFileStaysUntilTheCommitPutsTheNewOneInPlace) {
  ScratchDirectory dir;
  write_file(dir / "OUT.TXT", "old report\r\n");
  auto replacement = TextFileReplacement::open(dir / "OUT.TXT");
  ASSERT_TRUE(replacement.ok()) << replacement.error().reason;
  ASSERT_TRUE(replacement.value().write("line 1\n\nline 3\n").ok());
  EXPECT_EQ(read_file(dir / "OUT.TXT"), "old report\r\n");
  ASSERT_TRUE(replacement.value().commit().ok());
  EXPECT_EQ(read_file(dir / "OUT.TXT"), "line 1\r\n\r\nline 3\r\n");
  EXPECT_EQ(entries_in(dir.path()), 1u) << "nothing is left beside it";
}

TEST(TextFileReplacement, AnAbandonedOrDroppedReplacementLeavesEverythingAsItWas) {
  ScratchDirectory dir;
  write_file(dir / "OUT.TXT", "old report\r\n");
  {
    auto replacement = TextFileReplacement::open(dir / "OUT.TXT");
    ASSERT_TRUE(replacement.ok());
    ASSERT_TRUE(replacement.value().write("half a report\n").ok());
    replacement.value().abandon();
    EXPECT_FALSE(replacement.value().commit().ok()) << "an abandoned replacement cannot be committed";
  }
  {
    auto dropped = TextFileReplacement::open(dir / "NEW.TXT");
    ASSERT_TRUE(dropped.ok());
    ASSERT_TRUE(dropped.value().write("never finished\n").ok());
  }
  EXPECT_EQ(read_file(dir / "OUT.TXT"), "old report\r\n");
  EXPECT_EQ(entries_in(dir.path()), 1u);
}

TEST(TextFileReplacement, ADirectoryOrAMissingFolderCannotBeReplaced) {
  ScratchDirectory dir;
  make_directory(dir / "FOLDER");
  for (const std::string& path : {dir / "FOLDER", dir / "MISSING/OUT.TXT"}) {
    auto replacement = TextFileReplacement::open(path);
    ASSERT_FALSE(replacement.ok()) << path;
    EXPECT_NE(replacement.error().reason.find(path), std::string::npos) << replacement.error().reason;
  }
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

TEST(TextFileReplacement, AFailedFlushToTheDiskKeepsTheOldFile) {
  ScratchDirectory dir;
  write_file(dir / "OUT.TXT", "old report\r\n");
  FaultyFileSystem faults(FaultyFileSystem::kSync);
  faults.fail_at(1, EIO);
  services().files = &faults;
  auto replacement = TextFileReplacement::open(dir / "OUT.TXT");
  ASSERT_TRUE(replacement.ok());
  ASSERT_TRUE(replacement.value().write("new report\n").ok());
  EXPECT_FALSE(replacement.value().commit().ok());
  services().files = nullptr;
  EXPECT_EQ(read_file(dir / "OUT.TXT"), "old report\r\n");
  EXPECT_EQ(entries_in(dir.path()), 1u);
}

// What a signal handler removes (remove_work_files) is the file aside of a
// replacement still being written, never a file put in place or another's.
TEST(TextFileReplacement, OnlyTheFileAsideOfAnOpenReplacementIsAWorkFile) {
  ScratchDirectory dir;
  forget_work_files();
  write_file(dir / "OUT.TXT", "old report\r\n");
  auto committed = TextFileReplacement::open(dir / "NEW.TXT");
  ASSERT_TRUE(committed.ok());
  ASSERT_TRUE(committed.value().write("new list\n").ok());
  ASSERT_TRUE(committed.value().commit().ok());
  auto abandoned = TextFileReplacement::open(dir / "GONE.TXT");
  ASSERT_TRUE(abandoned.ok());
  abandoned.value().abandon();
  write_file(dir / ".GONE.TXT.keep", "a file of the same look");
  auto open = TextFileReplacement::open(dir / "OUT.TXT");
  ASSERT_TRUE(open.ok());
  ASSERT_TRUE(open.value().write("half a report\n").ok());
  auto moved = std::move(open.value());
  ASSERT_EQ(entries_in(dir.path()), 4u);

  remove_work_files();
  EXPECT_EQ(entries_in(dir.path()), 3u) << "the half-written file is gone";
  EXPECT_EQ(read_file(dir / "OUT.TXT"), "old report\r\n");
  EXPECT_EQ(read_file(dir / "NEW.TXT"), "new list\r\n");
  EXPECT_EQ(read_file(dir / ".GONE.TXT.keep"), "a file of the same look");
  forget_work_files();
}

}  // namespace
}  // namespace platform
