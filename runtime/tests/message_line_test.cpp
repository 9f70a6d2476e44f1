/*
 * Checks the message line and the fatal-error boxes by queuing keys first, then sampling the
 * display from a callback that runs before each wait for a key. That order matters: the calls
 * return only after Enter, and by then the message window has been taken off the window stack.
 * After the call a flush brings the display up to date, and the tests compare it with the earlier
 * picture. The last tests cover the helpers that shorten long paths to fit the line.
 */
#include "runtime/services/message_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/services/file_error_boxes.h"
#include "screen/core/drawing.h"
#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"
#include "runtime/testing/services_fixture.h"

namespace runtime::testing {
namespace {

constexpr int kMessageRow = 23;  // the 24th screen line

class MessageLineTest : public ServicesTest {
 protected:
  // A full-screen window with a key legend, as the programs have.
  void program_screen() {
    CREATE_W(1, 1, 23, 80);
    DISP_W(5, 3, 1, "the program's screen");
    screen::give_status_line();
    DISP_W(0, 2, 5, "Esc Exit");
    FLUSHSCR();
  }
};

TEST_F(MessageLineTest, ShowsTheMessageOverTheLegendAndWaitsOnlyForEnter) {
  program_screen();
  const std::string legend = screen_text(kMessageRow);
  std::string seen;
  int waits = 0;
  keys->set_before_wait([&] {
    // Sampled at the first wait, while the message is up; the later waits are merely counted.
    if (++waits == 1) seen = display->row_text(kMessageRow);
  });
  // Six keys, some of them sent as sequences of several bytes, which must count as one key each.
  // Enter comes last, so six waits and an empty queue mean that the others were read and dropped.
  for (const char* key : {"\x1b", "a", "\x1bOP", "\t", "\x1b[B", "\r"}) keys->push_bytes(key);
  EXPECT_EQ(ERRMSG("Record %d not found", 42), 1);
  EXPECT_EQ(waits, 6) << "Esc and the other keys were ignored";
  EXPECT_EQ(keys->remaining(), 0u);
  // The row adds up to 80 columns: a blank, 64 for the message (19 used, 45 blank) and 15 for the
  // prompt.
  EXPECT_EQ(seen, " Record 42 not found" + std::string(45, ' ') + "CR to Continue ");
  FLUSHSCR();  // as the next key read does
  EXPECT_EQ(screen_text(kMessageRow), legend) << "the message window is gone";
  EXPECT_EQ(WINPTR->rows, 23) << "the program's window is current again";
}

TEST_F(MessageLineTest, WholeLineIsInTheMessageAttributeAndTheBellRingsBeforeTheWait) {
  program_screen();
  // Changed just before the call, which shows that the attribute is looked up in the table when
  // the message is drawn.
  COLOUR[6] = 0x4E;
  int bells_at_wait = -1;
  keys->set_before_wait([&] {
    bells_at_wait = display->bells();
    for (int col = 0; col < 80; ++col) EXPECT_EQ(display->attribute_at(kMessageRow, col), 0x4E) << col;
  });
  display->reset_counts();
  keys->push_bytes("\r");
  ERRMSG("x");
  EXPECT_EQ(bells_at_wait, 1);
}

TEST_F(MessageLineTest, ShowsSixtyFourCharactersOfALongMessage) {
  std::string seen;
  keep_row_at_each_wait(kMessageRow, &seen);
  keys->push_bytes("\n");  // Ctrl+Enter is Enter too
  ERRMSG("%s", std::string(70, 'm').c_str());
  EXPECT_EQ(seen, " " + std::string(64, 'm') + "CR to Continue ");
  // The cut applies to the display alone; the buffer still holds all 70 characters.
  EXPECT_STREQ(VDISPBUFF, std::string(70, 'm').c_str());
}

TEST_F(MessageLineTest, OnAnEmptyScreenLeavesTheScreenAsDosHasIt) {
  keys->push_bytes("\r");
  ERRMSG("alone");
  // No window existed before the call, so the stack must be empty again after it.
  EXPECT_EQ(WINBASE, nullptr);
  FLUSHSCR();
  EXPECT_EQ(screen_text(kMessageRow), std::string(80, ' '));
}

TEST_F(MessageLineTest, BellBringsTheScreenUpToDateFirst) {
  CREATE_W(3, 3, 2, 10);
  DISP_W(1, 1, 1, "shown");
  int bells_before = display->bells();
  // No FLUSHSCR comes before this, so the text can reach the display only through DO_BELL.
  DO_BELL();
  EXPECT_EQ(display->bells(), bells_before + 1);
  EXPECT_EQ(screen_text(2, 2, 5), "shown");
}

// At file scope because the sink is a plain function with nowhere else to keep its messages. Its
// user clears it first.
std::vector<std::string> sunk_messages;
void keep_message(const char* message) { sunk_messages.emplace_back(message); }

TEST_F(MessageLineTest, WithASinkTheWholeMessageGoesThereAndNothingIsShownOrAwaited) {
  program_screen();
  const std::string legend = screen_text(kMessageRow);
  sunk_messages.clear();
  use_message_sink(&keep_message);
  // Longer than the 64 columns of the line, to show that a sink receives the text uncut.
  const std::string long_message(70, 'm');
  EXPECT_EQ(ERRMSG("Record %d not found", 42), 1);
  EXPECT_EQ(ERRMSG("%s", long_message.c_str()), 1);
  EXPECT_EQ(sunk_messages, (std::vector<std::string>{"Record 42 not found", long_message}));
  EXPECT_EQ(display->bells(), 0);
  FLUSHSCR();
  EXPECT_EQ(screen_text(kMessageRow), legend);
  // Null sends messages to the line again. It also keeps the sink from staying in force for later
  // tests.
  use_message_sink(nullptr);
  keys->push_bytes("\r");
  ERRMSG("on the line again");
  EXPECT_EQ(sunk_messages.size(), 2u);
  EXPECT_EQ(keys->remaining(), 0u);
}

// A fatal-error box: what shows between its side lines on window rows 2,
// 4, 5 and 6 (the box is at screen row 8, column 14).
struct FatalBoxCase {
  const char* name;
  void (*show)(const char*);
  const char* argument;
  // The full width of the box, both side lines included.
  int columns;
  std::string title_row, line4, line5, line6;
};

// Box set 0 in code page 437.
constexpr char kTopLeft = '\xda', kTopRight = '\xbf', kBottomLeft = '\xc0', kBottomRight = '\xd9';
constexpr char kHorizontal = '\xc4', kVertical = '\xb3', kLeftTee = '\xc3', kRightTee = '\xb4';

// Two columns go to the corners or tees: a box of 48 has 46 horizontal strokes.
std::string edge(char left, char right, int columns) {
  return left + std::string(static_cast<std::size_t>(columns - 2), kHorizontal) + right;
}

// Pads to the inside width, for example 46 in a box of 48. resize would also cut a longer text, so
// the result has the box's width either way.
std::string framed(const std::string& inside, int columns) {
  std::string padded = inside;
  padded.resize(static_cast<std::size_t>(columns - 2), ' ');
  return kVertical + padded + kVertical;
}

// MessageLineTest isn't parameterized, so the parameter interface is added beside it.
class FatalBoxTest : public MessageLineTest, public ::testing::WithParamInterface<FatalBoxCase> {};

TEST_P(FatalBoxTest, ShowsItsLayoutAndWaitsForEnter) {
  const FatalBoxCase& c = GetParam();
  program_screen();
  std::string shown[7];
  std::uint8_t title_attribute = 0, text_attribute = 0;
  int waits = 0;
  keys->set_before_wait([&] {
    // Esc and q are ignored and lead to waits two and three; the box is sampled once, at the
    // first.
    if (++waits > 1) return;
    for (int r = 0; r < 7; ++r) shown[r] = display->row_text(8 + r).substr(14, static_cast<std::size_t>(c.columns));
    // The title is on the box's second row, 8 + 1 = 9. In a box of 48 "Fatal" follows the side
    // line and 16 blanks, which gives column 14 + 17 = 31.
    title_attribute = display->attribute_at(9, 14 + static_cast<int>(shown[1].find("Fatal")));
    // The first text line is at row 8 + 3. Column 16 is past the side line and one blank, so it is
    // the first letter.
    text_attribute = display->attribute_at(11, 16);
  });
  for (const char* key : {"\x1b", "q", "\r"}) keys->push_bytes(key);
  c.show(c.argument);
  EXPECT_EQ(waits, 3);
  EXPECT_EQ(shown[0], edge(kTopLeft, kTopRight, c.columns));
  EXPECT_EQ(shown[1], framed(c.title_row, c.columns));
  EXPECT_EQ(shown[2], edge(kLeftTee, kRightTee, c.columns));
  EXPECT_EQ(shown[3], framed(c.line4, c.columns));
  EXPECT_EQ(shown[4], framed(c.line5, c.columns));
  EXPECT_EQ(shown[5], framed(c.line6, c.columns));
  EXPECT_EQ(shown[6], edge(kBottomLeft, kBottomRight, c.columns));
  EXPECT_EQ(title_attribute, COLOUR[2]) << "the title is highlighted";
  EXPECT_EQ(text_attribute, COLOUR[1]);
  FLUSHSCR();
  // The program's window has nothing in this row, so blanks mean that the box's edge and text have
  // gone.
  EXPECT_EQ(screen_text(11, 14, 6), "      ") << "the box is gone";
}

// The title starts at window column 17 (48 wide) or 22 (58 wide), the
// lines at column 2: the inside begins at column 2.
INSTANTIATE_TEST_SUITE_P(
    Boxes, FatalBoxTest,
    ::testing::Values(
        FatalBoxCase{"LockedFile", &LOCKED_FILE, "/home/cook/recipes/recipes.dbf", 48,
                     std::string(15, ' ') + " Fatal Error ", " RECIPES.DBF is in use elsewhere.",
                     "        Please try again later.", " Press <RETURN> to continue."},
        FatalBoxCase{"LockedFileWithoutDirectory", &LOCKED_FILE, "grocery.lst", 48,
                     std::string(15, ' ') + " Fatal Error ", " GROCERY.LST is in use elsewhere.",
                     "        Please try again later.", " Press <RETURN> to continue."},
        FatalBoxCase{"NoAccess", &NO_ACCESS, "help/Shop.hlp", 58, std::string(20, ' ') + " Fatal Error ",
                     " HELP/SHOP.HLP could not be accessed.", " Please check your directory permissions.",
                     " Press <RETURN> to continue."}),
    [](const ::testing::TestParamInfo<FatalBoxCase>& info) { return std::string(info.param.name); });

TEST_F(MessageLineTest, FatalBoxesLeaveTheCallersTextAlone) {
  // A writable array, so that upper-casing the name in place, instead of in a copy, would show.
  char path[] = "/data/recipes.dbf";
  // One Enter for each of the two boxes.
  keys->push_bytes("\r\r");
  LOCKED_FILE(path);
  NO_ACCESS(path);
  EXPECT_STREQ(path, "/data/recipes.dbf");
}

TEST(MessageWithReason, ALongPathKeepsItsLastFoldersAndTheErrorStaysWhole) {
  struct Case {
    const char* what;
    std::string reason;
    std::string message;
  };
  const Case cases[] = {
      {"short enough", "/dev/usb/lp0: No such file or directory", "PRN not ready: /dev/usb/lp0: No such file or directory"},
      {"a long path", "/tmp/tmp1a2b3c4d/missing/printer.prn: No such file or directory",
       "PRN not ready: .../printer.prn: No such file or directory"},
      {"a long path with room for a folder", "/tmp/tmp1a2b3c4d/missing/printer.prn: Permission denied",
       "PRN not ready: .../missing/printer.prn: Permission denied"},
      {"no path: cut at the end by the line", "lp ended with status 1: lp: Error - no default destination available.",
       "PRN not ready: lp ended with status 1: lp: Error - no default destination available."},
      {"a path without a colon", "/a/very/long/path/to/some/folder/that/goes/on/and/on/printer.prn",
       "PRN not ready: .../some/folder/that/goes/on/and/on/printer.prn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The limit is 64 characters. In the second case prefix, dots, name and error take 15 + 3 + 12
    // + 27 = 57; "/missing" would make 65, so it is dropped. The shorter error of the third case
    // leaves room for it.
    const std::string message = message_with_reason("PRN not ready: ", c.reason);
    EXPECT_EQ(message, c.message);
    // A message without a path isn't shortened here and may exceed 64; the line cuts it when it is
    // shown.
    if (c.message.find("...") != std::string::npos) {
      EXPECT_LE(message.size(), 64u);
    }
  }
}

TEST(PathIn, ALongPathKeepsItsLastWholeFolders) {
  EXPECT_EQ(path_in("grocery.lst", 20), "grocery.lst");
  // "/2024/party.lst" with the dots takes 18 of the 20 characters; "/lists" would make it 24.
  EXPECT_EQ(path_in("/home/ann/lists/2024/party.lst", 20), ".../2024/party.lst");
  // No whole folder or name fits, so the end of the name itself is kept after the dots.
  EXPECT_EQ(path_in("/srv/" + std::string(30, 'n') + ".lst", 20), "...nnnnnnnnnnnnn.lst") << "a name longer than the room";
  EXPECT_LE(path_in("/a/b/c/d/e/f/g/h/i/j", 10).size(), 10u);
}

}  // namespace
}  // namespace runtime::testing
