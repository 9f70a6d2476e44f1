// F1 in the recipe editor shows the shipped help text of the place it is pressed
// in, over the screen (the form's fields, Find's three places) (the shipped pairs themselves are held to their
// sources by help/tests/shipped_pairs_test.cpp).
#include <string>
#include <vector>

#include "editor_fixture.h"
#include "help/store/help_store.h"
#include "help/viewer/help_viewer.h"
#include "platform/testing/test_files.h"
#include "recipes/editor/help_numbers.h"

namespace recipes::testing {
namespace {

using platform::testing::read_file;
using platform::testing::write_file;

class HelpOnF1Test : public EditorTest {
 protected:
  void SetUp() override {
    EditorTest::SetUp();
    for (const char* name : {"recipes.hlp", "recipes.ndx"}) {
      write_file(scratch / name, read_file(std::string(SUITE_HELP_DIR) + "/" + name));
    }
  }
};

TEST_F(HelpOnF1Test, F1InAFieldOfTheFormShowsItsTextOverTheForm) {
  std::string shown;
  at_each_wait([&](int) {
    const std::string screen = whole_screen();
    if (screen.find("INSTRUCTION LINE 12") != std::string::npos) shown = screen;
  });
  press({"a", kPgDn, kEnter, kEnter, kF1, kEsc, kEsc, "x"});  // line 10, 11, then F1 on 12
  EXPECT_EQ(run_until_chain(), scratch / "bin/pantrix");
  EXPECT_NE(shown.find("PANTRIX -  Keeping The Recipe Box"), std::string::npos) << "over the form";
}

TEST_F(HelpOnF1Test, F1InEachPlaceOfFindShowsThatPlacesText) {
  make_recipes({recipe(1, "Leek Tart", "Tarts"), recipe(2, "Leek Soup", "Soups")});
  std::vector<std::string> headings;
  at_each_wait([&](int) {
    const std::string screen = whole_screen();
    for (const char* heading : {"FIND RECIPES BY WORDS", "RECIPES FOUND", "A RECIPE FOUND"}) {
      if (screen.find(heading) != std::string::npos && (headings.empty() || headings.back() != heading))
        headings.push_back(heading);
    }
  });
  press({"f", kF1, kEsc,           // the words' field
         "leek", kEnter, kF1, kEsc,  // the list
         kEnter, kF1, kEsc,          // a recipe found
         kEsc, kEsc, kEsc, "x"});
  EXPECT_EQ(run_until_chain(), scratch / "bin/pantrix");
  EXPECT_EQ(headings, (std::vector<std::string>{"FIND RECIPES BY WORDS", "RECIPES FOUND", "A RECIPE FOUND"}));
}

}  // namespace
}  // namespace recipes::testing
