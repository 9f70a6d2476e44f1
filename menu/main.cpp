// pantrix: the main menu of the recipe suite.
#include "menu/main_menu.h"
#include "screen/terminal_session.h"

int main() {
  screen::start_on_terminal();
  MAIN();
}
