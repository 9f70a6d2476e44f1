#include "screen/core/keyboard.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/video/video.h"
#include "screen/core/drawing.h"
#include "screen/core/key_codes.h"
#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"
#include "screen/testing/screen_fixture.h"

namespace screen::testing {
namespace {

using KeyboardTest = ScreenTest;

// What the terminal sends, and the key code INCHAR makes of it.
struct TypedCase {
  const char* name;
  const char* bytes;
  std::int16_t code;
};

class TypedKeyTest : public KeyboardTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(TypedKeyTest, GivesItsKeyCode) {
  keys->push_bytes(GetParam().bytes);
  // INCHAR reads one key, so a sequence split into several keys could still give the right first
  // code; this check rules that out.
  ASSERT_EQ(keys->remaining(), 1u) << "the bytes are one key";
  EXPECT_EQ(INCHAR(), GetParam().code);
}

// Several byte sequences may stand for one key, and keys without a code of their own, such as
// Alt+X or Shift+Tab, give 0. Characters beyond ASCII become code page 437 bytes read as signed: é
// is 0x82, or 130, and 130 - 256 = -126. The no-break space is 0xFF and so gives -1.
INSTANTIATE_TEST_SUITE_P(
    Terminal, TypedKeyTest,
    ::testing::Values(
        TypedCase{"LowerA", "a", 97}, TypedCase{"UpperA", "A", 65}, TypedCase{"Blank", " ", 32},
        TypedCase{"Tilde", "~", 126}, TypedCase{"Enter", "\r", key_code::enter},
        TypedCase{"CtrlEnter", "\n", key_code::enter}, TypedCase{"CtrlM", "\x0d", key_code::enter},
        TypedCase{"Tab", "\t", key_code::tab}, TypedCase{"ShiftTab", "\x1b[Z", 0},
        TypedCase{"Esc", "\x1b", key_code::esc}, TypedCase{"BackspaceAs127", "\x7f", key_code::backspace},
        TypedCase{"CtrlH", "\x08", key_code::backspace}, TypedCase{"CtrlA", "\x01", 1},
        TypedCase{"CtrlE", "\x05", 5}, TypedCase{"CtrlZ", "\x1a", 26},
        TypedCase{"F1", "\x1bOP", key_code::f1}, TypedCase{"F2", "\x1bOQ", 6}, TypedCase{"F3", "\x1bOR", 7},
        TypedCase{"F4", "\x1bOS", 8}, TypedCase{"F5", "\x1b[15~", 9}, TypedCase{"F6", "\x1b[17~", 10},
        TypedCase{"F7", "\x1b[18~", 11}, TypedCase{"F8", "\x1b[19~", 12}, TypedCase{"F9", "\x1b[20~", 13},
        TypedCase{"F10", "\x1b[21~", key_code::f10}, TypedCase{"F1Vt", "\x1b[11~", key_code::f1},
        TypedCase{"F1LinuxConsole", "\x1b[[A", key_code::f1}, TypedCase{"Left", "\x1b[D", key_code::left},
        TypedCase{"Right", "\x1b[C", key_code::right}, TypedCase{"Up", "\x1b[A", key_code::up},
        TypedCase{"Down", "\x1b[B", key_code::down}, TypedCase{"UpApplicationMode", "\x1bOA", key_code::up},
        TypedCase{"Ins", "\x1b[2~", key_code::ins}, TypedCase{"Del", "\x1b[3~", key_code::del},
        TypedCase{"Home", "\x1b[H", key_code::home}, TypedCase{"HomeVt", "\x1b[1~", key_code::home},
        TypedCase{"HomeApplicationMode", "\x1bOH", key_code::home}, TypedCase{"End", "\x1b[F", key_code::end},
        TypedCase{"EndVt", "\x1b[4~", key_code::end}, TypedCase{"PgUp", "\x1b[5~", key_code::page_up},
        TypedCase{"PgDn", "\x1b[6~", key_code::page_down}, TypedCase{"AltX", "\x1bx", 0},
        TypedCase{"AltF1", "\x1b[1;3P", 0}, TypedCase{"CtrlUp", "\x1b[1;5A", 0},
        TypedCase{"ShiftUpIsUp", "\x1b[1;2A", key_code::up}, TypedCase{"EAcuteUtf8", "\xc3\xa9", -126},
        TypedCase{"NoBreakSpaceUtf8", "\xc2\xa0", -1}),
    [](const ::testing::TestParamInfo<TypedCase>& info) { return std::string(info.param.name); });

// Key pairs as a PC keyboard gives them, where the order of the steps shows.
struct PairCase {
  const char* name;
  platform::Key key;
  std::int16_t code;
};

class KeyPairTest : public ::testing::TestWithParam<PairCase> {};

// Calls key_code_of directly, since some of these pairs have no terminal sequence in the cases
// above.
TEST_P(KeyPairTest, GivesItsKeyCode) { EXPECT_EQ(key_code_of(GetParam().key), GetParam().code); }

// Each pair is a character and a scan code. Character 0xE0 with the scan code of Up counts as the
// arrow, but '8' with that same scan code stays '8', so the scan code alone must not decide.
INSTANTIATE_TEST_SUITE_P(
    Pairs, KeyPairTest,
    ::testing::Values(PairCase{"GreyUpWithCharacterE0", {0xE0, platform::scan::up}, key_code::up},
                      PairCase{"KeypadEightWithNumLock", {'8', platform::scan::up}, '8'},
                      PairCase{"F10", {0, platform::scan::f10}, key_code::f10},
                      PairCase{"CharacterWithoutScan", {0x82, 0}, -126},
                      PairCase{"AltKeypadZero", {0, 0}, 0}),
    [](const ::testing::TestParamInfo<PairCase>& info) { return std::string(info.param.name); });

// The empty result differs from code 0: a key with code 0 is returned to the caller, whereas
// Ctrl+C makes INCHAR repaint and go on waiting.
TEST(KeyCodeOf, CtrlCHasNoCode) { EXPECT_EQ(key_code_of({3, 0x2E}), std::nullopt); }

TEST_F(KeyboardTest, ScreenIsUpToDateWhenTheWaitBegins) {
  CREATE_W(5, 10, 3, 20);
  DISP_W(2, 2, 1, "held back");
  EXPECT_EQ(screen_text(5, 10, 9), std::string(9, ' '));
  FLUSHSCR();
  DISP_W(1, 2, 1, "line one");  // line output on two rows and a window: still one update
  DISP_W(3, 2, 1, "line three");
  CREATE_W(12, 10, 3, 20);
  std::string seen;
  int presents_at_wait = 0;
  keys->set_before_wait([&] {
    seen = screen_text(5, 10, 9);
    presents_at_wait = display->presents();
  });
  keys->push_bytes("x");
  EXPECT_EQ(INCHAR(), 'x');
  EXPECT_EQ(seen, "held back");
  EXPECT_EQ(presents_at_wait, 1) << "the terminal is sent the step's picture in one update before the wait";
}

TEST_F(KeyboardTest, CursorMoveReachesTheTerminalBeforeTheWait) {
  CREATE_W(1, 1, 5, 20);
  FLUSHSCR();
  // Forgets the presents made by the flush above, so that the count of 1 below belongs to INCHAR
  // alone.
  display->reset_counts();
  MOVETO_W(2, 2);  // no cell changes, so no line is shown
  int presents_at_wait = 0;
  keys->set_before_wait([&] { presents_at_wait = display->presents(); });
  keys->push_bytes("x");
  INCHAR();
  EXPECT_EQ(presents_at_wait, 1);
}

TEST_F(KeyboardTest, CtrlCRepaintsAndWaitsOn) {
  CREATE_W(1, 1, 3, 30);
  DISP_W(2, 2, 2, "picture");
  FLUSHSCR();
  // Goes straight to video memory, behind the back of the window layer, so only a full repaint
  // from the windows can remove it.
  platform::write_cell(1, 1, platform::Cell{'#', 0x4F});  // another program wrote over the screen
  int waits = 0;
  keys->set_before_wait([&] { ++waits; });
  // The literal is split because a hex escape takes every hex digit that follows: "\x03a" would be
  // the single character 0x3A.
  keys->push_bytes("\x03" "a");
  display->reset_counts();
  EXPECT_EQ(INCHAR(), 'a');
  // One wait ends with Ctrl+C and the second with 'a'.
  EXPECT_EQ(waits, 2) << "the call waited on after Ctrl+C";
  EXPECT_EQ(screen_text(1, 1, 7), "picture");
  EXPECT_EQ(display->attribute_at(1, 1), COLOUR[2]);
  EXPECT_EQ(display->forgets(), 1) << "the terminal is repainted whole";
}

TEST_F(KeyboardTest, NowaitWithNoKeyGivesZeroWithoutAFlush) {
  CREATE_W(5, 10, 3, 20);
  DISP_W(1, 1, 1, "pending");
  display->reset_counts();
  EXPECT_EQ(INCHAR_NOWAIT(), 0);
  EXPECT_EQ(display->presents(), 0);
  EXPECT_EQ(display->cell_writes(), 0u);
  // The new window is still marked as waiting to be shown, because no flush took place.
  EXPECT_EQ(ON_CREATE, 1);
}

TEST_F(KeyboardTest, NowaitWithAKeyReadsItAfterAFlush) {
  CREATE_W(5, 10, 3, 20);
  DISP_W(1, 1, 1, "pending");
  keys->push_bytes("\x1b[B");
  // The key must be queued before the call, since INCHAR_NOWAIT returns 0 rather than waiting when
  // there is none.
  EXPECT_EQ(INCHAR_NOWAIT(), key_code::down);
  EXPECT_EQ(screen_text(4, 9, 7), "pending");
}

TEST_F(KeyboardTest, NowaitLetsCtrlCRepaintAndWaitForTheNextKey) {
  keys->push_bytes("\x03" "b");
  EXPECT_EQ(INCHAR_NOWAIT(), 'b');
}

using KeyboardDeathTest = KeyboardTest;

TEST_F(KeyboardDeathTest, EndedInputEndsTheProgram) {
  // No bytes are queued, so the read meets the end of the input. The call runs in a child process,
  // whose exit code and error output are compared.
  EXPECT_EXIT(INCHAR(), ::testing::ExitedWithCode(1), "^Keyboard input has ended\n$");
}

}  // namespace
}  // namespace screen::testing
