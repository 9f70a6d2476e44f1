// shop: the grocery list of the recipe suite.
#include "screen/terminal_session.h"
#include "shop/shop_program.h"

int main(int argc, char** argv) {
  screen::start_on_terminal();
  return SHOP_MAIN(argc, argv);
}
