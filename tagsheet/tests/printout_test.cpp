// The printout to the printer, a file and the screen, from the listing
// table: the order of the names, the margin only on the printer, the Epson
// codes, the form feed, and a destination that does not take the listing.
#include "tagsheet/printout.h"

#include <filesystem>

#include "platform/testing/test_files.h"
#include "tagsheet/listing_text.h"
#include "tagsheet/tests/tagsheet_fixture.h"

namespace tagsheet::testing {
namespace {

using platform::testing::read_file;

// The names are appended out of alphabetical order so that sorted and unsorted printouts differ.
// The empty record prints no name but is counted, so the footer says 4 files under three names.
class PrintoutTest : public TagsheetTest {
 protected:
  PrintoutTest() {
    // A constructor cannot use the ASSERT macros, because they return from the function, so the
    // set-up is checked with EXPECT.
    EXPECT_TRUE(table_.set_up().ok());
    for (const char* name : {"DISKCOPY.com", "DISK    .com", "", "AUTOEXEC.bat"}) EXPECT_TRUE(table_.append(name).ok());
    session_.settings.volume = "BACKUP";
    session_.settings.target = "A:\\";
  }
};

// A row is one blank and then 15 characters a name, 12 for the padded name and 3 blanks: 1 + 3 *
// 15 = 46. DISK sorts before DISKCOPY because its padding blank comes before C.
const char* const kSorted = " AUTOEXEC.bat   DISK    .com   DISKCOPY.com   ";
const char* const kAsListed = " DISKCOPY.com   DISK    .com   AUTOEXEC.bat   ";
const char* const kFooter = " 4 files  as of 14:05:07, 03/09/24";  // after a full row: behind its blank

TEST_F(PrintoutTest, PrinterGetsTheCodesTheMarginAndTheFormFeedAfterAKey) {
  session_.settings.dest = 'P';
  session_.settings.margin = 5;
  session_.settings.eject = 'Y';
  std::string waiting_screen;
  keys_.set_before_wait([&] { waiting_screen = screen_text(); });
  type(" ");
  ASSERT_FALSE(print_listing(session_));
  EXPECT_NE(waiting_screen.find("Setting up a printout for the contents of A:\\"), std::string::npos) << waiting_screen;
  EXPECT_NE(waiting_screen.find("PLEASE MAKE SURE THAT THE PRINTER IS READY, THEN TAP A KEY TO GO ON"), std::string::npos);
  EXPECT_NE(waiting_screen.find(" .BAK files and the like are ignored."), std::string::npos);
  ASSERT_EQ(printer_.jobs().size(), 1u);
  // The margin of 5 stands before every line, the empty first one too, so the heading's own 2
  // blanks become 7. The form feed comes last, after the reset codes.
  const std::string expected = std::string(epson_set_up()) + "     \r\n" + "       Volume: BACKUP   Dir: A:\\\r\n" +
                               "     " + kSorted + "\r\n" + "     " + kFooter + "\r\n" + std::string(epson_reset()) +
                               "\r\x0c";
  EXPECT_EQ(printer_.jobs()[0], expected);
}

TEST_F(PrintoutTest, DirOrderWithoutTheIndexAndNoCodesWithoutEpson) {
  session_.settings.dest = 'P';
  // Without the index the names come in the order in which they were appended. Eject is left at
  // its starting value, so the job ends with the footer's line end and no form feed.
  session_.settings.use_index = 'N';
  session_.settings.epson = 'N';
  type(" ");
  ASSERT_FALSE(print_listing(session_));
  ASSERT_EQ(printer_.jobs().size(), 1u);
  EXPECT_EQ(printer_.jobs()[0],
            std::string("\r\n  Volume: BACKUP   Dir: A:\\\r\n") + kAsListed + "\r\n" + kFooter + "\r\n");
}

TEST_F(PrintoutTest, FileGetsTheListingWithoutMargin) {
  session_.settings.dest = 'F';
  // The blanks around the name must be cut before the file is opened, while its case is kept. No
  // key is scripted, since a file is written without the wait that the printer has.
  session_.settings.out_file = "  Labels.TXT ";
  session_.settings.margin = 5;
  ASSERT_FALSE(print_listing(session_));
  EXPECT_EQ(read_file(work_ / "Labels.TXT"),
            std::string("\r\n  Volume: BACKUP   Dir: A:\\\r\n") + kSorted + "\r\n" + kFooter + "\r\n");
  EXPECT_TRUE(printer_.jobs().empty());
  EXPECT_EQ(text_at(2, 0, 45), " Transmitting to Labels.TXT  Please wait.    ");
}

TEST_F(PrintoutTest, FileNamedForThePrinterDeviceGoesToThePrinterPlain) {
  for (const char* device : {"PRN", "lpt1", "LPT2:"}) EXPECT_TRUE(names_printer_device(device)) << device;
  EXPECT_FALSE(names_printer_device("PRN.TXT"));
  session_.settings.dest = 'F';
  session_.settings.out_file = "PRN";
  // The margin is set to show that it is left out: a device named as the file gets the same plain
  // text as a file, without Epson codes and without the wait for a key.
  session_.settings.margin = 5;
  ASSERT_FALSE(print_listing(session_));
  ASSERT_EQ(printer_.jobs().size(), 1u);
  EXPECT_EQ(printer_.jobs()[0],
            std::string("\r\n  Volume: BACKUP   Dir: A:\\\r\n") + kSorted + "\r\n" + kFooter + "\r\n");
  EXPECT_FALSE(std::filesystem::exists(work_ / "PRN"));
}

TEST_F(PrintoutTest, ScreenShowsTheListingUntilAKey) {
  session_.settings.dest = 'X';
  session_.settings.margin = 5;
  std::vector<std::string> rows;
  keys_.set_before_wait([&] {
    for (int number = 0; number < 25; ++number) rows.push_back(row(number));
  });
  type(" ");
  ASSERT_FALSE(print_listing(session_));
  EXPECT_EQ(session_.settings.dest, 'S') << "any other destination is the screen";
  // Exactly 25 rows also proves that there was a single wait, as each wait adds 25.
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[0].find_first_not_of(' '), std::string::npos);
  EXPECT_EQ(rows[1].substr(0, 30), "  Volume: BACKUP   Dir: A:\\   ");
  EXPECT_EQ(rows[2].substr(0, 46), kSorted);
  EXPECT_EQ(rows[3].substr(0, 35), std::string(kFooter) + " ");
  EXPECT_EQ(rows[24].substr(15, 30), " Please tap a key to continue ");
  EXPECT_EQ(screen_text(), "") << "cleared after the key";
  EXPECT_TRUE(printer_.jobs().empty());
}

TEST_F(PrintoutTest, LongRowsWrapOnTheScreen) {
  session_.settings.dest = 'S';
  session_.settings.columns = 9;
  // With these there are eight names to show, which fit one row of 9 columns. H.h is the seventh,
  // so it starts at column 1 + 6 * 15 = 91, which is column 11 of the next screen row.
  for (const char* name : {"E.e", "F.f", "G.g", "H.h", "I.i"}) ASSERT_TRUE(table_.append(name).ok());
  std::vector<std::string> rows;
  keys_.set_before_wait([&] {
    for (int number = 0; number < 25; ++number) rows.push_back(row(number));
  });
  type(" ");
  ASSERT_FALSE(print_listing(session_));
  ASSERT_EQ(rows.size(), 25u);
  EXPECT_EQ(rows[2].substr(0, 16), " AUTOEXEC.bat   ");
  EXPECT_EQ(rows[3].substr(0, 14), "           H.h") << "the row goes on past column 79";
}

TEST_F(PrintoutTest, APrinterOrFileThatDoesNotTakeTheListingIsTold) {
  session_.settings.dest = 'P';
  printer_.fail_next_open(platform::Error{ENOENT, "cannot start lp"});
  std::vector<std::string> waits;
  keys_.set_before_wait([&] { waits.push_back(row(24)); });
  type("  ");
  // The result is false here just as after a good printout; the failure is told on row 24 and kept
  // in session_.failure.
  ASSERT_FALSE(print_listing(session_));
  ASSERT_EQ(waits.size(), 2u) << "a key for the set-up, a key for the failure";
  EXPECT_EQ(waits[1].substr(0, 38), " cannot start lp: cannot print to PRN ") << "the reason first";
  EXPECT_EQ(display_->bells(), 1);
  EXPECT_EQ(session_.failure, "tagsheet: cannot print to PRN: cannot start lp") << "the run ends with it";

  std::filesystem::create_directory(work_ / "taken");
  session_.settings.dest = 'F';
  session_.settings.out_file = "taken";
  waits.clear();
  // One key is enough here, for the failure line; a file has no set-up wait before it.
  type(" ");
  ASSERT_FALSE(print_listing(session_));
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_EQ(waits[0].substr(0, 35), " it is a folder: cannot write taken") << waits[0];

  // A long path keeps its end, which names the file, and the reason.
  const std::string far = std::string(70, 'd') + "/gone/LIST.TXT";
  // The name has 70 + 14 = 84 characters. Reason and action take 40 of the line's 78 and the dots
  // 3, so the last 35 are shown: 21 d's and "/gone/LIST.TXT". A blank on each side fills the row
  // of 80, while session_.failure keeps the full path.
  session_.settings.out_file = far;
  waits.clear();
  type(" ");
  ASSERT_FALSE(print_listing(session_));
  ASSERT_EQ(waits.size(), 1u);
  EXPECT_EQ(waits[0].substr(0, 45), " No such file or directory: cannot write ...d");
  EXPECT_TRUE(waits[0].ends_with("dd/gone/LIST.TXT ")) << waits[0] << ": the whole line, up to the name's end";
  EXPECT_EQ(session_.failure, "tagsheet: cannot write " + far + ": No such file or directory");
}

// The shown lines of a printout.
TEST(FailureLine, TheReasonComesFirstAndTheNameLosesItsStart) {
  EXPECT_EQ(failure_line("cannot write", "File too large", "OUT.TXT"), "File too large: cannot write OUT.TXT");
  // The path has 5 + 90 + 2 = 97 characters. "Permission denied: cannot write " takes 32 and the
  // dots 3, which leaves 78 - 35 = 43 for the end of the path.
  const std::string line = failure_line("cannot write", "Permission denied", "/srv/" + std::string(90, 'x') + "/a");
  EXPECT_EQ(line.size(), 78u);
  EXPECT_EQ(line.substr(0, 35), "Permission denied: cannot write ...");
  EXPECT_EQ(line.substr(74), "xx/a");
}

}  // namespace
}  // namespace tagsheet::testing
