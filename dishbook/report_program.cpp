/*
 * Runs the report program from its start to the hand-over to "pantrix". The screen, help file and
 * ranges are set up once, then the menu loops until the user leaves it. Key and range choices
 * print nothing themselves: they change shared records that a later print run reads.
 */
#include "dishbook/report_program.h"

#include <array>

#include "data/table/recipe_table.h"
#include "dishbook/recipe_report.h"
#include "dishbook/report_key_selection.h"
#include "dishbook/report_output.h"
#include "dishbook/report_ranges.h"
#include "help/viewer/help_editor.h"
#include "help/viewer/help_viewer.h"
#include "runtime/services/chaining.h"
#include "screen/core/drawing.h"
#include "screen/widgets/field_entry.h"
#include "screen/widgets/option_list.h"
#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"

namespace {

constexpr std::int16_t kMenuHelp = 1;
constexpr std::int16_t kPaperLines = 66;
constexpr std::int16_t kPaperWidth = 80;

// The values are positions in kMenuChoices, so both must keep the same order.
enum Choice : std::int16_t { kPrint, kPaper, kKey, kRanges, kExit };

constexpr std::array<OPTREC, 6> kMenuChoices = {{
    {9, 30, "Print the report"},
    {11, 30, "Check paper alignment"},
    {13, 30, "Select alternate key"},
    {15, 30, "Range selections"},
    {17, 30, "eXit"},
    {3, 5, nullptr},
}};

}  // namespace

void MAIN() {
  REPORT_START();
  REPORT_MENU();
  RESETSCR();
  CHAIN("", "pantrix");
}

void REPORT_START() {
  OPEN_HELP("VORNEX", "dishbook.hlp");
  CREATE_W(1, 1, 24, 80);
  INSTOS = 0;
  help::name_editor_from_environment();
  COLOUR = MONITOR == 0 ? screen::kMonochromePalette : screen::kColourPalette;
  BOX_W(2, 1, 1, 22, 80);
  DISP_W(1, 32, 2, " PANTRIX Recipes ");
  dishbook::clear_ranges();
  RECIPE_LAYOUT();
}

void REPORT_MENU() {
  for (;;) {
    switch (DO_OPTIONS(kMenuChoices.data(), kPrint, kMenuHelp)) {
      case kPrint:
        PRINT_REPORT();
        break;
      case kPaper:
        PAPER_TEST(kPaperLines, kPaperWidth);
        break;
      case kKey:
        // The key number stays in the run record and orders later reports until another is chosen.
        dishbook::report_run().selected_key = REPORT_KEY_SELECT(dishbook::REPORT_KEY_LABELS, dishbook::kReportKeyCount);
        break;
      case kRanges:
        RANGE_MENU();
        break;
      default:  // eXit and Esc
        return;
    }
  }
}
