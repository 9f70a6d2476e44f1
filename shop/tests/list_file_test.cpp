// The grocery list file: its bytes after lines and notes, its footer's time
// and date, the start with the name from the command line (the X rule),
// and the notes and print offer on the console.
#include <filesystem>
#include <string>
#include <vector>

#include "data/table/table_access.h"
#include "platform/core/services.h"
#include "platform/video/console.h"
#include "platform/testing/faulty_file_system.h"
#include "platform/files/file_system.h"
#include "shop/grocery_list_file.h"
#include "shop/ingredient_picking.h"
#include "shop/list_finish.h"
#include "shop/shop_program.h"
#include "shop/shopping_run.h"
#include "shop_fixture.h"

namespace shop::testing {
namespace {

using platform::testing::read_file;
using platform::testing::write_file;

// The expected bytes of a list around its lines. Each numbered line begins with its own CR LF, so
// the first CR LF of the footer ends the last line and the second makes an empty one. The footer's
// time is fixed text, so the tests that compare it need the fixture's clock to stand at 17:05:09
// on June 14, 1991.
const std::string kDashes(66, '-');
const std::string kHeader = "\t*> \t\t\t Today's Grocery List \r\n\t*" + kDashes + "\r\n";
const std::string kFooter =
    "\r\n\r\n\t*" + kDashes + "\r\n\t*> Filename: grocery.lst               Created:  17:05:09  06/14/91\r\n\r\n\r\n";

// Adds to the shop fixture what the tests of the closing pages share: running the end with typed
// keys and reading the console's rows.
class ListFileTest : public ShopTest {
 protected:
  // The end of a run with notes typed as `typed` (terminal bytes).
  void finish_with(std::initializer_list<std::string_view> typed) {
    // The keys are queued first because LIST_FINISH reads them while it runs. A test that looks at
    // the screen on the way has to set its at_each_wait before calling this.
    press(typed);
    platform::console_clear();
    LIST_FINISH();
  }
  // The console's screen row `row` without trailing blanks.
  std::string console_row(int row) const {
    std::string text = screen_text(row);
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text is
    // erased and the row reads as "".
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
  }
};

// The note takes the number after the last ingredient line. The lone Enter ends the notes, and the
// x answers the print offer.
TEST_F(ListFileTest, FlourEggsAndCandlesMakeTheWholeFile) {
  open_shop_screen();
  LIST_ADD("Flour");
  LIST_ADD("Eggs");
  finish_with({"Candles\r", "\r", "x\r"});
  EXPECT_EQ(read_file(scratch / "grocery.lst"),
            kHeader + "\r\n\t  1:  Flour\r\n\t  2:  Eggs\r\n\t  3:  Candles" + kFooter);
  EXPECT_TRUE(printer.jobs().empty()) << "X prints nothing";
}

TEST_F(ListFileTest, WithoutLinesAndNotesTwoEmptyLinesStandBetweenTheDashes) {
  open_shop_screen();
  finish_with({"\r", "X\r"});
  EXPECT_EQ(read_file(scratch / "grocery.lst"), kHeader + kFooter);
  // Compares the constants with each other to spell out the layout: the 6 characters skipped with
  // the dashes are two CR LF, the tab and the star.
  EXPECT_EQ(kHeader + kFooter, kHeader + "\r\n\r\n\t*" + kDashes + kFooter.substr(kDashes.size() + 6));
}

// The year is printed as the difference from 1900 and is not cut to two digits: 1990 gives 90, and
// 2005 gives 105. The footer text has bare "\n" here; the CR LF come in when it is written to the
// file.
TEST_F(ListFileTest, TheFooterGivesTheYearMinus1900) {
  struct Case {
    platform::LocalTime time;
    const char* created;
  };
  for (const Case& c : {Case{{1990, 1, 2, 2, 3, 4, 5, 0}, "03:04:05  01/02/90"},
                        Case{{2005, 12, 31, 6, 23, 59, 58, 0}, "23:59:58  12/31/105"}}) {
    EXPECT_EQ(list_footer("Party.LST", c.time),
              "\n\n\t*" + kDashes + "\n\t*> Filename: Party.LST               Created:  " + c.created + "\n\n\n");
  }
}

TEST_F(ListFileTest, EachNoteIsShownNumberedInPlaceOfWhatWasTyped) {
  open_shop_screen();
  LIST_ADD("Flour");
  std::vector<std::string> rows_5_and_6;
  at_each_wait([&](int wait) {
    // Waits count from 1 and there is one for each byte: seven letters and Enter make 8, so the
    // ninth is the first wait for the next note. Row 4, counted from 0, then holds the numbered
    // form, and row 5 is empty for the new note.
    if (wait == 1 + 8) rows_5_and_6 = {console_row(4), console_row(5)};  // after "Candles" and Enter
  });
  finish_with({"Candles\r", "Milk, 1 qt\r", "\r", "x\r"});
  EXPECT_EQ(rows_5_and_6, (std::vector<std::string>{"  2:  Candles", ""}));
  // A note keeps the text behind its comma, unlike an ingredient line picked from a recipe.
  EXPECT_TRUE(read_file(scratch / "grocery.lst").find("\t  3:  Milk, 1 qt\r\n") != std::string::npos);
}

TEST_F(ListFileTest, TheNotesPageHasItsHeadingsInBrightInk) {
  open_shop_screen();
  std::vector<std::string> page;
  at_each_wait([&](int wait) {
    // At the first wait the page is complete and no key has been taken yet.
    if (wait == 1) {
      for (int row = 0; row < 4; ++row) page.push_back(console_row(row));
      // Columns 9 and 21 are the first letters of the two headings, behind their leading blanks.
      EXPECT_EQ(display->attribute_at(0, 9), platform::kConsoleBright);
      EXPECT_EQ(display->attribute_at(1, 21), platform::kConsoleBright);
      EXPECT_EQ(display->attribute_at(2, 0), platform::kConsoleNormal) << "the ruler";
      // Row 4, right under the ruler's empty row, is where the first note is typed.
      EXPECT_EQ(platform::console_cursor().row, 4);
    }
  });
  finish_with({"\r", "x\r"});
  EXPECT_EQ(page, (std::vector<std::string>{
                      "         Now please enter any Notes, or any number of additional Items.",
                      "                     Tap Enter on a blank line to exit.",
                      "---------1---------2---------3---------4---------5---------6---------7--", ""}));
}

TEST_F(ListFileTest, ANoteBelowRow23StartsAFreshPageWithTheNotesHeader) {
  open_shop_screen();
  std::vector<std::string> typed;
  for (int n = 1; n <= 20; ++n) typed.push_back("note " + std::to_string(n) + "\r");
  // The notes go straight into the key queue, since finish_with takes only a fixed list; it adds
  // the blank line and the answer behind them.
  for (const std::string& t : typed) keys->push_bytes(t);
  std::vector<std::string> page_of_the_last_note;
  at_each_wait([&](int) {
    // True at one wait only, when note 20 is typed in full but not yet entered. After Enter the
    // row shows the numbered form instead, so the page is collected once.
    if (console_row(4) != "note 20") return;
    for (int row = 0; row < 6; ++row) page_of_the_last_note.push_back(console_row(row));
  });
  finish_with({"\r", "x\r"});
  // 19 notes fill rows 5-23; the 20th is typed on a fresh page's row 5.
  EXPECT_EQ(page_of_the_last_note,
            (std::vector<std::string>{"", "                     Tap Enter on a blank line to exit.",
                                      "---------1---------2---------3---------4---------5---------6---------7--", "",
                                      "note 20", ""}));
  EXPECT_NE(read_file(scratch / "grocery.lst").find("\t 20:  note 20\r\n"), std::string::npos);
}

// Of the 90 characters typed, 81 are kept, and each of the other 9 sounds the bell.
TEST_F(ListFileTest, TheNoteIsBoundedTo81Characters) {
  open_shop_screen();
  finish_with({std::string(90, 'n') + "\r", "\r", "x\r"});
  EXPECT_NE(read_file(scratch / "grocery.lst").find("\t  1:  " + std::string(81, 'n') + "\r\n"), std::string::npos);
  EXPECT_EQ(display->bells(), 9);
}

// An answer to the print offer, whether it prints, and whether a form feed follows the list in the
// print job.
struct PrintCase {
  const char* name;
  const char* answer;
  bool printed;
  bool form_feed;
};

class PrintOfferTest : public ListFileTest, public ::testing::WithParamInterface<PrintCase> {};

TEST_P(PrintOfferTest, TheAnswerChoosesWhatIsPrinted) {
  const PrintCase& c = GetParam();
  open_shop_screen();
  LIST_ADD("Flour");
  std::string question;
  int column = 0;
  at_each_wait([&](int wait) {
    // The first wait takes the Enter that ends the notes; the second is the print question, before
    // its answer is typed. The cursor's column then marks where the question ends.
    if (wait != 2) return;
    question = screen_text(12);
    column = platform::console_cursor().column;
  });
  finish_with({"\r", c.answer});
  EXPECT_EQ(question.substr(0, column), std::string("    ") + kPrintQuestion) << "the answer is typed behind it";
  const std::string list = read_file(scratch / "grocery.lst");
  std::vector<std::string> expected;
  // The job must be the finished file byte for byte, with "\f" added for F alone.
  if (c.printed) expected.push_back(list + (c.form_feed ? "\f" : ""));
  EXPECT_EQ(printer.jobs(), expected);
}

// Enter alone prints just as P does, either case of a letter is taken, and in "xp" the x decides,
// so nothing is printed.
INSTANTIATE_TEST_SUITE_P(Answers, PrintOfferTest,
                         ::testing::Values(PrintCase{"P", "P\r", true, false}, PrintCase{"p", "p\r", true, false},
                                           PrintCase{"F", "F\r", true, true}, PrintCase{"f", "f\r", true, true},
                                           PrintCase{"Enter_alone", "\r", true, false},
                                           PrintCase{"X", "X\r", false, false}, PrintCase{"x", "x\r", false, false},
                                           PrintCase{"first_letter_counts", "xp\r", false, false}),
                         [](const ::testing::TestParamInfo<PrintCase>& info) { return std::string(info.param.name); });

// A failed write of the new list, at its end or (a list longer than what
// is written at once) in its middle, while later writes would succeed.
class ListWriteFailureTest : public ListFileTest, public ::testing::WithParamInterface<int> {};

TEST_P(ListWriteFailureTest, IsToldAndTheOldListStays) {
  write_file(scratch / "grocery.lst", "the list of last week\r\n");
  platform::FaultyFileSystem disk(platform::FaultyFileSystem::kWrite);
  // Calls on other paths are spared, so the first write counted is one for the list and not one
  // for the recipe table or another file.
  disk.spared = [](platform::FaultyFileSystem::Call, const std::string& path) {
    return path.find("grocery.lst") == std::string::npos;
  };
  disk.fail_at(1);
  // Set before the screen is opened, so that the list is opened and written through `disk`.
  platform::services().files = &disk;
  open_shop_screen();
  for (int line = 1; line <= GetParam(); ++line) LIST_ADD(("Flour, bag number " + std::to_string(line)).c_str());
  std::vector<std::string> told;
  at_each_wait([&](int wait) {
    // The Enter that ends the notes is the first wait; at the second the message stands on the
    // screen, and the second Enter typed answers it.
    if (wait == 2) told = {console_row(10), console_row(11), console_row(12)};
  });
  finish_with({"\r", "\r"});
  TBL_CLOSE(run().table);  // its files were opened through `disk`
  // Cleared only after the table is closed, and before `disk` itself ends with the test.
  platform::services().files = nullptr;
  EXPECT_EQ(told, (std::vector<std::string>{"    The grocery list could not be written: No space left on device",
                                            "    grocery.lst",
                                            "    A list of that name keeps what it held before."}));
  // The error stays in the run's state after the end, for the caller to look at.
  EXPECT_NE(run().list_error.error().reason.find("No space left on device"), std::string::npos);
  EXPECT_EQ(read_file(scratch / "grocery.lst"), "the list of last week\r\n");
  EXPECT_TRUE(printer.jobs().empty()) << "no offer to print the old list";
}

// With one line the failure comes when the list is finished; with 400 it comes while lines are
// still being added, and the outcome must be the same.
INSTANTIATE_TEST_SUITE_P(Lines, ListWriteFailureTest, ::testing::Values(1, 400),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Lines" + std::to_string(info.param);
                         });

TEST_F(ListFileTest, TheOldListStaysUntilTheNewOneIsFinished) {
  write_file(scratch / "grocery.lst", "the list of last week\r\n");
  open_shop_screen();
  LIST_ADD("Flour");
  std::string during;
  at_each_wait([&](int wait) {
    // At the first wait Flour has been added already, yet the file under the list's name is still
    // last week's.
    if (wait == 1) during = read_file(scratch / "grocery.lst");
  });
  finish_with({"\r", "x\r"});
  EXPECT_EQ(during, "the list of last week\r\n");
  EXPECT_EQ(read_file(scratch / "grocery.lst"), kHeader + "\r\n\t  1:  Flour" + kFooter);
  // The new list is written beside the old one, so the folder is searched for names beginning with
  // a dot, which would be a leftover of that work.
  for (const auto& entry : std::filesystem::directory_iterator(scratch.path())) {
    EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << "left behind: " << entry.path();
  }
}

TEST_F(ListFileTest, AListGoneBeforePrintingIsNotAvailable) {
  open_shop_screen();
  std::string message;
  at_each_wait([&](int wait) {
    // At the second wait the print question is up and the list is in its place, so the file
    // disappears between the question and its answer. The p and its Enter are waits 2 and 3, and
    // at wait 4 the message waits for Enter.
    if (wait == 2) std::remove("grocery.lst");
    if (wait == 4) message = console_row(7);
  });
  finish_with({"\r", "p\r", "\r"});
  EXPECT_EQ(message, "                         grocery.lst is NOT available");
  EXPECT_EQ(display->bells(), 1);
  EXPECT_TRUE(printer.jobs().empty());
}

// The same four waits as for a missing list, but here the file can be read and opening the printer
// fails. The reason given by the printer is shown as it stands.
TEST_F(ListFileTest, APrinterThatFailsIsToldAndEnterAwaited) {
  open_shop_screen();
  printer.fail_next_open(platform::Error{5, "cannot open /dev/lp0: Input/output error"});
  std::string message;
  at_each_wait([&](int wait) {
    if (wait == 4) message = console_row(16);
  });
  finish_with({"\r", "p\r", "\r"});
  EXPECT_EQ(message, "    The printer failed: cannot open /dev/lp0: Input/output error");
}

// The start: the name from the command line.
struct StartCase {
  // A command line without the program's name, the expected result of start_list (nullopt when the
  // list is open), and the one file that must then exist.
  const char* name;
  std::vector<const char*> arguments;
  std::optional<int> status;
  const char* created;  // the file made, or null
};

class StartTest : public ShopTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(StartTest, TheArgumentNamesTheList) {
  const StartCase& c = GetParam();
  // The program's own name comes first, as in a real argv, so argc is one more than the number of
  // arguments.
  std::vector<const char*> argv = {"shop"};
  argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
  EXPECT_EQ(start_list(static_cast<int>(argv.size()), argv.data()), c.status);
  // Closed before looking, so that the new list has been put under its name. It holds the header
  // alone, because the footer belongs to LIST_FINISH. This runs also in the case where no list was
  // opened.
  close_list();
  std::vector<std::string> files;
  // The names of all cases are tried each time, so a file made under a wrong name shows up too:
  // two arguments must create neither a nor b.
  for (const char* name : {"grocery.lst", "xmas.lst", "Xmas.lst", "Party.LST", "a", "b"}) {
    if (std::FILE* f = std::fopen(name, "rb")) {
      files.push_back(name);
      std::fclose(f);
    }
  }
  EXPECT_EQ(files, c.created ? std::vector<std::string>{c.created} : std::vector<std::string>{});
  if (c.created) {
    EXPECT_EQ(read_file(scratch / c.created), kHeader);
  }
}

// Only a capital X ends the program, with status 0 and no file. An empty argument counts as none.
INSTANTIATE_TEST_SUITE_P(
    Names, StartTest,
    ::testing::Values(StartCase{"none_gives_grocery_lst", {}, std::nullopt, "grocery.lst"},
                      StartCase{"one_names_the_file", {"Party.LST"}, std::nullopt, "Party.LST"},
                      StartCase{"two_are_as_none", {"a", "b"}, std::nullopt, "grocery.lst"},
                      StartCase{"empty_is_the_default", {""}, std::nullopt, "grocery.lst"},
                      StartCase{"capital_x_ends_at_once", {"Xmas.lst"}, 0, nullptr},
                      StartCase{"small_x_is_a_name", {"xmas.lst"}, std::nullopt, "xmas.lst"}),
    [](const ::testing::TestParamInfo<StartCase>& info) { return std::string(info.param.name); });

// The name is looked up whatever its case: "grocery.lst" finds GROCERY.LST and replaces its
// content, while the console shows the name as typed.
TEST_F(ListFileTest, StartingWithANameTellsItOnTheClearedConsole) {
  write_file(scratch / "GROCERY.LST", "an old list");
  const char* argv[] = {"shop", "grocery.lst"};
  EXPECT_EQ(start_list(2, argv), std::nullopt);
  EXPECT_EQ(console_row(0), "        Creating a grocery list for grocery.lst");
  close_list();
  EXPECT_EQ(read_file(scratch / "GROCERY.LST"), kHeader) << "the old list is replaced, its spelling kept";
}

// The folder does not exist, so the file cannot be created; the message names the path as it was
// given.
TEST_F(ListFileTest, AListThatCannotBeCreatedEndsWithStatus1) {
  const char* argv[] = {"shop", "no/such/folder/list.txt"};
  EXPECT_EQ(start_list(2, argv), 1);
  EXPECT_EQ(console_row(2), "An error has occurred on attempting to create no/such/folder/list.txt");
}

// Tests both sides of the limit: 82 characters give status 1 and leave no file of that name, while
// 81 still open a list.
TEST_F(ListFileTest, ANameLongerThan81CharactersIsRefused) {
  const std::string name(82, 'n');
  const char* argv[] = {"shop", name.c_str()};
  EXPECT_EQ(start_list(2, argv), 1);
  EXPECT_EQ(std::fopen(name.c_str(), "rb"), nullptr);
  const std::string fits(81, 'n');
  const char* argv_fits[] = {"shop", fits.c_str()};
  EXPECT_EQ(start_list(2, argv_fits), std::nullopt);
}

}  // namespace
}  // namespace shop::testing
