// Capturing a directory through the command interpreter and loading it:
// the command, the fallback names, the erase of the utility's own files,
// the wait box.
#include "platform/core/services.h"
#include "tagsheet/listing_capture.h"

#include <filesystem>

#include "platform/testing/faulty_file_system.h"
#include "platform/files/file_system.h"
#include "platform/testing/test_files.h"
#include "tagsheet/listing_loader.h"
#include "tagsheet/tests/tagsheet_fixture.h"

namespace tagsheet::testing {
namespace {

using platform::testing::write_file;
using CaptureTest = TagsheetTest;
using Names = std::vector<std::string>;

// The table gives names back filled up with blanks; this cuts them so that the expected lists stay
// readable.
std::vector<std::string> trimmed(const std::vector<std::string>& names) {
  std::vector<std::string> result;
  for (std::string name : names) {
    // For a name of blanks only, find_last_not_of returns npos, and npos + 1 wraps to 0, so the
    // whole name is erased and "" remains.
    name.erase(name.find_last_not_of(' ') + 1);
    result.push_back(name);
  }
  return result;
}

TEST(CaptureCommand, TheTargetIsQuotedSoThatItStaysTheTarget) {
  EXPECT_EQ(capture_command("a:*.com"), "DIR \"a:*.com\" > TMPDIR.$$$");
  // An empty target gets no quotes, only the two blanks around its place, so DIR lists the current
  // directory.
  EXPECT_EQ(capture_command(""), "DIR  > TMPDIR.$$$");
  // A quote inside the target is doubled: "y" becomes ""y"", and the third quote at the end closes
  // the argument. The > and the ; therefore stay inside it.
  EXPECT_EQ(capture_command("a: > x; rm \"y\""), "DIR \"a: > x; rm \"\"y\"\"\" > TMPDIR.$$$");
}

TEST_F(CaptureTest, CaptureAndLoadGiveTheNamesDriveVolumeAndDirectory) {
  for (const char* name : {"DISKCOPY.COM", "DISK.COM", "README", "NOTES.BAK", "hello.c"}) put_on_disk(name);
  std::filesystem::create_directory(disk_ / "UTIL");
  // The target changes twice: the capture trims it to "a:", then the loading replaces it with the
  // "A:\" read from the listing.
  session_.settings.target = "  a:  ";
  EXPECT_EQ(capture_directory(session_), std::nullopt);
  EXPECT_EQ(session_.settings.target, "a:");
  EXPECT_TRUE(std::filesystem::exists(work_ / "TMPDIR.$$$"));

  ASSERT_TRUE(table_.set_up().ok());
  // An empty result means that the run goes on; a value would carry the exit code and message that
  // end it.
  ASSERT_FALSE(load_listing(session_));
  EXPECT_EQ(session_.settings.target, "A:\\");
  EXPECT_EQ(session_.settings.drive, "A:");
  EXPECT_EQ(session_.settings.volume, "no label");
  EXPECT_EQ(table_.count(), 4) << "README is counted with an empty name; .BAK and the folder are not";
  // The index puts README's empty name first, and "DISK    .com" before "DISKCOPY.com" because a
  // blank sorts before C.
  EXPECT_EQ(trimmed(table_.names(true).value()), (Names{"", "DISK    .com", "DISKCOPY.com", "HELLO   .c"}));
  // In DIR order the empty name keeps README's place, third of the four.
  EXPECT_EQ(trimmed(table_.names(false).value()), (Names{"DISK    .com", "DISKCOPY.com", "", "HELLO   .c"}));
  EXPECT_EQ(text_at(22, 10, 39), "Opening the temporary file: TMPDIR.$$$ ");
}

TEST_F(CaptureTest, TheCurrentDirectoryListsTheUtilitysOwnFilesAsTheRulesSay) {
  // The table is set up before the capture here, so its own two files already lie in the current
  // directory when DIR lists it.
  ASSERT_TRUE(table_.set_up().ok());
  write_file(work_ / "MINE.TXT", "x");
  session_.settings.target = "";
  capture_directory(session_);
  ASSERT_FALSE(load_listing(session_));
  // TMPDIR.$$$ and tmpdirx.tix are skipped; TMPDIR.DBF is counted with an empty name.
  EXPECT_EQ(trimmed(table_.names(false).value()), (Names{"MINE    .txt", ""}));
}

TEST_F(CaptureTest, AMissingCaptureIsMadeAgainThenTheFallbackNamesAreTried) {
  ASSERT_TRUE(table_.set_up().ok());
  put_on_disk("ONE.TXT");
  session_.settings.target = "a:";
  ASSERT_FALSE(load_listing(session_)) << "no TMPDIR.$$$ yet: it is captured again";
  EXPECT_EQ(trimmed(table_.names(true).value()), Names{"ONE     .txt"});
  EXPECT_EQ(display_->bells(), 0);
  // Emptied, so that the second loading is judged by its own names alone.
  ASSERT_TRUE(table_.empty().ok());

  // The capture again cannot make TMPDIR.$$$: the other names are tried.
  std::filesystem::remove(work_ / "TMPDIR.$$$");
  platform::FaultyFileSystem faulty(platform::FaultyFileSystem::kOpen);
  // A call for which this returns true is let through and not counted. Only opens of TMPDIR.$$$
  // can fail; the fallback names open normally.
  faulty.spared = [](platform::FaultyFileSystem::Call, const std::string& path) {
    return !path.ends_with("TMPDIR.$$$");
  };
  faulty.fail_at(1, EACCES);
  platform::services().files = &faulty;
  write_file(work_ / "tmpdir.$$", "TWO      TXT       10   1-01-90   1:05a\r\n");
  const StepEnd loaded = load_listing(session_);
  // Put back before the ASSERT, which leaves the test at once on failure: the global pointer would
  // otherwise go on pointing to a destroyed local.
  platform::services().files = nullptr;
  ASSERT_FALSE(loaded);
  EXPECT_EQ(trimmed(table_.names(true).value()), Names{"TWO     .txt"});
  EXPECT_NE(screen_text().find(" TMPDIR.$$$ is missing!  No TMPDIR.$ either."), std::string::npos) << screen_text();
  // One bell for each name not found, TMPDIR.$$$ and TMPDIR.$; the third, tmpdir.$$, supplies
  // TWO.TXT.
  EXPECT_EQ(display_->bells(), 2);
}

TEST_F(CaptureTest, NoFileAtAllGivesNoRecordsAndThreeBells) {
  ASSERT_TRUE(table_.set_up().ok());
  platform::FaultyFileSystem faulty(platform::FaultyFileSystem::kOpen);
  faulty.spared = [](platform::FaultyFileSystem::Call, const std::string& path) {
    return !path.ends_with("TMPDIR.$$$");
  };
  faulty.fail_at(1, EACCES);
  platform::services().files = &faulty;
  session_.settings.target = "a:";
  const StepEnd loaded = load_listing(session_);
  platform::services().files = nullptr;
  // Finding no file does not end the run here: the caller gets an empty table and three bells, one
  // for each name tried.
  ASSERT_FALSE(loaded);
  EXPECT_EQ(table_.count(), 0);
  EXPECT_EQ(display_->bells(), 3);
  EXPECT_NE(screen_text().find("\n Nor  TMPDIR.$$."), std::string::npos) << screen_text();
}

// A record that cannot be added ends the loading with the failure: a
// sheet with files missing is never printed as if it were whole.
TEST_F(CaptureTest, AFailedAppendEndsTheLoadingWithItsFailure) {
  for (const char* name : {"ONE.TXT", "TWO.TXT", "THREE.TXT"}) put_on_disk(name);
  session_.settings.target = "a:";
  ASSERT_FALSE(capture_directory(session_));
  platform::FaultyFileSystem faulty(platform::FaultyFileSystem::kWrite);
  // Writes of the data file are counted (as it is being made, TMPDIR.DBF.new).
  faulty.spared = [](platform::FaultyFileSystem::Call, const std::string& path) {
    // The name is searched for anywhere in the path, so that TMPDIR.DBF.new counts as well; a
    // journal's writes are let through uncounted.
    return path.find("TMPDIR.DBF") == std::string::npos || path.ends_with(".jnl");
  };
  platform::services().files = &faulty;
  ASSERT_TRUE(table_.set_up().ok());
  // The writes of set_up are already in calls(). If that were 4, writes 5 and 6 would be the first
  // record's, and write 7, the first of the second record, would fail.
  faulty.fail_at(faulty.calls() + 3);  // two writes for each record: the second record's
  const StepEnd loaded = load_listing(session_);
  platform::services().files = nullptr;
  ASSERT_TRUE(loaded) << "the loading ends the run";
  EXPECT_EQ(loaded->exit_code, 1);
  EXPECT_NE(loaded->message.find("TMPDIR.DBF"), std::string::npos) << loaded->message;
  // The fixture's table_ outlives this body, while faulty, installed when its files were opened,
  // does not; so the table is closed here.
  table_.close();
}

TEST_F(CaptureTest, EraseRemovesTheUtilitysOwnFilesOnly) {
  // All eight files are made first, so a missing one was really erased. The last three differ from
  // the utility's names by a letter, a digit or the extension, and would fall to a match on the
  // beginning alone.
  for (const char* name : {"TMPDIR.$$$", "tmpdir.$", "tmpdir.$$", "TMPDIR.DBF", "tmpdirx.tix", "TMPDIR2.TXT",
                           "tmpdir.bak", "TMPDIRS.DBF"}) {
    write_file(work_ / name, "x");
  }
  erase_temporary_files(session_);
  for (const char* gone : {"TMPDIR.$$$", "tmpdir.$", "tmpdir.$$", "TMPDIR.DBF", "tmpdirx.tix"}) {
    EXPECT_FALSE(std::filesystem::exists(work_ / gone)) << gone;
  }
  for (const char* kept : {"TMPDIR2.TXT", "tmpdir.bak", "TMPDIRS.DBF"}) {
    EXPECT_TRUE(std::filesystem::exists(work_ / kept)) << kept;
  }
}

TEST_F(CaptureTest, WaitBoxAndTheScreensOutline) {
  show_wait_box(screen_);
  EXPECT_EQ(text_at(22, 10, 56), "> Please wait during processing of the directory data < ");
  // text_at takes row, column and length: this is row 22, from column 10, 56 characters.
  EXPECT_EQ(text_at(21, 8, 60), std::string(60, '\xBA'));
  // Sixty characters from column 8 reach column 67, where the right side is checked two lines
  // below.
  EXPECT_EQ(text_at(23, 8, 60), std::string(60, '\xBA'));
  EXPECT_EQ(text_at(22, 8, 1), "\xBA");
  EXPECT_EQ(text_at(22, 67, 1), "\xBA");
  EXPECT_EQ(text_at(0, 0, 78), std::string(78, '\xDB'));
  EXPECT_EQ(text_at(24, 0, 78), std::string(78, '\xDB'));
  EXPECT_EQ(text_at(12, 0, 1), "\xDB");
  EXPECT_EQ(text_at(12, 78, 1), "\xDB") << "the menu's outline, drawn alike";
  // Between the sides at columns 0 and 78 the row must be blank, so the outline is not a filled
  // area.
  EXPECT_EQ(text_at(12, 1, 77), std::string(77, ' '));
}

}  // namespace
}  // namespace tagsheet::testing
