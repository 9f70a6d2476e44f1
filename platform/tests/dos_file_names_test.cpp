// DOS-like names on a case-sensitive file system, drive letters, and the
// CR LF text writer.
#include "platform/dos/dos_file_names.h"

#include <gtest/gtest.h>

#include "platform/files/text_file_writer.h"
#include "platform/testing/test_files.h"

namespace platform {
namespace {

using platform::testing::make_directory;
using platform::testing::read_file;
using platform::testing::ScratchDirectory;
using platform::testing::settings_with;
using platform::testing::write_file;

// Googletest builds the fixture anew for each test, so files made by one test cannot turn up in
// the look-ups of another.
class DosFileNamesTest : public ::testing::Test {
 protected:
  // A failed look-up is recorded with EXPECT because ASSERT needs a function returning void; the
  // test then goes on and compares the fallback.
  std::string resolved(const std::string& name) {
    const Result<std::string> path = linux_path_of(name, settings_);
    EXPECT_TRUE(path.ok()) << name << ": " << (path.ok() ? "" : path.error().reason);
    return path.ok() ? path.value() : "";
  }
  ScratchDirectory dir_;
  Settings settings_ = settings_with({});
};

TEST_F(DosFileNamesTest, ExistingFileIsFoundWhateverItsCase) {
  write_file(dir_ / "grocery.lst", "");
  EXPECT_EQ(resolved(dir_ / "GROCERY.LST"), dir_ / "grocery.lst");
  EXPECT_EQ(resolved(dir_ / "Grocery.Lst"), dir_ / "grocery.lst");
}

TEST_F(DosFileNamesTest, DirectoriesOnTheWayAreFoundWhateverTheirCase) {
  make_directory(dir_ / "Recipes/help");
  write_file(dir_ / "Recipes/help/pantrix.hlp", "");
  EXPECT_EQ(resolved(dir_ / "RECIPES/HELP/PANTRIX.HLP"), dir_ / "Recipes/help/pantrix.hlp");
}

TEST_F(DosFileNamesTest, NewFileKeepsTheSpellingGiven) {
  EXPECT_EQ(resolved(dir_ / "OUT.TXT"), dir_ / "OUT.TXT");
  // A directory that is not there is no error at this point: the rest of the name is kept as
  // spelled, and opening the file is left to tell the failure.
  EXPECT_EQ(resolved(dir_ / "MISSING/OUT.TXT"), dir_ / "MISSING/OUT.TXT");
}

TEST_F(DosFileNamesTest, CreatingReusesTheSpellingOfAnExistingFile) {
  write_file(dir_ / "Out.txt", "old");
  // The look-up answers with the path of Out.txt, so replacing through it cuts the old file.
  // Opening the name as typed would make a second file on a case-sensitive file system.
  const Result<std::string> path = linux_path_of(dir_ / "OUT.TXT", settings_);
  ASSERT_TRUE(path.ok());
  auto writer = TextFileWriter::open(path.value(), TextFileWriter::Mode::replace);
  ASSERT_TRUE(writer.ok());
  ASSERT_TRUE(writer.value().write_line("new").ok());
  ASSERT_TRUE(writer.value().close().ok());
  EXPECT_EQ(read_file(dir_ / "Out.txt"), "new\r\n");
  EXPECT_EQ(read_file(dir_ / "OUT.TXT"), "") << "no second file";
}

TEST_F(DosFileNamesTest, ExactSpellingWinsThenTheLowestInByteOrder) {
  write_file(dir_ / "grocery.lst", "");
  write_file(dir_ / "Grocery.lst", "");
  write_file(dir_ / "GROCERY.lst", "");
  EXPECT_EQ(resolved(dir_ / "grocery.lst"), dir_ / "grocery.lst");
  // No file has exactly this spelling, since all three extensions are in small letters. Of the
  // three that match without case, GROCERY.lst is lowest: at the second letter R is 0x52 and r is
  // 0x72.
  EXPECT_EQ(resolved(dir_ / "GROCERY.LST"), dir_ / "GROCERY.lst");
}

TEST_F(DosFileNamesTest, RelativeNamesStayRelative) {
  // Names without a leading slash are looked up from the current directory, so the test has to
  // stand in the scratch directory while it resolves them.
  platform::testing::InDirectory inside(dir_.path());
  write_file(dir_ / "recipes.dbf", "");
  EXPECT_EQ(resolved("RECIPES.DBF"), "recipes.dbf");
  // The leading "./" comes back as it was given; only the file's own name takes the spelling on
  // the disk.
  EXPECT_EQ(resolved("./RECIPES.DBF"), "./recipes.dbf");
  EXPECT_EQ(resolved("NEW.DBF"), "NEW.DBF");
}

TEST_F(DosFileNamesTest, DriveLetterNamesItsMappedDirectory) {
  make_directory(dir_ / "labels");
  write_file(dir_ / "labels/disk1.txt", "");
  // The drive is mapped by a setting that ends in its letter. The assignment replaces the
  // fixture's settings, which map no drive.
  settings_ = settings_with({{"SUITE_DRIVE_A", dir_.path()}});
  EXPECT_EQ(resolved("A:\\LABELS\\DISK1.TXT"), dir_ / "labels/disk1.txt");
  // The drive letter may be small, and a name without a backslash after the colon still starts at
  // the mapped directory.
  EXPECT_EQ(resolved("a:DISK2.TXT"), dir_ / "DISK2.TXT");
  EXPECT_EQ(resolved("A:"), dir_.path());
}

TEST_F(DosFileNamesTest, UnmappedDriveIsAnError) {
  const Result<std::string> path = linux_path_of("Q:\\X.TXT", settings_);
  ASSERT_FALSE(path.ok());
  // The message must name the setting that would map the drive, so that a user can tell what to
  // add.
  EXPECT_NE(path.error().reason.find("SUITE_DRIVE_Q"), std::string::npos);
}

TEST(TextFileWriter, EveryLineEndIsCrLf) {
  ScratchDirectory dir;
  auto writer = TextFileWriter::open(dir / "list.txt", TextFileWriter::Mode::replace);
  ASSERT_TRUE(writer.ok());
  // Line feeds inside a text become CR LF too, not just the end that write_line() adds.
  ASSERT_TRUE(writer.value().write("one\ntwo\n").ok());
  ASSERT_TRUE(writer.value().write_line("three").ok());
  // Bytes above 0x7F must pass unchanged, and write() adds no line end of its own.
  ASSERT_TRUE(writer.value().write("\x82t\xe9").ok());
  ASSERT_TRUE(writer.value().close().ok());
  EXPECT_EQ(read_file(dir / "list.txt"), "one\r\ntwo\r\nthree\r\n\x82t\xe9");
}

TEST(TextFileWriter, AppendKeepsWhatWasThere) {
  ScratchDirectory dir;
  write_file(dir / "list.txt", "head\r\n");
  {
    // The writer lives in a block of its own so that it is gone, with its text written out, before
    // the file is read back.
    auto writer = TextFileWriter::open(dir / "list.txt", TextFileWriter::Mode::append);
    ASSERT_TRUE(writer.ok());
    ASSERT_TRUE(writer.value().write_line("tail").ok());
  }  // closed by its destructor
  EXPECT_EQ(read_file(dir / "list.txt"), "head\r\ntail\r\n");
}

TEST(TextFileWriter, LargeTextArrivesWhole) {
  ScratchDirectory dir;
  std::string lines;
  std::string expected;
  // The numbers 0 to 4999 make 18,890 digits, so a single write() takes 23,890 bytes and has to
  // put 28,890 in the file.
  for (int i = 0; i < 5000; ++i) {
    lines += std::to_string(i) + "\n";
    expected += std::to_string(i) + "\r\n";
  }
  auto writer = TextFileWriter::open(dir / "big.txt", TextFileWriter::Mode::replace);
  ASSERT_TRUE(writer.ok());
  ASSERT_TRUE(writer.value().write(lines).ok());
  ASSERT_TRUE(writer.value().close().ok());
  EXPECT_EQ(read_file(dir / "big.txt"), expected);
}

TEST(TextFileWriter, OpenFailureIsAValue) {
  const auto writer = TextFileWriter::open("/nonexistent-dir/x.txt", TextFileWriter::Mode::replace);
  ASSERT_FALSE(writer.ok());
  EXPECT_EQ(writer.error().system_error, ENOENT);
}

}  // namespace
}  // namespace platform
