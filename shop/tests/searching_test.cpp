// Finding recipes on the recipe screen: MakeList's search and its Tab, and
// Inquire's paging with exact and partial matches, on a small table.
#include <cstring>
#include <string>
#include <vector>

#include "data/recipe_screen/recipe_field_places.h"
#include "data/recipe_screen/recipe_inquiry.h"
#include "data/table/recipe_table.h"
#include "shop/make_list.h"
#include "shop/shopping_run.h"
#include "shop_fixture.h"

namespace shop::testing {
namespace {

class SearchingTest : public ShopTest {
 protected:
  void SetUp() override {
    ShopTest::SetUp();
    make_recipes({with_preptime(recipe(11, "Banana Bread", "Breads", {"Bananas, 3"}), 70),
                  with_preptime(recipe(12, "Corn Bread", "Breads", {"Cornmeal, 1 cup"}), 35),
                  with_preptime(recipe(21, "Apple Pie", "Desserts", {"Apples, 6"}), 90),
                  with_preptime(recipe(22, "Banana Pancakes", "Breakfast", {"Bananas, 2", "Flour, 1 cup"}), 20),
                  with_preptime(recipe(23, "Rice Pudding", "Desserts", {"Rice, 1/2 cup"}), 60),
                  with_preptime(recipe(31, "Lemonade", "Drinks", {"Lemons, 6"}), 10)});
    open_shop_screen();
  }
  // The name on screen at each wait, without its trailing blanks.
  void note_names() {
    at_each_wait([this](int) {
      std::string name = window_text(3, 14, 30);
      name.erase(name.find_last_not_of(" _") + 1);
      names.push_back(name);
    });
  }
  void inquire() { recipe_screen::inquire(run().table, run().recipe); }
  std::vector<std::string> names;
};

TEST_F(SearchingTest, InquireWithAnExactCategoryPagesThroughThatCategoryOnly) {
  note_names();
  // Catagory, Exact Key Match, "Desserts", then Enter on the shown recipes.
  press({"c", "e", "Desserts\r", "\r", "\r", "\r", kEsc});
  inquire();
  EXPECT_EQ(messages, std::vector<std::string>{"No More Matching Records"});
  // The waits: c, e, 8 letters and Enter, then on Apple Pie, on Rice Pudding,
  // the message, the key field (holding Rice Pudding's category), Esc.
  const std::vector<std::string> shown(names.begin() + 11, names.end());
  EXPECT_EQ(shown, (std::vector<std::string>{"Apple Pie", "Rice Pudding", "Rice Pudding", ""}));
}

TEST_F(SearchingTest, InquireWithAPartialCategoryGoesOnThroughAllToTheEnd) {
  note_names();
  press({"c", "p", "Des\r", "\r", "\r", "\r", "\r", kEsc});
  inquire();
  EXPECT_EQ(messages, std::vector<std::string>{"End of File"});
  const std::vector<std::string> shown(names.begin() + 6, names.end());
  EXPECT_EQ(shown, (std::vector<std::string>{"Apple Pie", "Rice Pudding", "Lemonade", "Lemonade", ""}));
}

TEST_F(SearchingTest, InquireShowsTheRecipeLastShownInTheKeyFieldAndTabGoesBack) {
  std::vector<std::string> key_fields;
  at_each_wait([&](int) { key_fields.push_back(window_text(3, 14, 30)); });
  press({"a", "p", "Corn\r", "\t", "\t", kEsc});
  inquire();
  EXPECT_EQ(messages, std::vector<std::string>{});
  // After Corn Bread, Tab shows Banana Pancakes, Tab again Banana Bread.
  EXPECT_EQ(key_fields[key_fields.size() - 3].substr(0, 10), "Corn Bread");
  EXPECT_EQ(key_fields[key_fields.size() - 2].substr(0, 15), "Banana Pancakes");
  EXPECT_EQ(key_fields.back().substr(0, 12), "Banana Bread");
  EXPECT_EQ(window_text(3, 14, 30), std::string(30, '_')) << "Esc clears the fields";
}

TEST_F(SearchingTest, InquireStartsTheKeyFieldAtTheRecipeLastShown) {
  std::vector<std::string> key_fields;
  at_each_wait([&](int) { key_fields.push_back(window_text(3, 14, 30)); });
  press({"a", "e", "Corn\r", "\r", kEsc});
  inquire();
  EXPECT_EQ(messages, std::vector<std::string>{"Record Does Not Exist"});
  EXPECT_EQ(key_fields.back().substr(0, 4), "Corn") << "the failed exact search kept the value typed";
}

TEST_F(SearchingTest, MakeListStartsEachSearchEmptyAndTabShowsTheRecipeBefore) {
  std::vector<std::string> key_fields;
  at_each_wait([&](int) { key_fields.push_back(window_text(3, 14, 30)); });
  // nAme, Partial; "Corn" finds Corn Bread; Esc at the number prompt; then
  // Tab shows the recipe before it; Esc again; Esc leaves.
  press({"a", "p", "Corn\r", kEsc, "\t", kEsc, kEsc});
  make_list();
  EXPECT_EQ(messages, std::vector<std::string>{});
  const std::size_t tab_wait = 2 + 5 + 1;  // a, p, "Corn" and Enter, Esc: the key entry after the number prompt
  ASSERT_GT(key_fields.size(), tab_wait);
  EXPECT_EQ(key_fields[tab_wait - 1].substr(0, 10), "Corn Bread") << "at the number prompt";
  EXPECT_EQ(key_fields[tab_wait], std::string(30, '_')) << "the search field starts empty";
  EXPECT_EQ(key_fields[tab_wait + 1].substr(0, 15), "Banana Pancakes") << "Tab: the recipe before Corn Bread";
  EXPECT_EQ(window_text(5, 4, 1), " ") << "Esc blanked the ingredient numbers";
}

TEST_F(SearchingTest, MakeListByNumberShowsTheNumbersThroughThePicture) {
  std::vector<std::string> header_rows;
  at_each_wait([&](int) { header_rows.push_back(window_text(3, 2, 78)); });
  press({"n", "p", "21\r", kEsc, kEsc});
  make_list();
  const std::string found = header_rows[2 + 3];  // n, p, 2, 1, Enter: at the number prompt
  EXPECT_EQ(found.substr(2, 5), "   21");
  EXPECT_EQ(found.substr(12, 9), "Apple Pie");
  EXPECT_EQ(found.substr(46, 8), "Desserts");
  EXPECT_EQ(found.substr(70, 5), "   90");
  EXPECT_EQ(window_text(5, 4, 1), " ");
}

TEST_F(SearchingTest, AFailedSearchIsToldAndTheKeyIsEnteredAgain) {
  press({"a", "e", "Banana\r", "\r", kEsc});
  make_list();
  EXPECT_EQ(messages, std::vector<std::string>{"Record Does Not Exist"});
}

}  // namespace
}  // namespace shop::testing
