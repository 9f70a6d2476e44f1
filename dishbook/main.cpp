// dishbook: the recipe report of the recipe suite.
#include "dishbook/report_program.h"
#include "screen/terminal_session.h"

int main() {
  screen::start_on_terminal();
  MAIN();
}
