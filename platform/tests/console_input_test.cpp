// Line input on the console: echo at the cursor, Backspace, the bound of
// the buffer, keys that give no character, and the end of the input.
#include "platform/keys/console_input.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/video/console.h"
#include "platform/video/headless_display.h"
#include "platform/keys/scripted_key_source.h"
#include "platform/video/video.h"

namespace platform {
namespace {

struct LineInputCase {
  const char* name;
  const char* typed;  // terminal bytes
  // Counts the characters the line may hold: with 3, "abcde" keeps "abc" and rings once each for d
  // and e.
  std::size_t capacity;
  // nullopt when the keys run out before Enter, even if characters were already typed; Enter alone
  // gives an empty string.
  std::optional<std::string> line;
  // Must be exactly 12 characters, padded with blanks, because the test compares the first 12
  // cells of the row.
  const char* echo;  // row 3 from column 0 afterwards
  int bells;
};

class LineInputTest : public ::testing::TestWithParam<LineInputCase> {};

TEST_P(LineInputTest, EchoesAndReturnsTheLine) {
  const LineInputCase& c = GetParam();
  HeadlessDisplay& display = use_headless();
  ScriptedKeySource keys;
  keys.push_bytes(c.typed);
  console_move_to(3, 0);
  EXPECT_EQ(console_read_line(keys, c.capacity), c.line);
  EXPECT_EQ(display.row_text(3).substr(0, 12), c.echo);
  EXPECT_EQ(display.bells(), c.bells);
}

// The literals are split after \x7f because a hex escape takes in all hex digits that follow, and
// the B of "Bread" or the a of "ab" would be swallowed.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineInputTest,
    ::testing::Values(
        LineInputCase{"plain", "Candles\r", 81, "Candles", "Candles     ", 0},
        LineInputCase{"empty", "\r", 81, "", "            ", 0},
        LineInputCase{"backspace_takes_back", "Cx\x7f\x7f" "Bread\r", 81, "Bread", "Bread       ", 0},
        LineInputCase{"backspace_on_empty_line", "\x7f" "ab\r", 81, "ab", "ab          ", 0},
        LineInputCase{"full_line_rings", "abcde\r", 3, "abc", "abc         ", 2},
        LineInputCase{"keys_without_characters_ignored", "a\x1b[A\x1bOP\tb\r", 81, "ab", "ab          ", 0},
        LineInputCase{"input_ends", "abc", 81, std::nullopt, "abc         ", 0}),
    [](const ::testing::TestParamInfo<LineInputCase>& info) { return std::string(info.param.name); });

TEST(ConsoleInputTest, EnterEndsTheLineAtTheStartOfTheNextRowAndTheTerminalSawEveryEcho) {
  HeadlessDisplay& display = use_headless();
  ScriptedKeySource keys;
  keys.push_bytes("ok\r");
  int presents_at_waits = 0;
  // Each wait overwrites the count, so what remains is the number of presents at the last wait,
  // before Enter was read.
  keys.set_before_wait([&] { presents_at_waits = display.presents(); });
  console_move_to(22, 5);
  EXPECT_EQ(console_read_line(keys, 10), "ok");
  EXPECT_EQ(bios_read_cursor(0).row, 23);
  EXPECT_EQ(bios_read_cursor(0).column, 0);
  EXPECT_GT(presents_at_waits, 2) << "the echo reached the terminal before each wait";
}

TEST(ConsoleInputTest, BackspaceAfterAWrappedEchoBlanksTheLastCellOfTheRowAbove) {
  HeadlessDisplay& display = use_headless();
  ScriptedKeySource keys;
  // The 80 characters fill row 5 and push the cursor on to row 6, so Backspace has to step back
  // across the row boundary to column 79. A capacity of 81 keeps the bound of the buffer out of
  // the test.
  keys.push_bytes(std::string(80, 'w') + "\x7f\r");
  console_move_to(5, 0);
  EXPECT_EQ(console_read_line(keys, 81), std::string(79, 'w'));
  EXPECT_EQ(display.row_text(5), std::string(79, 'w') + " ");
}

}  // namespace
}  // namespace platform
