// The report output: lines on the screen with their pages and pauses, lines
// on disk and on the printer, the destination window with the printer's
// status and the disk file's name, failed opens, and the paper test.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "dishbook/report_output.h"
#include "platform/core/services.h"
#include "platform/testing/faulty_file_system.h"
#include "report_fixture.h"
#include "runtime/services/printer_device.h"
#include "screen/core/window_stack.h"

namespace dishbook::testing {
namespace {

using platform::testing::make_directory;
using platform::testing::write_file;

// Screen rows of the destination window's choices (window rows 4-6 at
// screen row 8, column 35).
constexpr int kScreenChoiceRow = 10;
// Counted from 0: window row 6 of a window whose top is screen row 8 is screen row 8 + 6 - 1 = 13
// counted from 1, so 12 here.
constexpr int kDiskChoiceRow = 12;
constexpr int kChoiceColumn = 35;

// Fills a text with blanks to the full screen width, as row_text gives it. The text must not be
// longer than 80 characters, because the subtraction is unsigned.
std::string padded(const std::string& text) { return text + std::string(80 - text.size(), ' '); }

// The lines of a text file with CR LF line ends; a missing last line end
// shows as a last line of its own.
std::vector<std::string> crlf_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // Only the pair CR LF splits, so a lone LF or a form feed stays inside its line and shows up in
  // the comparison. "a\r\nb" gives "a" and "b<no line end>"; an empty text gives no lines.
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start) + "<no line end>");
  return lines;
}

class ReportOutputTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    CREATE_W(1, 1, 24, 80);  // the program's own window
  }
  void TearDown() override {
    // Checked after every test, so a destination or output window left open by a cancelled, failed
    // or finished report fails the test that left it.
    EXPECT_EQ(WINPTR, WINBASE) << "only the program's window is left";
    ReportTest::TearDown();
  }

  // The screen at every wait, in order.
  void keep_screens() {
    at_each_wait([this](int) { screens.push_back(screen_rows()); });
  }
  // Grows through the whole test, over several reports, so a second report's screens follow those
  // of the first; back() is the latest wait.
  std::vector<std::vector<std::string>> screens;
};

TEST_F(ReportOutputTest, ScreenLinesOf80CharactersTakeOneRowAndLongerOnesWrap) {
  keep_screens();
  // The s picks Screen in the destination window; the Enter is for the prompt at the end of the
  // report.
  press({"s", kEnter});
  ASSERT_EQ(OPEN_REPORT(), 1);
  RPT_PRINTF("%s\n", std::string(80, 'a').c_str());
  RPT_PRINTF("next\n");
  RPT_PRINTF("%s\n", std::string(81, 'b').c_str());
  RPT_PRINTF("last");
  CLOSE_REPORT();
  ASSERT_EQ(screens.size(), 2u) << "the destination window and the end of the report";
  const std::vector<std::string>& end = screens[1];
  EXPECT_EQ(end[0], std::string(80, 'a'));
  EXPECT_EQ(end[1], padded("next")) << "the line end after 80 columns adds no empty row";
  EXPECT_EQ(end[2], std::string(80, 'b'));
  EXPECT_EQ(end[3], padded("b"));
  EXPECT_EQ(end[4], padded("last")) << "closing ends the last line";
  EXPECT_EQ(end[5], padded(""));
  // The prompt's 22 characters after 54 blanks end at column 76, as the pause's 17 after 59 do.
  EXPECT_EQ(end[23], padded(std::string(54, ' ') + "End of Report - hit CR"));
}

TEST_F(ReportOutputTest, EmptyLinesAtTheTopOfAScreenPageAreLeftOut) {
  keep_screens();
  press({"s", kEnter});
  ASSERT_EQ(OPEN_REPORT(), 1);
  RPT_NEWLINE(3);
  // The first line end closes "first" and the next two make the empty rows 1 and 2, so "second"
  // stands in row 3. Only empty lines before any text on the page are dropped.
  RPT_PRINTF("first\n\n\nsecond\n");
  CLOSE_REPORT();
  const std::vector<std::string>& end = screens.back();
  EXPECT_EQ(end[0], padded("first"));
  EXPECT_EQ(end[1], padded(""));
  EXPECT_EQ(end[2], padded(""));
  EXPECT_EQ(end[3], padded("second"));
}

TEST_F(ReportOutputTest, A22LinePageEndsWithAPauseAndEnterShowsTheNextPage) {
  keep_screens();
  // One Enter for the pause and one for the end prompt; with the destination window that makes the
  // three waits counted below.
  press({"s", kEnter, kEnter});
  ASSERT_EQ(OPEN_REPORT(), 1);
  for (int line = 1; line <= 30; ++line) {
    if (line == 23) {
      RPT_NEWLINE(1);  // the top of the second page: left out
    } else {
      RPT_PRINTF("line %d\n", line);
    }
  }
  CLOSE_REPORT();
  ASSERT_EQ(screens.size(), 3u);
  const std::vector<std::string>& pause = screens[1];
  for (int line = 1; line <= 22; ++line) EXPECT_EQ(pause[line - 1], padded("line " + std::to_string(line)));
  EXPECT_EQ(pause[22], padded(""));
  EXPECT_EQ(pause[23], padded(std::string(59, ' ') + "CR More  Esc Exit"));
  const std::vector<std::string>& end = screens[2];
  for (int line = 24; line <= 30; ++line) EXPECT_EQ(end[line - 24], padded("line " + std::to_string(line)));
  for (int row = 7; row < 23; ++row) EXPECT_EQ(end[row], padded("")) << row;
}

TEST_F(ReportOutputTest, AFormFeedOnTheScreenEndsAPageThatHasLines) {
  keep_screens();
  press({"s", kEnter, kEnter});
  ASSERT_EQ(OPEN_REPORT(), 1);
  // The first form feed meets an empty page and does nothing; the second ends page one and causes
  // the only pause.
  RPT_PRINTF("\fpage one\fpage two\n");
  CLOSE_REPORT();
  ASSERT_EQ(screens.size(), 3u) << "no pause for the form feed on an empty page";
  EXPECT_EQ(screens[1][0], padded("page one"));
  EXPECT_EQ(screens[1][23], padded(std::string(59, ' ') + "CR More  Esc Exit"));
  EXPECT_EQ(screens[2][0], padded("page two"));
}

TEST_F(ReportOutputTest, EscAtThePauseSuppressesTheRestAndTheEndPromptUntilTheNextReport) {
  keep_screens();
  press({"s", kEsc});
  ASSERT_EQ(OPEN_REPORT(), 1);
  // Fifty lines would need a second pause after the first 22. All the output calls go on being
  // made after Esc, and none of them may wait or draw a window again.
  for (int line = 1; line <= 50; ++line) {
    RPT_PRINTF("line %d", line);
    RPT_TAB(20);
    RPT_FIELD("field", 5);
    RPT_NEWLINE(1);
  }
  CLOSE_REPORT();
  EXPECT_EQ(screens.size(), 2u) << "no second pause and no end prompt";
  EXPECT_EQ(WINPTR, WINBASE) << "the output window is gone";

  press({"s", kEnter});
  ASSERT_EQ(OPEN_REPORT(), 1);
  RPT_PRINTF("again\n");
  CLOSE_REPORT();
  // Two screens from the first report and two from this one: Esc's suppression has to end when a
  // report is opened.
  ASSERT_EQ(screens.size(), 4u);
  EXPECT_EQ(screens[3][0], padded("again"));
}

TEST_F(ReportOutputTest, OnDiskEveryLineIsWrittenWithCrLfAndLinesWrapAfter256) {
  press({"d", "lines", kEnter});
  ASSERT_EQ(OPEN_REPORT(), 3);
  // Unlike on the screen, an empty line at the very start is kept on disk.
  RPT_NEWLINE(1);
  RPT_PRINTF("%s\n", std::string(257, 'x').c_str());
  RPT_NEWLINE(2);
  RPT_PRINTF("%s\n", std::string(80, 'y').c_str());
  RPT_PRINTF("a\fb\n");
  RPT_PRINTF("pos");
  // Three letters and six blanks reach column 9, so the bar stands in column 10. The later tab to
  // column 5 is already passed and adds nothing.
  RPT_TAB(10);
  RPT_PRINTF("|");
  RPT_TAB(5);
  RPT_FIELD("abcdef", 3);
  // The field ends at the null character, so only "ab" is written, with no blanks to fill the
  // width of 5.
  RPT_FIELD("ab\0cd", 5);
  CLOSE_REPORT();
  EXPECT_EQ(crlf_lines(scratch_file("LINES.TXT")),
            (std::vector<std::string>{"", std::string(256, 'x'), "x", "", "", std::string(80, 'y'), "a\fb",
                                      "pos      |abcab"}));
}

// Text with line ends, form feeds and runs longer than a line, the same for
// every run of the test.
std::string mixed_text(std::size_t length) {
  std::string text;
  std::uint32_t seed = 12345;
  while (text.size() < length) {
    // The unsigned product wraps around by definition, so the fixed seed gives the same sequence
    // on every platform.
    seed = seed * 1103515245u + 12345u;
    const std::uint32_t pick = (seed >> 16) % 100;
    // Runs of up to 299 characters go past both the 80 columns of the screen and the 256 of a disk
    // line, so both kinds of wrapping occur.
    const std::size_t run = (seed >> 8) % 300;
    if (pick < 15) text += '\n';
    else if (pick < 18) text += '\f';
    else if (pick < 25) text += std::string(run % 5, '\n');
    else text += std::string(run, static_cast<char>('a' + pick % 26));
  }
  return text;
}

TEST_F(ReportOutputTest, TextInRunsGivesWhatTheCharactersOneByOneGive) {
  const std::string text = mixed_text(20000);
  for (const char* name : {"one", "runs"}) {
    press({"d", name, kEnter});
    ASSERT_EQ(OPEN_REPORT(), 3);
    if (std::string(name) == "one") {
      for (const char ch : text) RPT_PUTC(ch);
    } else {
      // 77 divides neither 80 nor 256, so the cuts between calls fall at shifting places within
      // the lines. The last piece may be shorter, as substr stops at the end.
      for (std::size_t at = 0; at < text.size(); at += 77) print_text(std::string_view(text).substr(at, 77));
    }
    CLOSE_REPORT();
  }
  EXPECT_EQ(scratch_file("RUNS.TXT"), scratch_file("ONE.TXT"));

  // On the screen: every page as it stands at its pause.
  std::vector<std::vector<std::string>> pages[2];
  for (int way = 0; way < 2; ++way) {
    at_each_wait([&, way](int) {
      const std::string bottom = display->row_text(kBottomRow);
      // Waits of the destination window are passed over; it gets its key from press.
      if (bottom.find("CR More") == std::string::npos && bottom.find("End of Report") == std::string::npos) return;
      pages[way].push_back(screen_rows());
      // The number of pages is not known beforehand, so each pause and the end prompt get their
      // Enter when they appear.
      keys->push_bytes(kEnter);
    });
    press({"s"});
    ASSERT_EQ(OPEN_REPORT(), 1);
    if (way == 0) {
      for (const char ch : text) RPT_PUTC(ch);
    } else {
      for (std::size_t at = 0; at < text.size(); at += 77) print_text(std::string_view(text).substr(at, 77));
    }
    CLOSE_REPORT();
  }
  // Without this, two empty lists of pages would compare equal and prove nothing.
  EXPECT_GT(pages[0].size(), 10u);
  EXPECT_EQ(pages[1], pages[0]);
}

TEST_F(ReportOutputTest, DiskFileNamesTakeTheirDefaultsAndConIsAskedAgain) {
  write_file(scratch / "recipe.txt", "an older report\r\n");
  const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases = {
      {{kEsc}, "OUT.TXT"},
      {{kEnter}, "OUT.TXT"},
      {{"recipe", kEnter}, "recipe.txt"},  // the existing file, whatever its case
      {{"a.lst", kEnter}, "A.LST"},
      {{"con", kEnter, kEnter, "b", kEnter}, "B.TXT"},
  };
  for (const auto& [typed, file] : cases) {
    // Each case adds its keys just before its open. In the last one the second Enter gets past the
    // reserved word message, and then "b" is typed as the new name.
    keys->push_bytes("d");
    for (const std::string_view key : typed) keys->push_bytes(key);
    ASSERT_EQ(OPEN_REPORT(), 3) << file;
    RPT_PRINTF("to %s", file.c_str());
    CLOSE_REPORT();
    // The whole content is compared, so a file that was there before, such as recipe.txt or the
    // OUT.TXT of the first case, must be replaced and not appended to.
    EXPECT_EQ(scratch_file(file), "to " + file + "\r\n");
  }
  EXPECT_EQ(messages, std::vector<std::string>{"Reserved Word ... Please Re-enter"});
  EXPECT_FALSE(std::filesystem::exists(scratch / "RECIPE.TXT"));
  EXPECT_FALSE(std::filesystem::exists(scratch / "CON.TXT"));
}

TEST_F(ReportOutputTest, ThePrinterGetsOneJobWithCrLfLineEnds) {
  press({"p"});
  ASSERT_EQ(OPEN_REPORT(), 2);
  RPT_PRINTF("one\n\ftwo");
  CLOSE_REPORT();
  // Everything between open and close is a single job. The form feed passes through unchanged, and
  // closing adds the line end missing after "two".
  EXPECT_EQ(printer.jobs(), std::vector<std::string>{"one\r\n\ftwo\r\n"});
  EXPECT_TRUE(messages.empty());
}

TEST_F(ReportOutputTest, APrinterThatCannotBeOpenedIsCheckedOnceMoreThenTheReportGoesToTheScreen) {
  platform::services().printer = nullptr;
  // The folder in this path does not exist, so the printer file cannot be created.
  ScopedVariable prn("PRN", scratch / "no such folder/printer.prn");
  keep_screens();
  press({"p", kEnter, kEnter});
  // The result names the destination really used, so it is 1 for the screen although p was
  // pressed.
  ASSERT_EQ(OPEN_REPORT(), 1);
  RPT_PRINTF("on the screen\n");
  CLOSE_REPORT();
  EXPECT_EQ(messages, std::vector<std::string>{"Printer Not Ready - Please Check"});
  EXPECT_EQ(screens.back()[0], padded("on the screen"));

  press({kEsc});
  EXPECT_EQ(OPEN_REPORT(), 0);
  EXPECT_EQ(screens.back()[kScreenChoiceRow].substr(kChoiceColumn, 8), "SCREEN  ") << "Screen is offered next";
}

TEST_F(ReportOutputTest, APrintThatFailsIsToldWhenTheReportCloses) {
  printer.fail_writes(platform::Error{28, "no paper"});
  press({"p", kEnter});
  // The open succeeds; the write error comes out only at the close, where the Enter gets past its
  // message.
  ASSERT_EQ(OPEN_REPORT(), 2);
  RPT_PRINTF("lost\n");
  CLOSE_REPORT();
  EXPECT_EQ(messages, std::vector<std::string>{"Printing Error ... no paper"});
}

TEST_F(ReportOutputTest, ADiskFileThatCannotBeWrittenWholeLeavesTheOldFileAndIsTold) {
  write_file(scratch / "OUT.TXT", "the report before\r\n");
  platform::FaultyFileSystem full_disk(platform::FaultyFileSystem::kWrite);
  // The first write already fails, so the new report never gets as far as replacing OUT.TXT.
  full_disk.fail_at(1);
  platform::services().files = &full_disk;
  press({"d", kEnter, kEnter});
  ASSERT_EQ(OPEN_REPORT(), 3);
  RPT_PRINTF("a report that does not fit\n");
  CLOSE_REPORT();
  // The fake is a local of this test, so the services must not keep pointing to it after the test
  // ends.
  platform::services().files = nullptr;
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_TRUE(messages[0].starts_with("Printing Error ... ")) << messages[0];
  EXPECT_EQ(scratch_file("OUT.TXT"), "the report before\r\n");
  // Comparing every name in the directory also catches a partly written file left under another
  // name.
  std::set<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) left.insert(entry.path().filename());
  EXPECT_EQ(left, (std::set<std::string>{"OUT.TXT", "bin"})) << "nothing left beside it (bin holds the fixture's pantrix)";
}

TEST_F(ReportOutputTest, EscInTheDestinationWindowCancelsAndOffersTheScreenNext) {
  keep_screens();
  press({"d", kEnter});
  ASSERT_EQ(OPEN_REPORT(), 3);
  CLOSE_REPORT();
  press({kEsc});
  EXPECT_EQ(OPEN_REPORT(), 0) << "the Disk choice was offered";
  EXPECT_EQ(screens.back()[kDiskChoiceRow].substr(kChoiceColumn, 8), "DISK    ");
  press({kEsc});
  EXPECT_EQ(OPEN_REPORT(), 0);
  EXPECT_EQ(screens.back()[kScreenChoiceRow].substr(kChoiceColumn, 8), "SCREEN  ");
}

// Each failed open tells why, then asks whether to go on.
TEST_F(ReportOutputTest, AFileThatCannotBeOpenedIsOfferedThreeTimesAtMost) {
  // A folder with the very name the typed text turns into makes every open fail.
  make_directory(scratch / "FOLDER.TXT");
  std::vector<std::string> questions;
  at_each_wait([&](int) {
    const std::string bottom = display->row_text(kBottomRow);
    if (bottom.find("Printing Error") != std::string::npos) questions.push_back(bottom);
  });
  // The keys in order: Disk, the name and its Enter, Enter for the message, and n for the
  // question.
  press({"d", "folder", kEnter, kEnter, "n"});
  EXPECT_EQ(OPEN_REPORT(), 0) << "No gives up at once";
  ASSERT_EQ(questions.size(), 1u);
  EXPECT_EQ(questions[0], padded("  Printing Error ... Continue With Program ?YES"));
  EXPECT_EQ(messages, std::vector<std::string>{"cannot write FOLDER.TXT: it is a folder"});

  questions.clear();
  // The last Enter of each round accepts the offered YES and leads to the next attempt; after the
  // third, the open gives up and returns 0.
  for (int attempt = 1; attempt <= 3; ++attempt) press({"d", "folder", kEnter, kEnter, kEnter});
  EXPECT_EQ(OPEN_REPORT(), 0) << "three failed attempts";
  EXPECT_EQ(questions.size(), 3u);
  EXPECT_TRUE(std::filesystem::is_directory(scratch / "FOLDER.TXT"));
}

TEST_F(ReportOutputTest, ThePaperTestAt80By66GivesTwoFullLinesWith64EmptyOnesBetween) {
  std::string question;
  at_each_wait([&](int wait) {
    if (wait == 1) question = display->row_text(kBottomRow);
  });
  // The first Enter accepts YES for the test run; the next keys send it to disk as PAPER.TXT.
  press({kEnter, "d", "paper", kEnter, "n"});
  PAPER_TEST(66, 80);
  EXPECT_EQ(question, padded("  Report Width is 80 characters. Do you want a test run ? YES"));
  std::vector<std::string> expected(66, "");
  expected.front() = std::string(30, '-') + "  LINE 1 of REPORT  " + std::string(30, '-');
  expected.back() = std::string(29, '-') + "  LINE 66 of REPORT  " + std::string(30, '-');
  EXPECT_EQ(crlf_lines(scratch_file("PAPER.TXT")), expected);
}

}  // namespace
}  // namespace dishbook::testing
