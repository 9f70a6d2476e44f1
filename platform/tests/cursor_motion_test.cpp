/*
 * Checks that the cursor is moved with few bytes and that the predicted cost of a move is right.
 * The motion is built from the capabilities of a terminal type and is given a start position and a
 * target cell. move() returns the bytes to send and length() their number, so the two have to
 * agree for whatever start and target they are given. Positions count from 0, while the escape
 * sequences count from 1.
 */
#include "platform/video/cursor_motion.h"

#include <gtest/gtest.h>

#include <optional>

namespace platform {
namespace {

struct MoveCase {
  CursorPosition from;
  int row, column;
  const char* bytes;
};

TEST(CursorMotionTest, ShortestMoveOnXterm) {
  const auto caps = caps_of_terminal_type("xterm-256color");
  ASSERT_TRUE(caps);
  const CursorMotion motion(*caps);
  // A false third value means that the start cannot be relied on, so even a move to the same cell
  // sends a full address. Column 18 from column 0 shows the weighing: two tabs reach 16 and
  // "\x1b[2C" would finish in six bytes, while the absolute "\x1b[19G" needs five.
  const MoveCase cases[] = {
      {{5, 10, true, false}, 5, 10, ""},
      {{5, 10, true, false}, 5, 11, "\x1b[C"},
      {{5, 10, true, false}, 5, 0, "\r"},
      {{5, 10, true, false}, 6, 10, "\n"},
      {{5, 10, true, false}, 5, 9, "\b"},
      {{5, 10, true, false}, 4, 10, "\x1bM"},
      {{3, 0, true, false}, 3, 8, "\t"},
      {{3, 0, true, false}, 3, 16, "\t\t"},
      {{3, 0, true, false}, 3, 18, "\x1b[19G"},
      {{5, 10, false, false}, 5, 10, "\x1b[6;11H"},
      {{5, 10, false, false}, 0, 0, "\x1b[H"},
      {{20, 60, true, false}, 2, 0, "\x1b[3H"},
      // Waiting to wrap at the last column: only absolute horizontal moves.
      {{5, 79, true, true}, 5, 78, "\x1b[79G"},
      {{5, 79, true, true}, 6, 79, "\n\x1b[80G"},
      {{5, 79, true, true}, 6, 0, "\n\r"},
  };
  for (const MoveCase& c : cases) {
    EXPECT_EQ(motion.move(c.from, c.row, c.column), c.bytes) << c.from.row << "," << c.from.column << " to " << c.row
                                                            << "," << c.column;
  }
}

TEST(CursorMotionTest, PastTheLastTabStopATabGoesToTheLastColumn) {
  const auto caps = caps_of_terminal_type("xterm-256color");
  ASSERT_TRUE(caps);
  CursorMotion motion(*caps);
  EXPECT_EQ(motion.move({3, 74, true, false}, 3, 79), "\t") << "stop 80 is past the screen: the last column";
  // The first tab goes from 70 to the stop at 72, and the second finds no further stop on the
  // screen and ends at 79.
  EXPECT_EQ(motion.move({3, 70, true, false}, 3, 79), "\t\t");
  motion.set_columns(100);  // on a wider terminal the tab goes on to column 80
  // A tab would now overshoot to 80, so the five columns are covered by a relative move.
  EXPECT_EQ(motion.move({3, 74, true, false}, 3, 79), "\x1b[5C");
}

// length() is what the writer weighs moves by: it must be the size of move()
// for every start (waiting to wrap or not, past the last column) and target.
TEST(CursorMotionTest, LengthIsTheSizeOfTheMove) {
  for (const char* type : {"xterm-256color", "vt100", "linux", "screen-256color"}) {
    const auto caps = caps_of_terminal_type(type);
    ASSERT_TRUE(caps) << type;
    const CursorMotion motion(*caps);
    for (const int row : {0, 1, 11, 23, 24}) {
      // Goes one past the last column on purpose, so that a start at column 80 is covered too.
      for (int column = 0; column <= 80; ++column) {
        for (const bool waiting : {false, true}) {
          // The wait to wrap arises after a character is written in the last column, so it is
          // tried there and skipped elsewhere.
          if (waiting && column != 79) continue;
          const CursorPosition from{row, column, true, waiting};
          // The targets are the top and bottom rows, the same row and its neighbours, where short
          // moves compete with absolute ones. At the edges some of them coincide, which merely
          // repeats a check.
          for (int to_row : {0, row > 0 ? row - 1 : 0, row, row < 24 ? row + 1 : 24, 24}) {
            for (int to_column = 0; to_column < 80; ++to_column) {
              ASSERT_EQ(motion.length(from, to_row, to_column),
                        static_cast<int>(motion.move(from, to_row, to_column).size()))
                  << type << " " << row << "," << column << (waiting ? " waiting" : "") << " to " << to_row << ","
                  << to_column;
            }
          }
        }
      }
      // A default constructed start is measured as well, so the agreement does not hinge on a
      // position that was filled in.
      ASSERT_EQ(motion.length({}, row, 5), static_cast<int>(motion.move({}, row, 5).size())) << type;
    }
  }
}

TEST(CursorMotionTest, ScreenHasNoCursorDownByCount) {
  const auto caps = caps_of_terminal_type("screen-256color");
  ASSERT_TRUE(caps);
  const CursorMotion motion(*caps);
  // Three line feeds cost three bytes. Going down 18 rows the same way would cost 18, so the
  // absolute row address with its five bytes wins in the next case.
  EXPECT_EQ(motion.move({2, 4, true, false}, 5, 4), "\n\n\n");
  EXPECT_EQ(motion.move({2, 4, true, false}, 20, 4), "\x1b[21d");
  EXPECT_EQ(motion.move({5, 4, true, false}, 4, 4), "\x1bM");
}

}  // namespace
}  // namespace platform
