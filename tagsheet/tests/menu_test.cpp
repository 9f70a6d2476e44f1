// The interactive menu: its screen, the answers that end the program, the
// destination questions, the preview and the capture it leads to.
#include "tagsheet/menu.h"

#include <algorithm>
#include <filesystem>

#include "tagsheet/tests/tagsheet_fixture.h"

namespace tagsheet::testing {
namespace {

// The key scripts hold the raw bytes a terminal sends, so End and Up are escape sequences rather
// than single characters.
constexpr const char* kEnter = "\r";
constexpr const char* kEnd = "\x1bOF";
constexpr const char* kBackspace = "\x7f";
constexpr const char* kUp = "\x1b[A";

using MenuTest = TagsheetTest;

TEST_F(MenuTest, TheScreenAndItsStartingValues) {
  // These two values differ from what the menu must show, 3 columns and A:, so the checks below
  // prove that run_menu puts in its own starting values.
  session_.settings.columns = 7;
  session_.settings.target = "B:";
  std::string waiting;
  keys_.set_before_wait([&] {
    // Later waits leave the string alone, so it holds the screen as it was before the first key
    // was read.
    if (waiting.empty()) waiting = screen_text();
  });
  type("X\r");
  EXPECT_EQ(run_menu(session_), MenuEnd::quit);
  EXPECT_NE(waiting.find(" For Diskette Labels and Directory Printouts. "), std::string::npos) << waiting;
  EXPECT_NE(waiting.find("                   Do a DIRectory? (Y/N): N"), std::string::npos) << waiting;
  EXPECT_NE(waiting.find("               For what directory\\files?: A:"), std::string::npos) << waiting;
  EXPECT_NE(waiting.find("          How many columns of filenames?: 3"), std::string::npos) << waiting;
  EXPECT_NE(waiting.find("  Destination: (P)rinter/(S)creen/(F)ile: P"), std::string::npos) << waiting;
  EXPECT_NE(waiting.find("QUIT: X or X:"), std::string::npos);
  EXPECT_NE(waiting.find("9 columns matches a 8 1/2\" wide page."), std::string::npos);
  EXPECT_NE(waiting.find(" Try 'tagsheet -h' for command line help. "), std::string::npos);
  EXPECT_EQ(row(0).substr(0, 79), std::string(79, '\xDB'));
  EXPECT_EQ(row(2).substr(18, 46), " For Diskette Labels and Directory Printouts. ");
  EXPECT_EQ(display_->attribute_at(2, 18), kTitleColours);
}

TEST_F(MenuTest, AnswersThatEndTheProgram) {
  // Enter keeps the N of the first question. In the directory field End moves behind the prefilled
  // A: and two Backspaces delete it, which leaves the field empty for the case's own text.
  const std::string to_directory = std::string(kEnter) + kEnd + kBackspace + kBackspace;
  // An X as the directory or 0 columns does not end the menu at once: the Enters after it answer
  // the questions that are left. In the other cases the ending answer is the last thing in the
  // script.
  const std::string cases[] = {
      "X\r",                                 // X to the first question
      to_directory + "x:\r\r\r\r\r",          // X: as the directory
      to_directory + "x\r\r\r\r\r",           // X as the directory
      "\r\r0\r\r\r\r",                        // no columns
      "\r\r\r\rX\r",                          // X to "Eject after each printout?"
      "\r\r\r\r\rx\r",                        // X to "Later change the disk/volume label?"
      "\x1b",                                // Esc
  };
  for (const std::string& keys : cases) {
    type(keys);
    EXPECT_EQ(run_menu(session_), MenuEnd::quit) << keys;
    // No key left over means that the menu read the whole script, so a case that quits too early
    // fails here.
    EXPECT_EQ(keys_.remaining(), 0u) << keys;
    EXPECT_FALSE(std::filesystem::exists(work_ / "TMPDIR.$$$")) << "nothing captured";
  }
}

TEST_F(MenuTest, OnlyYOrNIsTakenAsAnAnswer) {
  put_on_disk("ONE.TXT");
  type("q\rn\r\r5\r");  // q is refused, then n taken; A: kept; 5 columns
  type("\r\rz\ry\r");    // the printer: eject kept at N; z refused as the label answer, then y
  EXPECT_EQ(run_menu(session_), MenuEnd::capture);
  // The typed 5 took the place of the 3 in the field; had it been added, this would be 35 or 53.
  EXPECT_EQ(session_.settings.columns, 5);
  EXPECT_EQ(session_.settings.dest, 'P');
  EXPECT_EQ(session_.settings.eject, 'N');
  // A small y was typed; the settings hold answers as capitals.
  EXPECT_EQ(session_.settings.relabel, 'Y');
  EXPECT_EQ(session_.settings.target, "A:");
  EXPECT_TRUE(std::filesystem::exists(work_ / "TMPDIR.$$$")) << "the target is captured";
}

TEST_F(MenuTest, ScreenAndFileDestinations) {
  // Three Enters keep N, A: and 3. The screen needs no answer on eject or label: another question
  // would find the script empty, and the menu would end in quit instead of capture.
  type("\r\r\rs\r");
  EXPECT_EQ(run_menu(session_), MenuEnd::capture);
  EXPECT_EQ(session_.settings.dest, 'S');
  EXPECT_EQ(session_.settings.relabel, 'N');

  std::string asked;
  keys_.set_before_wait([&] { asked = screen_text(); });
  std::string frame_by_the_hints;
  keys_.set_before_wait([&] {
    // Each wait overwrites the one before, so what stays is the screen just before the final
    // Enter, with the whole name typed.
    asked = screen_text();
    frame_by_the_hints = text_at(17, 78, 1) + text_at(18, 78, 1);
  });
  type("\r\r\rf\rLabels.txt\r");
  EXPECT_EQ(run_menu(session_), MenuEnd::capture);
  EXPECT_EQ(session_.settings.dest, 'F');
  EXPECT_EQ(session_.settings.out_file, "Labels.txt") << "the case typed";
  EXPECT_NE(asked.find("The file name: Labels.txt"), std::string::npos) << asked;
  EXPECT_NE(asked.find("Use PRN, LPT1, or LPT2 if it exists, to bypass the default printer set-up."),
            std::string::npos);
  EXPECT_NE(asked.find("Otherwise just enter a legitimate path and file name."), std::string::npos);
  EXPECT_EQ(asked.find("QUIT: X or X:"), std::string::npos) << "the lower part was cleared";
  EXPECT_EQ(frame_by_the_hints, "\xDB\xDB") << "the hints end inside the frame";
}

TEST_F(MenuTest, AnotherDestinationLetterOffersThePrinterAgain) {
  std::string offered;
  type("\r\r\rw\r");
  keys_.set_before_wait([&] {
    // With no key left, w and its Enter have been read, so the row shows what the field offers
    // after refusing them.
    if (keys_.remaining() == 0) offered = row(7);
  });
  EXPECT_EQ(run_menu(session_), MenuEnd::quit) << "the script ran out in the destination field";
  EXPECT_EQ(offered.substr(44, 1), "P");
}

// The directory keeps the case it is typed in: Linux tells "Sub" from "sub".
TEST_F(MenuTest, TheDirectoryScrollsInItsFieldAndUpGoesBack) {
  // The path has 1 + 30 + 4 = 35 characters and no Enter after it, so the script runs out while
  // the directory field is still being edited.
  type(std::string(kEnter) + kEnd + kBackspace + kBackspace + "/" + std::string(30, 'd') + "/Sub");
  EXPECT_EQ(run_menu(session_), MenuEnd::quit);
  // The field shows 20 characters from column 44: the last 15 of the d's, the 4 of "/Sub" and one
  // blank behind the text.
  EXPECT_EQ(row(5).substr(44, 20), std::string(15, 'd') + "/Sub ") << "the end of it in view";

  // Enter moves on to the directory, Up returns to the first question, and y replaces its N. The
  // script then runs out, which ends the menu with its rows still on the screen.
  type(std::string(kEnter) + kUp + "y" + kEnter);
  EXPECT_EQ(run_menu(session_), MenuEnd::quit);
  EXPECT_EQ(row(4).substr(44, 1), "Y") << "Up went back to the first question";
}

TEST_F(MenuTest, APreviewShowsTheWideListingAndPutsTheMenuBack) {
  put_on_disk("ONE.TXT");
  put_on_disk("TWO.TXT");
  std::vector<std::string> screens;
  // Each wait adds its screen in order, so the one after the preview shows what the key brought
  // back.
  keys_.set_before_wait([&] { screens.push_back(screen_text()); });
  type("y\r\r \x1b");  // the preview, a key after it, then Esc
  EXPECT_EQ(run_menu(session_), MenuEnd::quit);
  const auto preview = std::find_if(screens.begin(), screens.end(), [](const std::string& screen) {
    return screen.find(" Tap a key to go on") != std::string::npos;
  });
  // This must stop the test, as the lines below dereference the iterator.
  ASSERT_NE(preview, screens.end());
  EXPECT_NE(preview->find("ONE      TXT    TWO      TXT"), std::string::npos) << *preview;
  EXPECT_EQ(preview->find("For Diskette Labels"), std::string::npos) << *preview;
  ASSERT_NE(preview + 1, screens.end());
  EXPECT_NE((preview + 1)->find("Do a DIRectory? (Y/N): Y"), std::string::npos) << "the menu is back\n" << *(preview + 1);
}

}  // namespace
}  // namespace tagsheet::testing
