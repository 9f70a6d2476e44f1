#include "dishbook/report_program_reset.h"

#include "data/table/data_reset.h"
#include "dishbook/recipe_report.h"
#include "dishbook/report_key_selection.h"
#include "dishbook/report_output_state.h"
#include "dishbook/report_ranges.h"
#include "help/viewer/help_reset.h"

namespace dishbook {

screen::FreshScreen reset_report_program(const platform::HeadlessSetup& setup) {
  forget_report_output();
  forget_report_run();
  forget_report_key_choice();
  clear_ranges();
  // Help and data both stand on the screen widgets; the screen that the
  // second reset makes is the one in use.
  help::reset_help(setup);
  return data::reset_data(setup);
}

}  // namespace dishbook
