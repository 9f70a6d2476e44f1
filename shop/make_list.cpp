#include "shop/make_list.h"

#include "data/table/key_selection.h"
#include "data/recipe_screen/recipe_field_places.h"
#include "data/recipe_screen/recipe_inquiry.h"
#include "screen/widgets/key_legend.h"
#include "shop/ingredient_picking.h"
#include "shop/shopping_run.h"

namespace shop {
namespace {

constexpr std::int16_t kGaveUp = -1;

// Enters the key into an emptied record until a recipe is found; false
// when the user leaves with Esc.
bool find_a_recipe(std::int16_t key, std::int16_t match) {
  ShoppingRun& state = run();
  state.selecting = false;
  return recipe_screen::find_one(state.table, state.recipe, key, match);
}

}  // namespace

void make_list() {
  ShoppingRun& state = run();
  std::int16_t key = 0;
  std::int16_t match = data::kPartialMatch;
  KEY_SELECT(RECIPE_KEYFIELDS, data::kRecipeKeyCount, key, match);
  if (key == kGaveUp) return;
  TBL_SELINX(state.table, key);
  recipe_screen::show_ingredient_numbers();
  for (;;) {
    KEYS_W(kSearchLegend);
    if (!find_a_recipe(key, match)) {
      CLEAR_RECIPE();
      recipe_screen::blank_ingredient_numbers();
      return;
    }
    PICK_ITEMS();
    TBL_ULCKREC(state.table);
    CLEAR_RECIPE();
  }
}

}  // namespace shop
