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

TEST(CursorMotionTest, ScreenHasNoCursorDownByCount) {
  const auto caps = caps_of_terminal_type("screen-256color");
  ASSERT_TRUE(caps);
  const CursorMotion motion(*caps);
  EXPECT_EQ(motion.move({2, 4, true, false}, 5, 4), "\n\n\n");
  EXPECT_EQ(motion.move({2, 4, true, false}, 20, 4), "\x1b[21d");
  EXPECT_EQ(motion.move({5, 4, true, false}, 4, 4), "\x1bM");
}

}  // namespace
}  // namespace platform
