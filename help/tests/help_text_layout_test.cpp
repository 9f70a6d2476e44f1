// Cutting a help text into lines and writing one line into a text row.
#include "help/viewer/help_text_layout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "help/store/help_store.h"
#include "screen/core/drawing.h"
#include "screen/core/window_stack.h"
#include "viewer_fixture.h"

namespace help::testing {
namespace {

class HelpTextLayoutTest : public HelpViewerTest {
 protected:
  // Copies the bytes without a terminator and leaves the rest of H_BUFFER as it was, so a text
  // needs its own form feed to end it.
  void load(const std::string& text) {
    ASSERT_LE(text.size(), sizeof H_BUFFER);
    std::memcpy(H_BUFFER, text.data(), text.size());
  }
  // The lines GETLINE gives from the start of H_BUFFER, `count` of them,
  // with a buffer of `size`.
  static std::vector<std::string> lines(int count, std::int16_t size = kLineBufferSize) {
    std::vector<std::string> taken;
    char line[kLineBufferSize];
    std::int16_t next = 0;
    for (int i = 0; i < count; ++i) {
      next = GETLINE(next, line, size);
      taken.emplace_back(line);
    }
    return taken;
  }
  // What show_line leaves in the first `count` cells of window row 1.
  std::string shown(const char* text, std::int16_t count, std::int16_t tab) {
    show_line(1, 1, 1, count, text, tab);
    // The drawing has to be flushed before now() can read it from the display.
    FLUSHSCR();
    return now(0, 0, count + 2);
  }
};

using Lines = std::vector<std::string>;

// Four lines are asked for in each case, so the shorter texts also show that empty lines follow
// the end. In "one\r\n\ntwo" the CR takes the first LF with it, and the second LF becomes the
// first character of the next line.
TEST_F(HelpTextLayoutTest, LinesEndAtCarriageReturnsWithTheirLineFeedsAndAtTheFormFeed) {
  struct Case {
    const char* what;
    std::string text;
    Lines lines;
  };
  const Case cases[] = {
      {"CR LF ends", "one\r\ntwo\r\n\f", {"one", "two", "", ""}},
      {"a lone CR ends a line too", "one\rtwo\r\n\f", {"one", "two", "", ""}},
      {"only one LF belongs to the end", "one\r\n\ntwo\r\n\f", {"one", "\ntwo", "", ""}},
      {"a lone LF does not end a line", "one\ntwo\r\n\f", {"one\ntwo", "", "", ""}},
      {"after the form feed every line is empty", "last\f\r\nhidden\r\n", {"last", "", "", ""}},
      {"an empty text", "\r\n\f", {"", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    load(c.text);
    EXPECT_EQ(lines(4), c.lines);
  }
}

// A line gives at most 131 characters to the buffer; the other 200 - 131 = 69 are left for the
// next call, and only then does the CR LF end the line.
TEST_F(HelpTextLayoutTest, ALineOf200CharactersGoesOnAsALineOf69) {
  const std::string long_line(131, 'a');
  const std::string rest(69, 'b');
  load(long_line + rest + "\r\nnext\r\n\f");
  EXPECT_EQ(lines(3), (Lines{long_line, rest, "next"}));
  // The size is 200 characters, their CR LF, the 6 bytes of "next\r\n" and the form feed. The 3
  // counted are two CRs and the form feed, so the cut at 131 adds nothing to the count.
  EXPECT_EQ(count_lines(H_BUFFER, 200 + 2 + 6 + 1), 3) << "counted once";
}

// The line end right behind the 131st character belongs to the full line. If it were left for the
// next call, an empty line would appear before "next".
TEST_F(HelpTextLayoutTest, ALineOfExactlyTheBufferIsOneLine) {
  const std::string full(131, 'a');
  load(full + "\r\nnext\r\n\f");
  EXPECT_EQ(lines(2), (Lines{full, "next"}));
}

// With no CR or form feed anywhere, just the buffer's end can stop GETLINE. 70 calls of up to 131
// characters could cover 9170, more than enough to arrive there; after that the position stays put
// and the line is empty.
TEST_F(HelpTextLayoutTest, ATakingNeverRunsPastTheBuffer) {
  std::memset(H_BUFFER, 'x', sizeof H_BUFFER);
  std::int16_t next = 0;
  char line[kLineBufferSize];
  for (int i = 0; i < 70; ++i) next = GETLINE(next, line, kLineBufferSize);
  EXPECT_EQ(next, static_cast<std::int16_t>(sizeof H_BUFFER));
  EXPECT_STREQ(line, "");
}

// With stops every 4 cells, "a\tb" puts a in cell 0, blanks in 1 to 3 and b in 4. Cells after the
// text are blanked up to count. In "ab\tc" with count 3 the tab would run to cell 8, but it stops
// at 3 and c is not shown.
TEST_F(HelpTextLayoutTest, TabsRunToTheNextStopCountedFromTheFirstCell) {
  struct Case {
    const char* what;
    const char* text;
    std::int16_t count;
    std::int16_t tab;
    std::string cells;  // count + 2 cells: the row's dots show beyond count
  };
  const Case cases[] = {
      {"a, three blanks, b", "a\tb", 8, 4, "a   b   .."},
      {"a tab in the first cell writes four blanks", "\tb", 8, 4, "    b   .."},
      {"a tab right before a stop writes one blank", "abc\td", 8, 4, "abc d   .."},
      {"tabs of 8", "a\tb", 10, 8, "a       b .."},
      {"never past count", "ab\tc", 3, 8, "ab .."},
      {"text cut at count", "abcdefgh", 4, 4, "abcd.."},
      {"a tab setting of 0 writes one blank", "a\tb", 4, 0, "a b .."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Refills the window with dots for each case, so that nothing drawn by the previous one can
    // pass for a result.
    SET_W(1, '.');
    EXPECT_EQ(shown(c.text, c.count, c.tab), c.cells);
  }
}

// The closing form feed counts as a line of its own: two CRs and a form feed give 3. The viewer's
// last line is therefore the empty one after the final CR LF.
TEST_F(HelpTextLayoutTest, LinesAreCountedByCarriageReturnsAndFormFeeds) {
  EXPECT_EQ(count_lines("a\r\nb\r\n\f", 7), 3);
  EXPECT_EQ(count_lines("\f", 1), 1);
  EXPECT_EQ(count_lines("a\nb\f", 4), 1) << "LF is no line end";
  EXPECT_EQ(count_lines("a\r\nb\r\n\f", 3), 1) << "only the first size bytes";
}

}  // namespace
}  // namespace help::testing
