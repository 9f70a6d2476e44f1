/*
 * Draws the shared recipe frame with this program's subtitle, then the selection box below it, and
 * last the two texts, which stand on rows inside that box.
 */
#include "shop/shop_screen.h"

#include "screen/core/drawing.h"
#include "data/recipe_screen/recipe_frame.h"

namespace shop {
namespace {

constexpr std::int16_t kLabel = 2;
constexpr std::int16_t kFrame = 5;
constexpr std::int16_t kBoxTop = 14;
constexpr std::int16_t kBoxRows = 10;  // rows 14 to 23

}  // namespace

void draw_shop_frame() {
  recipe_screen::draw_recipe_frame(kSubtitle);
  BOX_W(kBoxTop, 1, kFrame, kBoxRows, recipe_screen::kMainColumns);
  DISP_W(16, 20, kLabel, "Your Selection - to be added to the list ");
  DISP_W(18, 27, kLabel, "___________________________");
}

}  // namespace shop
