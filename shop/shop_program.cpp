#include "shop/shop_program.h"

#include <cstring>
#include <string>

#include "data/recipe_screen/recipe_field_places.h"
#include "data/recipe_screen/recipe_frame.h"
#include "data/recipe_screen/recipe_inquiry.h"
#include "data/table/recipe_table.h"
#include "data/table/status_messages.h"
#include "help/viewer/help_editor.h"
#include "help/viewer/help_viewer.h"
#include "platform/video/console.h"
#include "runtime/services/chaining.h"
#include "runtime/services/message_line.h"
#include "screen/core/drawing.h"
#include "screen/widgets/field_entry.h"
#include "screen/widgets/option_list.h"
#include "screen/core/keyboard.h"
#include "screen/core/window_stack.h"
#include "shop/grocery_list_file.h"
#include "shop/list_finish.h"
#include "shop/make_list.h"
#include "shop/shop_screen.h"
#include "shop/shopping_run.h"

namespace shop {
namespace {

using platform::console_print;

enum TopChoice : std::int16_t { kMakeList = 0, kInquire = 1, kExit = 2 };

constexpr OPTREC kTopMenu[] = {
    {13, 28, "MakeList"}, {13, 38, "Inquire"}, {13, 47, "eXit"}, {3, 5, nullptr},
};

// The name the command line gives, or the default.
std::string list_name_of(int argc, const char* const* argv) {
  if (argc == 2 && argv[1][0] != '\0') return argv[1];
  return kDefaultListName;
}

// The main window with its frame and empty fields, over the console.
void set_up_screen() {
  INSTOS = 0;
  OPEN_HELP("", "shop.hlp");
  CREATE_W(1, 1, recipe_screen::kMainRows, recipe_screen::kMainColumns);
  help::name_editor_from_environment();
  recipe_screen::use_recipe_palette();
  draw_shop_frame();
  CLEAR_RECIPE();
  RECIPE_LAYOUT();
}

// The menu program takes over; the list keeps what was written.
[[noreturn]] void back_to_the_menu() {
  close_list();
  CHAIN("", kMenuProgram);
}

// Opens the recipe table (a missing one is made empty) under a notice. A
// table that cannot be opened ends the program; the layer has told why,
// or when it has not (a damaged data file), the user is told here.
void open_recipes() {
  CREATE_W(22, 1, 3, recipe_screen::kMainColumns);
  BORDER_W(0, 1);
  DISP_W(2, 25, 1, "Opening Files ... Please Wait");
  screen::bring_screen_up_to_date();
  run().table = RECIPE_OPEN(data::kOpenOrCreate);
  if (run().table < 0) {
    if (run().table != data::kTblReported) {
      ERRMSG("The recipe table %s cannot be opened: %s", data::kRecipeTable,
             data::screen_status_message(run().table).value_or("").c_str());
    }
    back_to_the_menu();
  }
  DELETE_W();
}

}  // namespace

std::optional<int> start_list(int argc, const char* const* argv) {
  run().line_counter = 0;
  platform::console_clear();
  if (argc == 2) console_print(std::string("\tCreating a grocery list for ") + argv[1] + "\n");
  const std::string name = list_name_of(argc, argv);
  if (name.size() > kLineCapacity) {
    console_print("\nThe list file name is longer than 81 characters: " + name + " \n");
    return 1;
  }
  if (name.front() == 'X') return 0;
  if (!create_list(name).ok()) {
    console_print("\nAn error has occurred on attempting to create " + name + " \n");
    return 1;
  }
  LIST_START();
  return std::nullopt;
}

void run_top_menu() {
  set_up_screen();
  open_recipes();
  std::int16_t remembered = kMakeList;
  for (;;) {
    remembered = DO_OPTIONS(kTopMenu, remembered, kTopMenuHelp);
    if (remembered == kMakeList) {
      make_list();
    } else if (remembered == kInquire) {
      run().selecting = false;
      recipe_screen::inquire(run().table, run().recipe);
    } else {
      break;
    }
  }
  TBL_CLOSE(run().table);
  FLUSHSCR();
  platform::console_clear();
}

}  // namespace shop

int SHOP_MAIN(int argc, const char* const* argv) {
  if (const std::optional<int> status = shop::start_list(argc, argv)) return *status;
  shop::run_top_menu();
  LIST_FINISH();
  shop::back_to_the_menu();
}
