// tagsheet from start to end with scripted keys: a command line lists once
// and ends, -q goes on to the menu, the menu repeats until X, the end step
// erases the temporary files unless -k keeps them, and -h shows the usage.
#include "tagsheet/main_loop.h"

#include <algorithm>
#include <filesystem>

#include "platform/testing/test_files.h"
#include "tagsheet/tests/tagsheet_fixture.h"

namespace tagsheet::testing {
namespace {

using platform::testing::write_file;
using MainLoopTest = TagsheetTest;

bool any_temporary_file(const ScratchDirectory& work) {
  for (const char* name : {"TMPDIR.$$$", "TMPDIR.DBF", "tmpdirx.tix"}) {
    if (std::filesystem::exists(work / name)) return true;
  }
  return false;
}

TEST_F(MainLoopTest, ACommandLineListsOnTheScreenOnceAndEnds) {
  for (const char* name : {"A.COM", "B.COM", "C.COM", "D.COM", "E.COM", "F.COM", "README.TXT"}) put_on_disk(name);
  write_file(work_ / "TMPDIR.$$$", "left from an earlier run");
  std::vector<std::string> waiting;
  keys_.set_before_wait([&] {
    for (int number = 0; number < 5; ++number) waiting.push_back(row(number));
  });
  type(" ");
  const Ending ending = run_tagsheet(session_, "-s -#5 a:*.com");
  EXPECT_EQ(ending.exit_code, 0);
  EXPECT_EQ(ending.message, "");
  ASSERT_EQ(waiting.size(), 5u) << "one wait: the listing on the screen";
  EXPECT_EQ(waiting[1].substr(0, 28), "  Volume: no label   Dir: A:");
  std::string five = " ";
  for (const char* letter : {"A", "B", "C", "D", "E"}) five += std::string(letter) + "       .com   ";
  EXPECT_EQ(waiting[2].substr(0, 76), five) << "five columns";
  EXPECT_EQ(waiting[3].substr(0, 17), " F       .com    ");
  EXPECT_EQ(waiting[4].substr(0, 10), "  6 files ");
  EXPECT_FALSE(any_temporary_file(work_)) << "erased at the end";
  EXPECT_EQ(screen_text(), "");
}

TEST_F(MainLoopTest, TheCurrentDirectoryWithoutAMenuAndTheFilesKept) {
  write_file(work_ / "MINE.TXT", "x");
  type(" ");
  const Ending ending = run_tagsheet(session_, "-s -k");
  EXPECT_EQ(ending.exit_code, 0);
  EXPECT_EQ(keys_.remaining(), 0u) << "the listing's key, no menu";
  EXPECT_TRUE(std::filesystem::exists(work_ / "TMPDIR.$$$"));
  EXPECT_TRUE(std::filesystem::exists(work_ / "TMPDIR.DBF"));
  EXPECT_TRUE(std::filesystem::exists(work_ / "tmpdirx.tix"));
}

TEST_F(MainLoopTest, HelpShowsTheUsageAndEndsAtOnce) {
  const Ending ending = run_tagsheet(session_, "-s -h");
  EXPECT_EQ(ending.exit_code, 0);
  EXPECT_TRUE(ending.usage_shown);
  EXPECT_EQ(row(5).substr(0, 40), "     TAGsheet  --   For Diskette Labels ");
  EXPECT_FALSE(any_temporary_file(work_)) << "nothing captured";
}

TEST_F(MainLoopTest, NoCommandLineShowsTheMenuUntilX) {
  put_on_disk("ONE.TXT");
  type("\r\r\rs\r");  // a round: drive A: to the screen
  type(" ");          // the key after the listing
  type("X\r");        // the menu again: X
  std::vector<std::string> rows;
  keys_.set_before_wait([&] { rows.push_back(row(2)); });
  const Ending ending = run_tagsheet(session_, "");
  EXPECT_EQ(ending.exit_code, 0);
  EXPECT_EQ(keys_.remaining(), 0u);
  EXPECT_NE(std::find(rows.begin(), rows.end(), std::string(" ONE     .txt   ") + std::string(64, ' ')), rows.end());
  EXPECT_FALSE(any_temporary_file(work_));
}

TEST_F(MainLoopTest, QuitSwitchGoesOnToTheMenu) {
  put_on_disk("ONE.TXT");
  type(" ");    // the listing of the command line
  type("X\r");  // then the menu
  std::string last;
  keys_.set_before_wait([&] { last = screen_text(); });
  const Ending ending = run_tagsheet(session_, "-q -s a:");
  EXPECT_EQ(ending.exit_code, 0);
  EXPECT_EQ(keys_.remaining(), 0u);
  EXPECT_NE(last.find("Do a DIRectory? (Y/N):"), std::string::npos) << last;
}

TEST_F(MainLoopTest, TheLabelIsOfferedBeforeThePrintout) {
  put_on_disk("ONE.TXT");
  type("\r\r\r\r\ry\r");  // the menu: the printer, no eject, relabel
  type("\r");             // the label question: Enter, no change
  type(" ");              // the printer's "tap a key"
  type("X\r");
  const Ending ending = run_tagsheet(session_, "");
  EXPECT_EQ(ending.exit_code, 0);
  EXPECT_EQ(keys_.remaining(), 0u);
  ASSERT_EQ(printer_.jobs().size(), 1u);
  EXPECT_NE(printer_.jobs()[0].find(" ONE     .txt   "), std::string::npos);
}

// A directory that cannot be listed is a failure (printout_cases_test.cpp).
TEST_F(MainLoopTest, NothingToListEndsWithoutPrintingAndSaysWhy) {
  put_on_disk("ONE.TXT");
  const Ending ending = run_tagsheet(session_, "-p a:*.xyz");
  EXPECT_EQ(ending.exit_code, 0);
  EXPECT_EQ(ending.message, "tagsheet: no files to list in A:\\");
  EXPECT_TRUE(printer_.jobs().empty());
  EXPECT_FALSE(any_temporary_file(work_));
}

// A target that a shell would have run a command from stays a target: the
// capture lists nothing, nothing reaches a shell, no file is made.
TEST_F(MainLoopTest, ATargetMeantToSmuggleACommandInRunsNothing) {
  put_on_disk("ONE.TXT");
  for (const char* tail : {"-s a:;touch INJECTED", "-s a:\" > INJECTED; touch INJECTED; \"", "-s $(touch INJECTED)",
                           "-s `touch INJECTED`", "-s a: && touch INJECTED", "-s a:|touch INJECTED"}) {
    run_tagsheet(session_, tail);
    EXPECT_TRUE(processes_.runs().empty()) << tail;
    for (const auto& entry : std::filesystem::directory_iterator(work_.path())) {
      EXPECT_EQ(entry.path().filename().string().find("INJECTED"), std::string::npos) << tail;
    }
  }
}

TEST_F(MainLoopTest, KeysThatStopComingEndThroughTheEndStep) {
  const Ending ending = run_tagsheet(session_, "");
  EXPECT_EQ(ending.exit_code, 0);
  EXPECT_FALSE(any_temporary_file(work_));
}

TEST_F(MainLoopTest, ATableThatCannotBeMadeEndsWithTheReason) {
  std::filesystem::create_directory(work_ / "TMPDIR.DBF");
  const Ending ending = run_tagsheet(session_, "-s a:");
  EXPECT_EQ(ending.exit_code, 1);
  EXPECT_NE(ending.message.find("TMPDIR.DBF"), std::string::npos) << ending.message;
}

}  // namespace
}  // namespace tagsheet::testing
