// The title screen cell by cell: the window's cells against the layout
// table (characters, box indexes, attribute indexes), and the picture the
// user sees at the first key wait against a golden screen kept beside this
// test (title_screen.golden; UPDATE_GOLDEN=1 rewrites it).
#include "menu/title_screen.h"

#include <array>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "menu/main_menu.h"
#include "menu/prompt_table.h"
#include "menu_fixture.h"
#include "platform/video/cp437.h"
#include "platform/video/video.h"
#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"

namespace menu::testing {
namespace {

constexpr int kRows = 24;
constexpr int kColumns = 80;
// Added to an attribute, it marks the cell's character as a box index: the frame's 5 + 16 gives
// 21.
constexpr std::uint8_t kBox = 16;

// The defaults describe a blank window cell, so a place the layout leaves out is expected to hold
// a blank with attribute 1.
struct Drawn {
  std::uint8_t character = ' ';
  std::uint8_t attr = 1;
  friend bool operator==(Drawn, Drawn) = default;
};
using Picture = std::array<std::array<Drawn, kColumns + 1>, kRows + 1>;  // 1-based rows and columns

// One row of the layout table: columns from..to of a row hold `text` (one
// character repeated when it is a single one) or box index `box`.
struct Span {
  int row;
  int from;
  int to;
  std::uint8_t attr;
  std::string text;
  std::uint8_t box = 0;
};

// A text longer than one character has to fill its span, as it is indexed by column: columns 17 to
// 56 take the 40 characters that end in "Atten".
std::vector<Span> layout_table() {
  std::vector<Span> spans = {
      {1, 1, 32, 2, " "},
      {1, 33, 41, 2, "PANTRIX 1"},
      {1, 42, 42, 2, "."},
      {1, 43, 43, 2, "0"},
      {1, 44, 80, 2, " "},
      {3, 24, 24, 5 + kBox, "", 35},
      {3, 25, 53, 5 + kBox, "", 40},
      {19, 25, 53, 5 + kBox, "", 40},
      {3, 54, 54, 5 + kBox, "", 34},
      {17, 25, 53, 5 + kBox, "", 7},
      {19, 24, 24, 5 + kBox, "", 36},
      {19, 54, 54, 5 + kBox, "", 37},
      {20, 12, 61, 5, " "},
      {21, 16, 16, 5, "\""},
      {21, 61, 61, 5, "\""},
      {21, 17, 56, 5, "Fine Recipes Deserve Fine Care and Atten"},
      {21, 57, 60, 5, "tion"},
  };
  for (int row = 4; row <= 15; ++row) {
    spans.push_back({row, 24, 24, 5 + kBox, "", 41});
    spans.push_back({row, 54, 54, 5 + kBox, "", 41});
  }
  for (int row = 16; row <= 18; ++row) {
    spans.push_back({row, 24, 24, 5 + kBox, "", 30});
    spans.push_back({row, 54, 54, 5 + kBox, "", 30});
  }
  // Rows 5, 7, 9, 11, 13 and 15; with row 17, listed above under box index 7, that makes seven
  // dividers between eight prompts.
  for (int row = 5; row <= 15; row += 2) spans.push_back({row, 25, 53, 5 + kBox, "", 29});
  return spans;
}

// What the layout table and the prompts in normal form make of a blank
// window.
Picture expected_picture() {
  // Row 0 and column 0 exist only so that the indexes are the 1-based places; the comparison
  // starts from 1.
  Picture picture{};
  for (const Span& span : layout_table()) {
    for (int col = span.from; col <= span.to; ++col) {
      const std::size_t k = static_cast<std::size_t>(col - span.from);
      const std::uint8_t character =
          span.box != 0 ? span.box : static_cast<std::uint8_t>(span.text.size() == 1 ? span.text[0] : span.text[k]);
      picture[span.row][col] = {character, span.attr};
    }
  }
  for (int choice = 0; choice < kChoiceCount; ++choice) {
    const PROMPT& prompt = kMainPrompts[static_cast<std::size_t>(choice)];
    const std::string_view text = prompt.text;
    for (std::size_t k = 0; k < text.size(); ++k) {
      const std::uint8_t attr = k == trigger_position(text) ? 5 : static_cast<std::uint8_t>(prompt.attr);
      picture[prompt.row][prompt.col + static_cast<int>(k)] = {static_cast<std::uint8_t>(text[k]), attr};
    }
  }
  return picture;
}

Picture window_picture() {
  Picture picture{};
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kColumns; ++col) {
      // Each cell is two bytes, character then attribute, so column 80 is at bytes 158 and 159 of
      // its row.
      const std::uint8_t* cell = DVECT[static_cast<std::size_t>(row)] + 2 * (col - 1);
      picture[row][col] = {cell[0], cell[1]};
    }
  }
  return picture;
}

using TitleScreenTest = MenuTest;

TEST_F(TitleScreenTest, EveryCellOfTheWindowIsAsTheLayoutSays) {
  // The test reads the window's own cells, so it does not flush them to the screen.
  CREATE_W(1, 1, 24, 80);
  DRAW_SCREEN();
  const Picture expected = expected_picture();
  const Picture drawn = window_picture();
  int wrong = 0;
  for (int row = 1; row <= kRows; ++row) {
    for (int col = 1; col <= kColumns; ++col) {
      // An equal cell ends the condition before the count goes up. Every mismatch is counted, but
      // from the eleventh on it is not reported, so a shifted picture gives ten messages rather
      // than up to 1920.
      if (drawn[row][col] == expected[row][col] || ++wrong > 10) continue;
      ADD_FAILURE() << "row " << row << ", column " << col << ": character " << int(drawn[row][col].character)
                    << " attr " << int(drawn[row][col].attr) << ", expected " << int(expected[row][col].character)
                    << " attr " << int(expected[row][col].attr);
    }
  }
  EXPECT_EQ(wrong, 0);
}

TEST_F(TitleScreenTest, BoxIndexesShowTheDoubleFrameGlyphs) {
  const std::map<int, std::uint8_t> glyphs = {{35, 0xC9}, {40, 0xCD}, {34, 0xBB}, {41, 0xBA}, {30, 0xBA},
                                              {29, 0xC4}, {7, 0xC4},  {36, 0xC8}, {37, 0xBC}};
  // Box indexes count from 1 and BOXES from 0, so index 35 is found at BOXES[34].
  for (const auto& [index, glyph] : glyphs) EXPECT_EQ(BOXES[static_cast<std::size_t>(index - 1)], glyph) << index;
}


// The video memory as text: the characters as Unicode, then one letter per
// cell for its attribute byte, with the legend of the letters.
std::string screen_as_text(const platform::CellMemory& cells) {
  std::string characters;
  std::string attributes;
  std::map<std::uint8_t, char> letters;
  for (int row = 0; row < platform::kVideoRows; ++row) {
    for (int col = 0; col < platform::kVideoColumns; ++col) {
      const platform::Cell cell = cells[static_cast<std::size_t>(row * platform::kVideoColumns + col)];
      const char32_t u = platform::cp437_glyph(cell.character).unicode;
      // A glyph whose Unicode value is 0 is written as a blank, which keeps the row's width and
      // keeps null characters out of the text.
      characters += platform::utf8_of(u == 0 ? U' ' : u);
      // Letters are given out in order of first appearance. The right side is evaluated before the
      // left side adds the entry, so size() is still 0 for the first attribute, which becomes a.
      if (!letters.contains(cell.attribute)) letters[cell.attribute] = static_cast<char>('a' + letters.size());
      attributes += letters[cell.attribute];
    }
    characters += '\n';
    attributes += '\n';
  }
  std::ostringstream legend;
  legend << "attributes:";
  for (const auto& [attribute, letter] : letters) {
    // One-digit values get a leading zero, so 7 shows as 07. The map puts the legend in order of
    // attribute value, not of letter.
    legend << ' ' << letter << '=' << std::hex << std::uppercase << (attribute < 16 ? "0" : "") << int(attribute);
  }
  return characters + legend.str() + "\n" + attributes;
}

TEST_F(TitleScreenTest, TheFirstPictureMatchesTheGoldenScreen) {
  std::string seen;
  at_each_wait([&](int wait) {
    // Only the first wait counts, before the menu has acted on a key; the Esc queued below then
    // lets DO_MENU0 return.
    if (wait == 1) seen = screen_as_text(platform::video_state().cells);
  });
  press({kEsc});
  DO_MENU0();
  const std::string golden_path = std::string(MENU_TEST_SOURCE_DIR) + "/title_screen.golden";
  // The temporary stream is closed at the end of this statement, so the file is complete before it
  // is opened for reading below. A run with the variable set therefore compares the picture with
  // itself.
  if (std::getenv("UPDATE_GOLDEN") != nullptr) std::ofstream(golden_path, std::ios::binary) << seen;
  std::ifstream golden_file(golden_path, std::ios::binary);
  ASSERT_TRUE(golden_file) << golden_path;
  std::ostringstream golden;
  golden << golden_file.rdbuf();
  EXPECT_EQ(seen, golden.str()) << "rewrite with UPDATE_GOLDEN=1 once the new picture is right";
}

}  // namespace
}  // namespace menu::testing
