#include "menu/title_screen.h"

#include <cstdint>

#include "menu/prompt_display.h"
#include "menu/prompt_table.h"
#include "screen/core/drawing.h"
#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"

namespace {

constexpr std::int16_t kTitleAttribute = screen::attribute::kHighlight;
constexpr std::int16_t kFrameAttribute = screen::attribute::kBright;
constexpr std::int16_t kFrame = kFrameAttribute + kBoxFlag;

// Box indexes of the frame (set 3 double lines, set 2 for the lower sides,
// sets 2 and 0 for the dividers).
constexpr std::int16_t kTopLeft = 35;         // ╔
constexpr std::int16_t kTopRight = 34;        // ╗
constexpr std::int16_t kBottomLeft = 36;      // ╚
constexpr std::int16_t kBottomRight = 37;     // ╝
constexpr std::int16_t kDoubleLine = 40;      // ═
constexpr std::int16_t kDoubleSide = 41;      // ║
constexpr std::int16_t kLowerSide = 30;       // ║ of the single-and-double set
constexpr std::int16_t kDivider = 29;         // ─ of the single-and-double set
constexpr std::int16_t kLastDivider = 7;      // ─ of the single set

constexpr std::int16_t kLeftSide = 24;
constexpr std::int16_t kRightSide = 54;
constexpr std::int16_t kInside = 25;
constexpr std::int16_t kInsideWidth = 29;
constexpr std::int16_t kTopRow = 3;
constexpr std::int16_t kBottomRow = 19;

}  // namespace

void DRAW_SCREEN() {
  DSP_0_1TEXT();
  DO_SCREEN(menu::kMainPrompts.data(), menu::kMainScreen);
}

void DSP_0_1TEXT() {
  // The title line, its "." and "0" coming later.
  REPHORIZ_W(1, 1, kTitleAttribute, 32, ' ');
  DISP_W(1, 33, kTitleAttribute, "PANTRIX 1");
  REPHORIZ_W(1, 44, kTitleAttribute, 37, ' ');

  // The horizontal lines: top and bottom of the frame, the dividers between
  // the prompts.
  REPHORIZ_W(kTopRow, kInside, kFrame, kInsideWidth, kDoubleLine);
  for (std::int16_t row = 5; row <= 15; row += 2) REPHORIZ_W(row, kInside, kFrame, kInsideWidth, kDivider);
  REPHORIZ_W(17, kInside, kFrame, kInsideWidth, kLastDivider);
  REPHORIZ_W(kBottomRow, kInside, kFrame, kInsideWidth, kDoubleLine);

  // The tagline on its bright band.
  REPHORIZ_W(20, 12, kFrameAttribute, 50, ' ');
  DISP_W(21, 17, kFrameAttribute, "Fine Recipes Deserve Fine Care and Atten");
  DISP_W(21, 57, kFrameAttribute, "tion");

  // The sides.
  REPVERT_W(4, kLeftSide, kFrame, 12, kDoubleSide);
  REPVERT_W(4, kRightSide, kFrame, 12, kDoubleSide);
  REPVERT_W(16, kLeftSide, kFrame, 3, kLowerSide);
  REPVERT_W(16, kRightSide, kFrame, 3, kLowerSide);

  POKE_W(1, 42, kTitleAttribute, '.');
  POKE_W(1, 43, kTitleAttribute, '0');

  POKE_W(kTopRow, kLeftSide, kFrame, kTopLeft);
  POKE_W(kTopRow, kRightSide, kFrame, kTopRight);
  POKE_W(kBottomRow, kLeftSide, kFrame, kBottomLeft);
  POKE_W(kBottomRow, kRightSide, kFrame, kBottomRight);

  POKE_W(21, 16, kFrameAttribute, '"');
  POKE_W(21, 61, kFrameAttribute, '"');
}
