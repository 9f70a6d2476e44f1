#include "screen/widgets/field_entry.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "platform/video/video.h"
#include "screen/core/drawing.h"
#include "screen/widgets/help_request.h"
#include "screen/core/key_codes.h"
#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"
#include "screen/testing/widget_fixture.h"

namespace screen::testing {
namespace {

// The field of these tests: window row 5, column 10 (screen row 4, column 9).
constexpr std::int16_t kRow = 5;
constexpr std::int16_t kCol = 10;
constexpr std::int16_t kAttr = 2;
constexpr int kScreenRow = kRow - 1;
constexpr int kScreenCol = kCol - 1;

class FieldEntryTest : public WidgetTest {
 protected:
  void SetUp() override {
    WidgetTest::SetUp();
    program_screen();
    value.fill('\0');
  }

  // Edits `value` with Tab and Esc as exit keys.
  std::int16_t edit(const char* type, int width) {
    return INPUT_W(kRow, kCol, kAttr, static_cast<std::int16_t>(width), 7, type, value.data(), 2, 3, 0);
  }
  void set_value(const std::string& text) {
    value.fill('\0');
    std::memcpy(value.data(), text.data(), text.size());
  }
  // The field's cells as the screen shows them once the window output is flushed.
  std::string field_text(int width) const {
    FLUSHSCR();
    return screen_text(kScreenRow, kScreenCol, width);
  }

  std::array<char, 82> value{};
};

// --- what each type accepts and refuses ------------------------------------

struct CheckCase {
  const char* name;
  const char* type;
  const char* typed;    // terminal bytes typed into the empty field before Enter
  const char* message;  // the refusal, or null when accepted
  const char* stored;   // the caller's value after Enter (accepted only)
  friend void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }
};

class FieldCheckTest : public FieldEntryTest, public ::testing::WithParamInterface<CheckCase> {};

// Typed, then Enter; a refusal is answered with Enter and the field left
// with Esc, which keeps the caller's value.
TEST_P(FieldCheckTest, AcceptsOrRefusesWithTheMessage) {
  const CheckCase& c = GetParam();
  press({c.typed, kEnter});
  if (c.message != nullptr) press({kEnter, kEsc});
  const std::int16_t result = edit(c.type, 12);
  if (c.message == nullptr) {
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ICHAR, 0);
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_STREQ(value.data(), c.stored);
  } else {
    EXPECT_EQ(result, key_code::esc);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_STREQ(VDISPBUFF, c.message) << "the exact message";
    EXPECT_EQ(messages[0] + std::string(std::strlen(c.message) - messages[0].size(), ' '), c.message)
        << "shown on the message line";
    EXPECT_STREQ(value.data(), "") << "a refused value never reaches the caller";
  }
}

constexpr const char* kLetters = "The only characters accepted are A - Z, a - z";
constexpr const char* kLettersDigits = "The only characters accepted are A - Z, a - z, 0 - 9, . ";
constexpr const char* kYesNo = "The only characters accepted are Y, y, N, n";
constexpr const char* kDigits = "Valid Characters are 0 thru 9";
constexpr const char* kSignDigits = "Valid Characters are -, 0 thru 9";
constexpr const char* kOverflow = "Overflow ... Number Too Large";
constexpr const char* kRealCharacter = "Unacceptable character in Real Number";
constexpr const char* kRealNoDigit = "Unacceptable Real Number";
constexpr const char* kTwoMinus = "Invalid Real Number ... 2 minus signs";
constexpr const char* kPositive = "Only a positive number accepted";
constexpr const char* kNegative = "Only a negative number accepted";

INSTANTIATE_TEST_SUITE_P(
    Types, FieldCheckTest,
    ::testing::Values(
        // Any text; typed accents arrive as their code page 437 characters.
        CheckCase{"AnyText", "AA", "a!b~ #", nullptr, "a!b~ #"},
        CheckCase{"AnyTextAccents", "AA", "Cr\xc3\xa8me br\xc3\xbbl\xc3\xa9" "e", nullptr, "Cr\x8ame br\x96l\x82" "e"},
        CheckCase{"AnyTextLowerCaseType", "aa", "x!", nullptr, "x!"},
        CheckCase{"NameCharacters", "AN", "Tea 2.5_x", nullptr, "Tea 2.5_x"},
        CheckCase{"NameExclamation", "AN", "Hi!", kLettersDigits, nullptr},
        CheckCase{"NameAccent", "AN", "Cr\xc3\xa8me", kLettersDigits, nullptr},
        CheckCase{"NameLowerCaseType", "an", "Hi!", kLettersDigits, nullptr},
        CheckCase{"EmptiedName", "0AN", "pie 2", nullptr, "pie 2"},
        CheckCase{"Letters", "A", "Apple pie", nullptr, "Apple pie"},
        CheckCase{"LettersDigit", "A", "Pie2", kLetters, nullptr},
        CheckCase{"LettersOtherQualifier", "AX", "pie.", kLetters, nullptr},
        CheckCase{"LettersAccent", "A", "br\xc3\xbbl\xc3\xa9", kLetters, nullptr},
        // Integers.
        CheckCase{"IntegerEmpty", "I", "", nullptr, "0"},
        CheckCase{"Integer", "I", "12", nullptr, "12"},
        CheckCase{"IntegerBlanks", "I", "  12  ", nullptr, "12"},
        CheckCase{"IntegerOnlyBlanks", "I", "   ", nullptr, "0"},
        CheckCase{"IntegerLargest", "I", "32767", nullptr, "32767"},
        CheckCase{"IntegerTooLarge", "I", "32768", kOverflow, nullptr},
        CheckCase{"IntegerFortyThousand", "I", "40000", kOverflow, nullptr},
        CheckCase{"IntegerSmallest", "I", "-32767", nullptr, "-32767"},
        CheckCase{"IntegerMinus32768", "I", "-32768", kOverflow, nullptr},
        CheckCase{"IntegerPlusSign", "I", "+5", nullptr, "+5"},
        CheckCase{"IntegerSignAlone", "I", "-", nullptr, "-"},
        CheckCase{"IntegerLetter", "I", "12a", kSignDigits, nullptr},
        CheckCase{"IntegerInnerMinus", "I", "1-2", kSignDigits, nullptr},
        CheckCase{"IntegerInnerBlank", "I", "1 2", kSignDigits, nullptr},
        CheckCase{"IntegerAccent", "I", "1\xc3\xa9", kSignDigits, nullptr},
        CheckCase{"PositiveNegative", "I+", "-5", kPositive, nullptr},
        CheckCase{"PositiveLetter", "I+", "5a", kDigits, nullptr},
        CheckCase{"PositivePlus", "I+", "+5", nullptr, "+5"},
        CheckCase{"PositiveLowerCaseType", "i+", "-5", kPositive, nullptr},
        CheckCase{"NegativeWithoutMinus", "I-", "5", kNegative, nullptr},
        CheckCase{"NegativeEmpty", "I-", "", kNegative, nullptr},
        CheckCase{"Negative", "I-", "-5", nullptr, "-5"},
        CheckCase{"NegativeLetter", "I-", "-x", kSignDigits, nullptr},
        CheckCase{"EmptiedInteger", "0I", "7", nullptr, "7"},
        // Long integers.
        CheckCase{"LongFortyThousand", "L", "40000", nullptr, "40000"},
        CheckCase{"LongLargest", "L", "2147483647", nullptr, "2147483647"},
        CheckCase{"LongTooLarge", "L", "2147483648", kOverflow, nullptr},
        CheckCase{"LongSmallestMagnitude", "L", "-2147483648", kOverflow, nullptr},
        CheckCase{"LongNegative", "L", "-2147483647", nullptr, "-2147483647"},
        CheckCase{"LongPositiveOnly", "L+", "-1", kPositive, nullptr},
        CheckCase{"LongLetter", "L+", "1x", kDigits, nullptr},
        // Real numbers.
        CheckCase{"Real", "F", "3.5", nullptr, "3.5"},
        CheckCase{"RealEmpty", "F", "", nullptr, "0"},
        CheckCase{"RealTrailingMinus", "F", "3.5-", nullptr, "-3.5"},
        CheckCase{"RealTrailingMinusInBlanks", "F", " 12.5- ", nullptr, "-12.5"},
        CheckCase{"RealTwoMinus", "F", "-3.5-", kTwoMinus, nullptr},
        CheckCase{"RealPlusThenTrailingMinus", "F", "+3.5-", nullptr, "-3.5"},
        CheckCase{"RealLonePoint", "F", ".", kRealNoDigit, nullptr},
        CheckCase{"RealLoneMinus", "F", "-", kRealNoDigit, nullptr},
        CheckCase{"RealOnlyBlanks", "F", "  ", kRealNoDigit, nullptr},
        CheckCase{"RealComma", "F", "1,5", kRealCharacter, nullptr},
        CheckCase{"RealTwoPoints", "F", "1.2.3", kRealCharacter, nullptr},
        CheckCase{"RealAfterTrailingMinus", "F", "3-1", kRealCharacter, nullptr},
        CheckCase{"RealInnerBlank", "F", "1 5", kRealCharacter, nullptr},
        CheckCase{"RealFractionOnly", "F", ".5", nullptr, ".5"},
        CheckCase{"RealPointLast", "F", "+5.", nullptr, "+5."},
        CheckCase{"RealPositiveOnly", "F+", "3.5-", kPositive, nullptr},
        CheckCase{"RealNegativeOnly", "F-", "3.5", kNegative, nullptr},
        CheckCase{"RealNegative", "F-", "3.5-", nullptr, "-3.5"},
        // Yes/no.
        CheckCase{"YesWord", "Y", "yes", nullptr, "Y"},
        CheckCase{"No", "Y", "n", nullptr, "N"},
        CheckCase{"YesNoOther", "Y", "x", kYesNo, nullptr},
        CheckCase{"YesNoEmpty", "Y", "", kYesNo, nullptr},
        CheckCase{"YesNoEmptyTakesN", "YN", "", nullptr, "N"},
        CheckCase{"YesNoEmptyTakesY", "yy", "", nullptr, "Y"},
        // Any other type letter takes anything.
        CheckCase{"OtherType", "Z", "1,5 ! x", nullptr, "1,5 ! x"}),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

// --- editing keys ----------------------------------------------------------

struct EditCase {
  const char* name;
  int width;
  std::int16_t insert;  // INSTOS
  std::string start;    // the caller's value
  std::vector<std::string_view> keys;  // before the final Enter
  std::string stored;
  std::string shown;  // the field's cells at the wait for that Enter
  friend void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }
};

class FieldEditTest : public FieldEntryTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(FieldEditTest, StoresAndShows) {
  const EditCase& c = GetParam();
  INSTOS = c.insert;
  set_value(c.start);
  for (const std::string_view burst : c.keys) keys->push_bytes(burst);
  press({kEnter});
  watch_row(kScreenRow);
  EXPECT_EQ(edit("AA", c.width), 0);
  EXPECT_STREQ(value.data(), c.stored.c_str());
  ASSERT_FALSE(watched().empty());
  EXPECT_EQ(watched().back().substr(kScreenCol, static_cast<std::size_t>(c.width)), c.shown);
  EXPECT_EQ(field_text(c.width), c.stored + std::string(static_cast<std::size_t>(c.width) - c.stored.size(), ' '))
      << "the final value is shown without paint characters";
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FieldEditTest,
    ::testing::Values(
        EditCase{"InsertsAtTheCursor", 8, 1, "pie", {kHome, kRight, "X"}, "pXie", "pXie____"},
        EditCase{"InsertModeFullFieldKeepsItsText", 3, 1, "", {"abcd"}, "abc", "abc"},
        EditCase{"TypeoverOverwrites", 8, 0, "pie", {"PO"}, "POe", "POe_____"},
        EditCase{"TypeoverLastCellKeepsTheCursor", 3, 0, "", {"xyzw"}, "xyw", "xyw"},
        EditCase{"DelAfterTheTextRemovesTheLast", 6, 1, "", {"abc", kDel}, "ab", "ab____"},
        EditCase{"DelOnTheLastMovesLeft", 6, 1, "", {"abc", kLeft, kDel, "X"}, "aXb", "aXb___"},
        EditCase{"DelAtTheFirst", 6, 1, "abc", {kDel}, "bc", "bc____"},
        EditCase{"DelTwiceAtTheEnd", 6, 1, "", {"abc", kDel, kDel}, "a", "a_____"},
        EditCase{"DelOnAnEmptyField", 4, 1, "", {kDel, kBackspace}, "", "____"},
        EditCase{"BackspaceAtTheEnd", 6, 1, "", {"abc", kBackspace}, "ab", "ab____"},
        EditCase{"BackspaceAtTheFirstRemovesIt", 6, 1, "abc", {kBackspace}, "bc", "bc____"},
        EditCase{"BackspaceInside", 6, 1, "abc", {kEnd, kLeft, kBackspace}, "ac", "ac____"},
        EditCase{"LeftFromTheFirstWrapsToTheEnd", 6, 1, "abc", {kLeft, "X"}, "abcX", "abcX__"},
        EditCase{"LeftFromTheFirstOfAFullField", 3, 1, "abc", {kLeft, kDel}, "ab", "ab_"},
        EditCase{"RightAtTheEndWrapsToTheFirst", 6, 1, "", {"abc", kRight, "X"}, "Xabc", "Xabc__"},
        EditCase{"RightFromTheLastCharacterWrapsToTheFirst", 6, 0, "abc", {kRight, kRight, kRight, "X"}, "Xbc",
                 "Xbc___"},
        EditCase{"HomeAndEnd", 6, 1, "abc", {kEnd, "X", kHome, "Y"}, "YabcX", "YabcX_"},
        EditCase{"EndOfAFullField", 3, 0, "abc", {kEnd, "Z"}, "abZ", "abZ"},
        EditCase{"UpBringsBackTheStart", 8, 1, "pie", {kEnd, "s", kDown, "xyz", kUp}, "pie", "pie_____"},
        EditCase{"UpPutsTheCursorFirst", 8, 1, "pie", {"ab", kUp, "X"}, "Xpie", "Xpie____"},
        EditCase{"DownEmpties", 5, 1, "pie", {kDown}, "", "_____"},
        EditCase{"DownThenTyping", 5, 1, "pie", {kEnd, kDown, "ok"}, "ok", "ok___"},
        EditCase{"InsToggles", 6, 1, "abc", {kIns, "XY", kIns, "Z"}, "XYZc", "XYZc__"},
        EditCase{"PercentCannotBeTyped", 6, 1, "", {"5%0%"}, "50", "50____"},
        EditCase{"OtherKeysDoNothing", 6, 1, "ab", {kPgDn, kF2, "\x1bx", "\x1a"}, "ab", "ab____"},
        EditCase{"LongerValueIsCut", 3, 1, "abcdef", {}, "abc", "abc"}),
    [](const ::testing::TestParamInfo<EditCase>& info) { return std::string(info.param.name); });

TEST_F(FieldEntryTest, FullFieldInInsertModeRingsTheBell) {
  press({"abc"});
  const int before = display->bells();
  int bells_at_last_wait = -1;
  at_wait = [&] { bells_at_last_wait = display->bells(); };
  press({"d", "e", kEnter});
  edit("AA", 3);
  EXPECT_EQ(bells_at_last_wait - before, 2);
  EXPECT_STREQ(value.data(), "abc");
}

TEST_F(FieldEntryTest, TypeoverCursorStaysOnTheLastCell) {
  INSTOS = 0;
  std::vector<int> cursor_columns;
  at_wait = [&] { cursor_columns.push_back(platform::video_state().cursor_column); };
  press({"a", "b", "c", "d", kEnter});
  edit("AA", 3);
  EXPECT_EQ(cursor_columns, (std::vector<int>{kScreenCol, kScreenCol + 1, kScreenCol + 2, kScreenCol + 2,
                                              kScreenCol + 2}));
  EXPECT_EQ(platform::video_state().cursor_row, kScreenRow);
}

TEST_F(FieldEntryTest, InsertModeKeepsItsStateAcrossFields) {
  press({kIns, kEnter});
  edit("AA", 4);
  EXPECT_EQ(INSTOS, 0);
  press({"ab", kHome, "X", kEnter});
  edit("AA", 4);
  EXPECT_STREQ(value.data(), "Xb");
}

TEST_F(FieldEntryTest, EmptyIntegerShowsOnlyPaintCellsAndGivesZero) {
  watch_row(kScreenRow);
  press({kEnter});
  edit("I", 5);
  EXPECT_EQ(watched().front().substr(kScreenCol, 6), "_____ ");
  EXPECT_STREQ(value.data(), "0");
}

TEST_F(FieldEntryTest, PaintCharacterAndAttributeShowTheEmptyPart) {
  PAINTCHAR = '.';
  PAINTATTR = 4;
  COLOUR[4] = 0x5A;
  std::string shown;
  std::uint8_t paint_attribute = 0, text_attribute = 0;
  at_wait = [&] {
    shown = field_text(4);
    text_attribute = display->attribute_at(kScreenRow, kScreenCol);
    paint_attribute = display->attribute_at(kScreenRow, kScreenCol + 3);
  };
  set_value("ab");
  press({kEnter});
  edit("AA", 4);
  EXPECT_EQ(shown, "ab..");
  EXPECT_EQ(text_attribute, COLOUR[kAttr]);
  EXPECT_EQ(paint_attribute, 0x5A);
  FLUSHSCR();
  EXPECT_EQ(display->attribute_at(kScreenRow, kScreenCol + 3), COLOUR[1]) << "blanks in index 1 at the end";
}

TEST_F(FieldEntryTest, NumberHoldingZeroStartsEmpty) {
  for (const char* type : {"I", "L", "F"}) {
    set_value("0");
    watch_row(kScreenRow);
    press({kEnter});
    edit(type, 4);
    EXPECT_EQ(watched().back().substr(kScreenCol, 4), "____") << type;
    EXPECT_STREQ(value.data(), "0") << type;
  }
  set_value("0");
  press({kEnter});
  edit("AA", 4);
  EXPECT_EQ(field_text(4), "0   ") << "text fields keep their 0";
}

TEST_F(FieldEntryTest, RefusedNumberStaysShownForMoreEditing) {
  watch_row(kScreenRow);
  press({"-5", kEnter, kEnter, kHome, kDel, kEnter});
  EXPECT_EQ(edit("I+", 4), 0);
  ASSERT_EQ(messages, (std::vector<std::string>{"Only a positive number accepted"}));
  ASSERT_GE(watched().size(), 5u);  // '-', '5', Enter, the message's Enter, then editing again
  EXPECT_EQ(watched()[4].substr(kScreenCol, 4), "-5__") << "after the message, editing goes on from the first cell";
  EXPECT_STREQ(value.data(), "5");
}

TEST_F(FieldEntryTest, RefusedNumberKeepsItsBlanksStripped) {
  watch_row(kScreenRow);
  press({" 1x ", kEnter, kEnter, kEsc});
  edit("I", 5);
  EXPECT_EQ(watched().back().substr(kScreenCol, 5), "1x___");
}

struct ExitCase {
  const char* name;
  std::string_view key;
  std::int16_t result;
  friend void PrintTo(const ExitCase& c, std::ostream* os) { *os << c.name; }
};

class FieldExitTest : public FieldEntryTest, public ::testing::WithParamInterface<ExitCase> {};

// Enter in the exit list is an exit key like any other: the text is neither
// checked nor copied back.
TEST_P(FieldExitTest, LeavesTheCallersValueAndShowsIt) {
  set_value("pie");
  press({kEnd, "s!", kDown, "x", GetParam().key});
  EXPECT_EQ(INPUT_W(kRow, kCol, kAttr, 6, 7, "AN", value.data(), key_code::tab, key_code::esc, key_code::enter, 0),
            GetParam().result);
  EXPECT_EQ(ICHAR, GetParam().result);
  EXPECT_STREQ(value.data(), "pie");
  EXPECT_EQ(field_text(7), "pie    ");
  EXPECT_TRUE(messages.empty()) << "exit keys skip the check";
}

INSTANTIATE_TEST_SUITE_P(Keys, FieldExitTest,
                         ::testing::Values(ExitCase{"Tab", kTab, key_code::tab},
                                           ExitCase{"Esc", kEsc, key_code::esc},
                                           ExitCase{"Enter", kEnter, key_code::enter}),
                         [](const ::testing::TestParamInfo<ExitCase>& info) { return std::string(info.param.name); });

TEST_F(FieldEntryTest, KeysOutsideTheExitListDoNotEnd) {
  set_value("ab");
  press({kTab, kUp, kEnter});
  EXPECT_EQ(INPUT_W(kRow, kCol, kAttr, 4, 0, "AA", value.data(), key_code::page_down, 0), 0);
  press({kPgDn});
  EXPECT_EQ(INPUT_W(kRow, kCol, kAttr, 4, 0, "AA", value.data(), key_code::page_down, 0), key_code::page_down);
}

TEST_F(FieldEntryTest, ArrowsAsExitKeysEndTheField) {
  set_value("ab");
  press({kDown});
  EXPECT_EQ(INPUT_W(kRow, kCol, kAttr, 4, 0, "AA", value.data(), key_code::up, key_code::down, 0), key_code::down);
  EXPECT_STREQ(value.data(), "ab");
}

TEST_F(FieldEntryTest, ExitListEndsAtItsZero) {
  press({kEsc, kEnter});
  EXPECT_EQ(INPUT_W(kRow, kCol, kAttr, 4, 0, "AA", value.data(), key_code::tab, 0, key_code::esc), 0)
      << "Esc after the 0 is not an exit key";
  press({kEsc});
  EXPECT_EQ(INPUT_W(kRow, kCol, kAttr, 4, 0, "AA", value.data(), key_code::esc), key_code::esc)
      << "a list without its 0 is read to its end";
}

TEST_F(FieldEntryTest, EmptyingFlagEmptiesTheValueEvenOnExit) {
  set_value("old");
  watch_row(kScreenRow);
  press({kEsc});
  EXPECT_EQ(edit("0AN", 5), key_code::esc);
  EXPECT_EQ(watched().front().substr(kScreenCol, 5), "_____");
  EXPECT_STREQ(value.data(), "");
}

TEST_F(FieldEntryTest, DefaultAnswerFillsAnEmptyValueOnExitToo) {
  press({kEsc});
  edit("YN", 1);
  EXPECT_STREQ(value.data(), "N");
  EXPECT_EQ(field_text(1), "N");
  set_value("");
  press({"yes", kEnter});
  edit("YN", 3);
  EXPECT_STREQ(value.data(), "Y");
}

TEST_F(FieldEntryTest, CursorStateComesBack) {
  CURSOR(0);
  int cursor_at_wait = -1;
  at_wait = [&] { cursor_at_wait = CURSOR(1); };
  press({kEnter});
  edit("AA", 3);
  EXPECT_EQ(cursor_at_wait, 1) << "the edit cursor shows while editing";
  EXPECT_EQ(CURSOR(0), 0);
}

// --- fixed-length record fields -------------------------------------------

TEST_F(FieldEntryTest, FixedFieldIsReadToItsWidthAndWrittenPadded) {
  char record[8] = {'a', 'b', 'c', 'd', 'e', '#', '#', '#'};  // a 5-byte field without NUL, then the next field
  watch_row(kScreenRow);
  press({kEnter});
  EXPECT_EQ(INPUT_W(kRow, kCol, kAttr, 5, 0, "RAA", record, 3, 0), 0);
  EXPECT_EQ(watched().front().substr(kScreenCol, 6), "abcde ");
  EXPECT_EQ(std::string(record, 8), "abcde###");

  press({kDown, "xy", kEnter});
  INPUT_W(kRow, kCol, kAttr, 5, 0, "RAA", record, 3, 0);
  EXPECT_EQ(std::string(record, 8), std::string("xy\0\0\0###", 8)) << "NUL padding up to the width, no further";
}

TEST_F(FieldEntryTest, FixedFieldFlagsCombine) {
  char record[4] = {'N', 'O', 'P', 'E'};
  press({kEsc});
  EXPECT_EQ(INPUT_W(kRow, kCol, kAttr, 3, 0, "R0YY", record, 3, 0), key_code::esc);
  EXPECT_EQ(std::string(record, 4), std::string("Y\0\0E", 4)) << "emptied, then the default answer, padded";

  char number[3] = {'0', '\0', '\0'};
  watch_row(kScreenRow);
  press({"12", kEnter});
  EXPECT_EQ(INPUT_W(kRow, kCol, kAttr, 3, 0, "0RI", number, 0), 0);
  EXPECT_EQ(std::string(number, 3), std::string("12\0", 3));
}

// --- help on F1 -------------------------------------------------------------

std::vector<std::pair<std::string, int>> help_requests;
int cursor_during_help = -2;

std::int16_t record_help(const char* name, std::int16_t n) {
  help_requests.emplace_back(name, n);
  cursor_during_help = CURSOR(0);
  return 1;
}

TEST_F(FieldEntryTest, F1AsksForTheFieldsHelpNumber) {
  help_requests.clear();
  set_help_viewer(&record_help);
  TFN = "shop";
  press({"a", kF1, "b", kEnter});
  edit("AA", 4);
  EXPECT_EQ(help_requests, (std::vector<std::pair<std::string, int>>{{"shop", 7}}));
  EXPECT_EQ(cursor_during_help, 0) << "the cursor is hidden for help";
  EXPECT_STREQ(value.data(), "ab") << "editing goes on after help";
}

TEST_F(FieldEntryTest, F1WithoutHelpFileDoesNothing) {
  help_requests.clear();
  set_help_viewer(&record_help);
  press({kF1, "b", kEnter});
  edit("AA", 4);
  EXPECT_TRUE(help_requests.empty());
  EXPECT_STREQ(value.data(), "b");
}

}  // namespace
}  // namespace screen::testing
