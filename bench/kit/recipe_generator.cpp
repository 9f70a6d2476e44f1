#include "bench/kit/recipe_generator.h"

#include <cstdio>
#include <cstring>
#include <random>

namespace bench {
namespace {

const char* const kStarts[] = {"Apple", "Apricot", "Baked", "Banana", "Bean", "Beef", "Berry", "Bread", "Broccoli",
                               "Cabbage", "Carrot", "Cheese", "Cherry", "Chicken", "Chili", "Chocolate", "Corn",
                               "Cream", "Curry", "Egg", "Fish", "Garlic", "Ginger", "Grilled", "Ham", "Honey",
                               "Lamb", "Lemon", "Lentil", "Mango", "Mushroom", "Noodle", "Oat", "Onion", "Orange",
                               "Pasta", "Peach", "Pear", "Pepper", "Pork", "Potato", "Pumpkin", "Rice", "Salmon",
                               "Spinach", "Squash", "Stuffed", "Sweet", "Tomato", "Tuna", "Turkey", "Veal"};
const char* const kDishes[] = {"Pie", "Soup", "Stew", "Salad", "Cake", "Bake", "Roast", "Curry", "Tart", "Loaf",
                               "Casserole", "Pudding", "Fritters", "Muffins", "Risotto", "Gratin", "Sandwich"};
const char* const kExtras[] = {"", "", "", " with Herbs", " with Cream", " Deluxe", " Supreme", " au Gratin",
                               " with Rice", " Country Style", " Grandma's"};
const char* const kCategories[] = {"Appetizer", "Baking", "Beef", "Bread", "Breakfast", "Cake", "Candy", "Casserole",
                                   "Chicken", "Cookies", "Dessert", "Drinks", "Fish", "Fruit", "Grill", "Lamb",
                                   "Main Dish", "Pasta", "Pie", "Pork", "Preserves", "Rice", "Salad", "Sauce",
                                   "Seafood", "Side Dish", "Snack", "Soup", "Vegetable", "Vegetarian"};
const char* const kIngredients[] = {"Flour", "Sugar", "Butter", "Eggs", "Milk", "Salt", "Pepper", "Onion", "Garlic",
                                    "Tomatoes", "Carrots", "Potatoes", "Cream", "Cheese", "Rice", "Oil", "Lemon",
                                    "Honey", "Parsley", "Thyme", "Stock", "Beans", "Apples", "Cinnamon", "Nutmeg"};
const char* const kAmounts[] = {"1 cup", "2 cups", "1/2 cup", "1 tbsp", "2 tsp", "3 large", "1 pinch", "200 g",
                                "1 lb", "to taste", "1 can, drained", "4 slices"};
const char* const kSteps[] = {"Preheat the oven to 350 degrees and grease a baking dish.",
                              "Mix the dry ingredients in a large bowl.",
                              "Stir in the liquids until just combined; do not overmix.",
                              "Simmer gently for twenty minutes, stirring now and then.",
                              "Season to taste and serve hot.",
                              "Chop the vegetables into even pieces.",
                              "Bake until golden brown on top.",
                              "Let cool for ten minutes before slicing.",
                              "Whisk the eggs with the milk and a pinch of salt.",
                              "Fold in the fruit carefully."};

template <size_t N>
const char* pick(std::mt19937& rng, const char* const (&list)[N]) {
  return list[rng() % N];
}

}  // namespace

RecipeGenerator::RecipeGenerator(size_t count, uint32_t seed) : rng_(seed) {
  // A pool of names about a third the size of the table: groups of equal names.
  size_t distinct = count / 3 + 1;
  for (size_t i = 0; i < distinct; ++i) {
    std::string n = std::string(pick(rng_, kStarts)) + " " + pick(rng_, kDishes) + pick(rng_, kExtras);
    if (rng_() % 2) n += " " + std::to_string(rng_() % 500);
    n = n.substr(0, 30);
    while (n.back() == ' ') n.pop_back();
    names_.push_back(n);
  }
}

void RecipeGenerator::next(Recipe* r) {
  std::mt19937& rng = rng_;
  *r = Recipe();
  r->number = int(rng() % 1099) - 99;
  r->name = names_[rng() % names_.size()];
  r->catagory = pick(rng, kCategories);
  int n_items = 5 + int(rng() % 11);
  for (int k = 0; k < n_items; ++k)
    r->items[size_t(k)] = (std::string(pick(rng, kIngredients)) + ", " + pick(rng, kAmounts)).substr(0, 30);
  int n_hows = 4 + int(rng() % 12);
  for (int k = 0; k < n_hows; ++k) r->hows[size_t(k)] = pick(rng, kSteps);
  r->hint1 = "Keeps three days in the fridge";
  r->hint2 = rng() % 2 ? "Freezes well" : "Best served fresh";
  r->preptime = 5 + int(rng() % 180);
  r->remarks = "From the family collection, card " + std::to_string(rng() % 10000);
}

namespace {

// Appends a fixed field's text (up to its first NUL).
void put_field(std::string* out, const char* p, size_t width) { out->append(p, strnlen(p, width)); }

// Appends `v` right-aligned in `width` columns.
void put_number(std::string* out, int v, size_t width) {
  char buf[16];
  int n = std::snprintf(buf, sizeof buf, "%*d", int(width), v);
  out->append(buf, size_t(n));
}

void put_padded(std::string* out, const char* p, size_t width, size_t columns) {
  size_t n = strnlen(p, width);
  out->append(p, n);
  out->append(columns > n ? columns - n : 0, ' ');
}

const char kRule[] = "------------------------------------------------------------------------\n";

}  // namespace

void format_block(const RecipeRow& row, std::string* out) {
  out->clear();
  out->append("Recipe ");
  put_number(out, row.number, 4);
  out->append("  ");
  put_padded(out, row.name, 30, 30);
  out->append("  ");
  put_field(out, row.catagory, 20);
  out->append("\n");
  out->append(kRule);
  out->append("Ingredients:\n");
  for (int k = 0; k < 15; ++k) {
    out->append("  ");
    put_number(out, k + 1, 2);
    out->append("  ");
    put_field(out, row.items[k], 30);
    out->append("\n");
  }
  out->append("Instructions:\n");
  for (int k = 0; k < 15; ++k) {
    out->append("  ");
    put_field(out, row.hows[k], 70);
    out->append("\n");
  }
  out->append("\nHints: ");
  put_field(out, row.hint1, 32);
  out->append("\n       ");
  put_field(out, row.hint2, 32);
  out->append("\nPreparation time: ");
  put_number(out, row.preptime, 1);
  out->append(" minutes\nRemarks: ");
  put_field(out, row.remarks, 70);
  out->append("\n");
  out->append(kRule);
  out->append("\n\n\n\n");
}

}  // namespace bench
