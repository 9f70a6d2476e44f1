/*
 * Feeds pictures of 25 rows by 80 columns to the terminal writer and judges the bytes it sends.
 * Most tests change the cells and call update(), which turns each cell into a look, has the writer
 * send the difference and plays the bytes into an emulator, whose screen must then equal the
 * picture. The tests for xterm also compare the bytes themselves, to hold the writer to short
 * output. Writer and emulator both carry their state from one update to the next, so the bytes
 * expected of an update depend on those before it.
 */
#include "platform/video/terminal_writer.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>

#include "emulator.h"
#include "platform/video/glyph_table.h"

namespace platform {
namespace {

using testing::Emulator;

class WriterTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    caps = caps_of_terminal_type(GetParam());
    ASSERT_TRUE(caps) << GetParam();
    writer.emplace(*caps, utf8_glyphs());
    writer->set_size(25, 80);
    map.emplace(attribute_map_for(*caps, false));
    // The emulator must know whether an erase takes the current background, or its erased cells
    // would differ from those the writer counts on.
    emulator.emplace(25, 80, caps->back_colour_erase);
    cells.fill(Cell{0x20, 0x07});
  }

  // Sends the cells and plays the bytes; returns the bytes.
  std::string update(CursorRequest cursor = {}) {
    Picture picture;
    for (std::size_t i = 0; i < picture.size(); ++i) picture[i] = map->look(cells[i]);
    std::string out;
    writer->update(picture, cursor, out);
    const std::vector<std::string> problems = emulator->play(out);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    for (int r = 0; r < 25; ++r) {
      for (int c = 0; c < 80; ++c) {
        const Look want = picture[static_cast<std::size_t>(r * 80 + c)];
        const Look got = emulator->look(r, c);
        if (!(want == got)) {
          ADD_FAILURE() << "cell " << r << "," << c << " glyph " << int(want.glyph) << " fg " << want.rendition.foreground
                        << " bg " << want.rendition.background << " got glyph " << int(got.glyph) << " fg "
                        << got.rendition.foreground << " bg " << got.rendition.background;
          // The first wrong cell ends the comparison; a shifted screen would otherwise report up
          // to 2000 failures.
          return out;
        }
      }
    }
    // The place of a hidden cursor is left open, since the writer does not move it there.
    if (cursor.visibility != CursorVisibility::hidden) {
      EXPECT_EQ(emulator->row(), cursor.row);
      EXPECT_EQ(emulator->column(), cursor.column);
    }
    // A terminal with no string to hide its cursor cannot follow the request, so its visibility is
    // not compared.
    if (!caps->cursor_invisible.empty()) {
      EXPECT_EQ(emulator->cursor_visible(), cursor.visibility != CursorVisibility::hidden);
    }
    return out;
  }

  // Each byte of the string is one cell, a character code of the screen and not UTF-8: "\xBA"
  // fills a single column. Text that runs past column 79 goes on in the next row, and nothing
  // checks for the end of the screen.
  void text(int row, int col, std::uint8_t attribute, const std::string& s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
      cells[static_cast<std::size_t>(row * 80 + col) + i] = Cell{static_cast<std::uint8_t>(s[i]), attribute};
    }
  }

  std::optional<TerminalCaps> caps;
  std::optional<TerminalWriter> writer;
  std::optional<AttributeMap> map;
  std::optional<Emulator> emulator;
  CellMemory cells;
};

TEST_P(WriterTest, RandomChangesArriveExactly) {
  // The fixed seed repeats the same steps in every run, so a step number reported by a failure can
  // be reached again.
  std::mt19937 random(12345);
  auto pick = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const std::uint8_t attributes[] = {0x03, 0x0F, 0x6F, 0x1F, 0x07, 0x70, 0x8E, 0x2F};
  const std::uint8_t glyphs[] = {'a', 'Z', ' ', ' ', ' ', 0xC9, 0xCD, 0x82, 0x00, 0xDB};
  for (int step = 0; step < 300; ++step) {
    switch (pick(6)) {
      case 0:  // one cell
        cells[static_cast<std::size_t>(pick(2000))] = Cell{glyphs[pick(10)], attributes[pick(8)]};
        break;
      case 1: {  // a run in a row
        // The length is bounded by the columns left, so a run stays in its row: from column 79 it
        // is 1, from column 0 at most 80.
        const int row = pick(25), from = pick(80), length = 1 + pick(80 - from);
        for (int k = 0; k < length; ++k) cells[static_cast<std::size_t>(row * 80 + from + k)] = Cell{glyphs[pick(10)], attributes[pick(2)]};
        break;
      }
      case 2: {  // a window of blanks with a frame
        // The limits keep the window on the screen and still let it touch the far corner: the
        // lowest top 19 with height 6 ends in row 24, the rightmost left 59 with width 21 in
        // column 79.
        const int top = pick(20), left = pick(60), height = 2 + pick(5), width = 2 + pick(20);
        const std::uint8_t attribute = attributes[pick(8)];
        for (int r = top; r < top + height; ++r) {
          for (int c = left; c < left + width; ++c) {
            const bool edge = r == top || c == left || r == top + height - 1 || c == left + width - 1;
            cells[static_cast<std::size_t>(r * 80 + c)] = Cell{static_cast<std::uint8_t>(edge ? 0xCD : 0x20), attribute};
          }
        }
        break;
      }
      case 3:  // the whole screen blank, as a reset
        cells.fill(Cell{0x20, attributes[pick(3)]});
        break;
      case 4:
        // The writer forgets what the terminal shows while the emulator keeps its screen, so the
        // next update has to be right whatever stands there. This happens in about one step of 24.
        if (pick(4) == 0) writer->forget();
        break;
      default:
        break;
    }
    CursorRequest cursor;
    if (pick(3) == 0) cursor = {pick(2) ? CursorVisibility::normal : CursorVisibility::very_visible, pick(25), pick(80)};
    update(cursor);
    // Later steps would build on a screen that is already wrong, so the first failing step is the
    // one reported.
    if (HasFailure()) {
      ADD_FAILURE() << "at step " << step;
      return;
    }
  }
}

TEST_P(WriterTest, NothingChangedSendsNothing) {
  text(3, 3, 0x1F, "some text");
  update();
  EXPECT_EQ(update(), "");
}

TEST_P(WriterTest, RepaintAfterForgettingClearsAndPrintsOnlyWhatIsNotBlank) {
  text(3, 3, 0x03, "abc");
  update();
  writer->forget();
  const std::string bytes = update();
  EXPECT_TRUE(bytes.find(caps->clear_screen) != std::string::npos || bytes.find("\x1b[2J") != std::string::npos)
      << bytes;
  EXPECT_NE(bytes.find("abc"), std::string::npos);
  // Blanks cost nothing where the clear gives their colour.
  if (caps->back_colour_erase) {
    // The clear already gives 1997 of the 2000 cells; what remains is a move, a colour and three
    // letters.
    EXPECT_LT(bytes.size(), 40u);
  }
}

// The right edge of a frame in the last column stays when the rest of its
// row turns blank: a clear to the line's end would take it too.
TEST_P(WriterTest, AFrameEdgeInTheLastColumnOutlivesTheBlanksBeforeIt) {
  for (int row = 3; row <= 6; ++row) {
    text(row, 10, 0x1F, std::string(69, 'x'));
    text(row, 79, 0x1F, "\xBA");
  }
  update();
  // Columns 10 to 78 turn blank, in rows 4 and 6 on the edge's own background and in rows 3 and 5
  // on black, so both kinds of erase are tried beside the edge.
  for (int row = 3; row <= 6; ++row) text(row, 10, row % 2 == 0 ? 0x1F : 0x07, std::string(69, ' '));
  update();  // compares every cell with what the terminal shows
}

INSTANTIATE_TEST_SUITE_P(Terminals, WriterTest, ::testing::Values("xterm-256color", "screen-256color", "vt100", "linux"),
                         [](const auto& info) {
                           std::string name = info.param;
                           // Test names may hold only letters, digits and underscores:
                           // "xterm-256color" becomes "xterm_256color".
                           for (char& c : name) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

// A class of its own lets these tests run for xterm alone, whose exact bytes they expect.
class XtermWriterTest : public WriterTest {};

TEST_P(XtermWriterTest, ShortestBytesForSmallChanges) {
  EXPECT_EQ(update(), "\x1b[?25l\x1b[;40m\x1b[2J") << "a blank screen: cleared in black, the cursor left as it is";
  text(0, 0, 0x07, "A");
  EXPECT_EQ(update(), "\x1b[H\x1b[37mA");
  text(0, 1, 0x07, "B");
  EXPECT_EQ(update(), "B") << "no move, no colour";
  text(0, 4, 0x07, "C");
  EXPECT_EQ(update(), "  C") << "printing two right blanks is shorter than moving";
  text(0, 40, 0x07, "D");
  // The cursor stands in column 5 after the C. Reaching column 40 takes 35 blanks but only five
  // bytes as a column address, which counts from 1.
  EXPECT_EQ(update(), "\x1b[41GD");
  text(1, 0, 0x0F, "E");
  // A line feed and a carriage return lead from row 0 to the start of row 1 in two bytes, where an
  // address takes four.
  EXPECT_EQ(update(), "\n\r\x1b[97mE");
}

TEST_P(XtermWriterTest, PrintingIntoTheLastColumnWrapsForFree) {
  update();
  // After a character in column 79 the terminal holds the cursor back and wraps at the next one,
  // so the c lands in row 6, column 0 without a move.
  text(5, 78, 0x07, "ab");
  text(6, 0, 0x07, "c");
  const std::string bytes = update();
  EXPECT_EQ(bytes.substr(bytes.size() - 3), "abc");
}

TEST_P(XtermWriterTest, BlanksToTheEndOfALineAreCleared) {
  // Text in all the rows makes clearing the screen and printing it again dearer than erasing the
  // end of one line.
  for (int row = 0; row < 25; ++row) text(row, 0, 0x03, "text that a clear of the screen would cost");
  text(7, 10, 0x03, std::string(60, 'x'));
  update();
  text(7, 10, 0x03, std::string(60, ' '));
  const std::string bytes = update();
  EXPECT_NE(bytes.find("\x1b[K"), std::string::npos) << bytes;
  EXPECT_LT(bytes.size(), 16u);
}

TEST_P(XtermWriterTest, ALongRunOfBlanksIsErased) {
  text(7, 0, 0x03, "0123456789");
  text(7, 10, 0x03, std::string(40, 'x'));
  // The text at column 60 rules out a clear to the line's end. The 40 new blanks join the 10 that
  // were blank before, which makes an erase of 50.
  text(7, 60, 0x0F, "end");
  update();
  text(7, 10, 0x03, std::string(40, ' '));
  const std::string bytes = update();
  EXPECT_NE(bytes.find("\x1b[50X"), std::string::npos) << bytes;  // up to the text at column 60
}

TEST_P(XtermWriterTest, TheCursorIsShownWhereAskedAtTheEnd) {
  update();
  const std::string bytes = update({CursorVisibility::normal, 10, 20});
  EXPECT_EQ(bytes, "\x1b[11;21H" + caps->cursor_normal);
  EXPECT_EQ(update({CursorVisibility::normal, 10, 20}), "");
}

// The rest of the screen is erased at once where a window at the bottom
// closes over blanks, rather than row by row.
TEST_P(XtermWriterTest, BlanksToTheEndOfTheScreenAreErasedAtOnce) {
  for (int row = 0; row < 12; ++row) text(row, 0, 0x07, "the text above the window stays as it is");
  for (int row = 12; row < 25; ++row) text(row, 5, 0x1F, std::string(70, '#'));
  update();
  // Columns 0 to 4 are blank already, so the erase can begin at the start of row 12 and the
  // address needs no column.
  for (int row = 12; row < 25; ++row) text(row, 5, 0x07, std::string(70, ' '));
  const std::string bytes = update();
  EXPECT_EQ(bytes, "\x1b[13H\x1b[40m\x1b[J") << "an address, the background and one erase";
}

// The cursor's visibility goes out only when it changes, and the very
// visible cursor of xterm (ESC [ ? 12 ; 25 h) shows a hidden one by itself.
TEST_P(XtermWriterTest, CursorVisibilityIsSentOnlyWhenItChanges) {
  update();
  EXPECT_EQ(update({CursorVisibility::very_visible, 2, 3}), "\x1b[3;4H\x1b[?12;25h");
  EXPECT_EQ(update({CursorVisibility::very_visible, 2, 4}), " ") << "a blank printed over is the shortest move; no mode";
  EXPECT_EQ(update({CursorVisibility::hidden, 2, 4}), "\x1b[?25l");
  EXPECT_EQ(update({CursorVisibility::hidden, 9, 9}), "") << "a hidden cursor is not moved";
  // The hidden cursor never left row 2, column 4, so no move is sent; the blinking of the very
  // visible cursor is switched off before it is shown.
  EXPECT_EQ(update({CursorVisibility::normal, 2, 4}), "\x1b[?12l\x1b[?25h");
}

INSTANTIATE_TEST_SUITE_P(Xterm, XtermWriterTest, ::testing::Values("xterm-256color"),
                         [](const auto&) { return std::string("Xterm256Color"); });

// Outside UTF-8 frames go out in the terminal's line drawing, which must not
// stay switched on once an update is sent.
TEST(LineDrawingTest, IsOffAtTheEndOfEveryUpdate) {
  for (const char* type : {"vt100", "vt220", "linux"}) {
    const std::optional<TerminalCaps> caps = caps_of_terminal_type(type);
    ASSERT_TRUE(caps) << type;
    GlyphTable glyphs = utf8_glyphs();
    glyphs[0xCD] = GlyphBytes{"q", true};  // a double horizontal line, drawn as the terminal's line
    TerminalWriter writer(*caps, glyphs);
    writer.set_size(25, 80);
    const AttributeMap map = attribute_map_for(*caps, true);
    Picture picture;
    picture.fill(map.look(Cell{0x20, 0x07}));
    // The second picture adds columns 11 to 79, so line drawing has to be switched on again for an
    // update that ends in the last column.
    for (const int last : {10, 79}) {  // a frame that ends in line drawing, then one at the row's end
      for (int column = 0; column <= last; ++column) picture[static_cast<std::size_t>(column)] = map.look(Cell{0xCD, 0x07});
      std::string out;
      writer.update(picture, CursorRequest{}, out);
      // The last switch to line drawing is the one that counts: a switch back must follow it,
      // searched for behind its own bytes.
      const std::size_t on = out.rfind(caps->enter_line_drawing);
      ASSERT_NE(on, std::string::npos) << type;
      EXPECT_NE(out.find(caps->exit_line_drawing, on + caps->enter_line_drawing.size()), std::string::npos)
          << type << ": line drawing left on";
    }
  }
}

// Where the very visible cursor only changes the shape of a shown one
// (screen's ESC [ 34 l), a hidden cursor is shown normally first.
TEST(CursorVisibilityTest, AVeryVisibleCursorThatDoesNotShowItselfIsShownFirst) {
  const std::optional<TerminalCaps> caps = caps_of_terminal_type("screen-256color");
  ASSERT_TRUE(caps);
  TerminalWriter writer(*caps, utf8_glyphs());
  writer.set_size(25, 80);
  Picture picture;
  picture.fill(blank_look(kDefaultColour));
  std::string out;
  writer.update(picture, CursorRequest{CursorVisibility::hidden, 0, 0}, out);
  // The first update has left the cursor hidden; emptying the string keeps its bytes out of the
  // comparison below.
  out.clear();
  writer.update(picture, CursorRequest{CursorVisibility::very_visible, 0, 0}, out);
  EXPECT_EQ(out.substr(out.size() - caps->cursor_normal.size() - caps->cursor_visible.size()),
            caps->cursor_normal + caps->cursor_visible);
}

TEST(CursorShapeTest, ShapesAsVisibility) {
  EXPECT_EQ(visibility_of_shape(0x2000), CursorVisibility::hidden);
  EXPECT_EQ(visibility_of_shape(0x0607), CursorVisibility::normal);
  EXPECT_EQ(visibility_of_shape(0x0B0C), CursorVisibility::normal);
  EXPECT_EQ(visibility_of_shape(0x010D), CursorVisibility::very_visible);
}

}  // namespace
}  // namespace platform
