/*
 * Draws random recipes from fixed word lists with one random engine. The constructor first builds
 * a pool of names, and next() then picks from that pool for each row, so rows share names. Both
 * take their draws from the same engine, so in one build the same count and seed give the same
 * rows, and adding, dropping or moving a draw changes what comes after it. next() also keeps the
 * pool index of the name it picked for last_name_index().
 */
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
// A step longer than 70 characters would be cut by copy_field() on its way into a RecipeRow,
// though SQLite would store it whole.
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

// next() divides by the pool's size, so the + 1 keeps the pool from being empty: a count of 2
// gives one name, and 1000 gives 334.
RecipeGenerator::RecipeGenerator(size_t count, uint32_t seed) : rng_(seed) {
  // A pool of names about a third the size of the table: groups of equal names.
  size_t distinct = count / 3 + 1;
  for (size_t i = 0; i < distinct; ++i) {
    std::string n = std::string(pick(rng_, kStarts)) + " " + pick(rng_, kDishes) + pick(rng_, kExtras);
    if (rng_() % 2) n += " " + std::to_string(rng_() % 500);
    // The cut to 30 matches the name field and can leave a blank at the end: Chocolate Casserole
    // with Rice 417 is cut right after the blank behind Rice, and the loop below drops it.
    n = n.substr(0, 30);
    while (n.back() == ' ') n.pop_back();
    names_.push_back(n);
  }
}

void RecipeGenerator::next(Recipe* r) {
  std::mt19937& rng = rng_;
  *r = Recipe();
  // Gives -99 to 999, a range that fits in three characters. The cast comes first because the draw
  // is unsigned, and a small one would wrap instead of going negative.
  r->number = int(rng() % 1099) - 99;
  name_index_ = rng() % names_.size();
  r->name = names_[name_index_];
  r->catagory = pick(rng, kCategories);
  // From 5 to 15 items, so the index stays within the array of 15; the slots left over stay empty,
  // as the Recipe was reset above.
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

}  // namespace bench
