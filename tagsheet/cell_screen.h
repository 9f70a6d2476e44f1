// The plain cursor-addressed screen of tagsheet, written straight into the
// platform's cell memory (platform/video/video.h): clear it, write a text at a
// row and column (rows 0-24, columns 0-79) or at the cursor, clear a
// rectangle, draw a single-line box or a frame of one character, and save
// and restore the whole picture. Text past column 79 is cut off; console
// text (at the cursor) wraps and scrolls as DOS wrote it.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/video/video.h"

namespace tagsheet {

inline constexpr std::uint8_t kNormalColours = 0x07;   // light grey on black
inline constexpr std::uint8_t kTestingColours = 0x1E;  // yellow on blue: testing mode
inline constexpr std::uint8_t kTitleColours = 0x4F;    // white on red

// What save() keeps: the cells and the cursor.
struct Picture {
  platform::CellMemory cells{};
  int cursor_row = 0;
  int cursor_column = 0;
};

class CellScreen {
 public:
  // The colours of what is written and cleared from now on.
  void use_colours(std::uint8_t attribute) { attribute_ = attribute; }
  std::uint8_t colours() const { return attribute_; }

  // Blanks every cell and puts the cursor at the top left.
  void clear();
  // Writes `text` at (row, column) in the current colours, or in
  // `attribute`; the cursor follows the text.
  void say(int row, int column, std::string_view text);
  void say(int row, int column, std::string_view text, std::uint8_t attribute);
  // Writes `text` at the cursor as the console does: CR, LF and the bell
  // work, long text wraps at column 79 and the screen scrolls at the bottom.
  void say_at_cursor(std::string_view text);
  // A new line, then `text`.
  void say_on_new_line(std::string_view text);
  // Blanks the rectangle, corners included.
  void clear_area(int top, int left, int bottom, int right);
  // A single-line box with its corners at (top, left) and (bottom, right).
  void single_box(int top, int left, int bottom, int right);
  // `width` copies of `character` at (row, column) and at (row + height,
  // column), and the character at the first and last column of each row
  // between.
  void character_frame(int row, int column, int height, int width, std::uint8_t character);

  void move_cursor(int row, int column);
  void hide_cursor();
  void show_cursor();

  Picture save() const;
  void restore(const Picture& picture);

  // Sends what changed to the terminal now: for a notice shown while
  // tagsheet works (waiting for a key does it by itself).
  void present() const;

 private:
  void put(int row, int column, std::uint8_t character, std::uint8_t attribute);

  std::uint8_t attribute_ = kNormalColours;
};

}  // namespace tagsheet
