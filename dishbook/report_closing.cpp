// Closing a report: the last line ended, the destination handed over, the
// end-of-report prompt on the screen.
#include "dishbook/report_output.h"
#include "dishbook/report_output_state.h"
#include "runtime/services/message_line.h"
#include "screen/core/drawing.h"
#include "screen/core/key_codes.h"
#include "screen/core/keyboard.h"
#include "screen/core/window_stack.h"

namespace dishbook {
namespace {

// Closes the report, handing it over when it is `whole`.
void finish_report(bool whole) {
  ReportOutput& output = report_output();
  RPT_PRINTF("\n");
  if (output.stream && !whole) {
    output.stream->abandon();
    output.stream.reset();
  }
  if (output.stream) {
    const platform::Status closed = output.stream->close();
    output.stream.reset();
    if (!closed.ok()) ERRMSG("%s", runtime::message_with_reason("Printing Error ... ", closed.error().reason).c_str());
  }
  if (output.destination == dishbook::kScreen) {
    if (!dishbook::output_stopped()) {
      FDISP_W(24, 55, 2, 80, "End of Report - hit CR");
      while (INCHAR() != screen::key_code::enter) {
      }
    }
    DELETE_W();
    output.stop_key = screen::key_code::enter;
  }
  output.length = 0;
  output.screen_row = 1;
  output.column = 1;
}

}  // namespace

void abandon_report() { finish_report(false); }

}  // namespace dishbook

void CLOSE_REPORT() { dishbook::finish_report(true); }
