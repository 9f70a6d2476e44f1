// Terminfo padding turned into what the terminal needs: a table of
// capabilities and line rules, then the installed entries that carry
// padding, read as the writer gets them.
#include "platform/video/terminfo_padding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/video/terminal_caps.h"

namespace platform {
namespace {

constexpr PaddingRule kFlowControl{};  // xon, as vt100 and its kin have
// The values are flow control, the lowest speed that needs padding, the line's speed, whether a
// pad character is lacking, and that character. A part of a byte is dropped: 2.5 ms at 38400 bits
// per second are 96 bits, at nine bits a byte 10.67, so 10 bytes are sent.
constexpr PaddingRule kPaddedLine{false, 9600, 38400, false, '\0'};
// 4800 lies below the 9600 from which padding is needed, so the delay is taken out and nothing put
// in its place.
constexpr PaddingRule kSlowLine{false, 9600, 4800, false, '\0'};
constexpr PaddingRule kPadCharacter{false, 9600, 38400, false, 'x'};
constexpr PaddingRule kNoPadCharacter{false, 9600, 38400, true, '\0'};
// Without a speed a delay cannot be counted in bytes, so none are sent, but its text still has to
// go.
constexpr PaddingRule kUnknownSpeed{false, 9600, 0, false, '\0'};

// What is sent is a std::string because pad bytes are usually NUL, where a plain C string would
// end.
struct PaddingCase {
  const char* name;
  std::string capability;
  PaddingRule rule;
  std::string sent;
};

class PaddingTest : public ::testing::TestWithParam<PaddingCase> {};

TEST_P(PaddingTest, BecomesPadBytesOrNothing) { EXPECT_EQ(with_padding(GetParam().capability, GetParam().rule), GetParam().sent); }

// 2 ms at 38400 bits per second, nine bits a byte: 8 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, PaddingTest,
    ::testing::Values(
        PaddingCase{"NoPaddingStaysAsItIs", "\x1b[7m", kPaddedLine, "\x1b[7m"},
        PaddingCase{"FlowControlNeedsNoDelay", "\x1b[m\x0f$<2>", kFlowControl, "\x1b[m\x0f"},
        PaddingCase{"DelayInsideTheString", "\x1b[H\x1b[J$<50>x", kFlowControl, "\x1b[H\x1b[Jx"},
        PaddingCase{"DelayAsPadBytes", "\x1b[K$<2>", kPaddedLine, "\x1b[K" + std::string(8, '\0')},
        PaddingCase{"DelayInTenthsAndPerLine", "$<2.5*>", kPaddedLine, std::string(10, '\0')},
        PaddingCase{"BelowThePaddingSpeedNone", "\x1b[K$<2>", kSlowLine, "\x1b[K"},
        PaddingCase{"MandatoryDelayEvenWithFlowControl", "\x1b[?5h$<2/>\x1b[?5l", PaddingRule{true, 0, 38400},
                    "\x1b[?5h" + std::string(8, '\0') + "\x1b[?5l"},
        PaddingCase{"TheTerminalsPadCharacter", "$<2>", kPadCharacter, "xxxxxxxx"},
        PaddingCase{"NoPadCharacterNoBytes", "a$<2>b", kNoPadCharacter, "ab"},
        PaddingCase{"UnknownSpeedNoBytes", "a$<2>b", kUnknownSpeed, "ab"},
        PaddingCase{"NotADelayIsKept", "$<x>$<>$<5", kFlowControl, "$<x>$<>$<5"},
        PaddingCase{"ADollarAloneIsKept", "cost $5", kFlowControl, "cost $5"}),
    [](const auto& info) { return std::string(info.param.name); });

// Every string the writer gets, as one list.
std::vector<std::string> strings_of(const TerminalCaps& caps) {
  // The list is kept by hand: a string added to TerminalCaps has to be added here too, or padding
  // text left in it goes unnoticed.
  std::vector<std::string> all = {caps.carriage_return, caps.cursor_down, caps.cursor_up, caps.cursor_right,
                                  caps.cursor_left, caps.tab, caps.reverse_index, caps.cursor_home, caps.clear_screen,
                                  caps.clear_to_line_end, caps.clear_to_screen_end, caps.bell, caps.cursor_invisible,
                                  caps.cursor_normal, caps.cursor_visible, caps.keypad_transmit, caps.keypad_local,
                                  caps.reset_rendition, caps.bold, caps.underline, caps.blink, caps.reverse,
                                  caps.enter_line_drawing, caps.exit_line_drawing, caps.enable_line_drawing};
  all.insert(all.end(), caps.cursor_address.begin(), caps.cursor_address.end());
  // A braced list in a loop takes pointers of a single type, so a table added here must have the
  // type of the others in its list.
  for (const auto* table : {&caps.column_address, &caps.cursor_right_n, &caps.cursor_left_n, &caps.erase_chars}) {
    all.insert(all.end(), table->begin(), table->end());
  }
  for (const auto* table : {&caps.row_address, &caps.cursor_down_n, &caps.cursor_up_n}) {
    all.insert(all.end(), table->begin(), table->end());
  }
  all.insert(all.end(), caps.foreground.begin(), caps.foreground.end());
  all.insert(all.end(), caps.background.begin(), caps.background.end());
  return all;
}

class PaddedEntryTest : public ::testing::TestWithParam<const char*> {};

TEST_P(PaddedEntryTest, SendsNoPaddingText) {
  const std::optional<TerminalCaps> caps = caps_of_terminal_type(GetParam());
  ASSERT_TRUE(caps) << "terminfo entry " << GetParam() << " is not installed";
  // "$<" opens a delay in terminfo; left in a string, it would reach the terminal as text to
  // print.
  for (const std::string& text : strings_of(*caps)) EXPECT_EQ(text.find("$<"), std::string::npos) << text;
  // Taking out the padding must leave the command itself, so an empty string would be as wrong as
  // one with padding.
  EXPECT_FALSE(caps->cup(0, 0).empty());
  EXPECT_FALSE(caps->enter_line_drawing.empty());
  EXPECT_FALSE(caps->enable_line_drawing.empty()) << "line drawing needs enabling first";
}

// These names can serve as test names unchanged; one with a hyphen would need it replaced first.
INSTANTIATE_TEST_SUITE_P(Terminals, PaddedEntryTest, ::testing::Values("vt100", "vt102", "vt220", "linux"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace platform
