// The print run and its pages.
#include "dishbook/recipe_report.h"

#include <cstring>
#include <optional>

#include "data/table/recipe_table.h"
#include "data/table/status_messages.h"
#include "data/table/table_access.h"
#include "dishbook/date_picture.h"
#include "dishbook/report_output.h"
#include "dishbook/report_output_state.h"
#include "dishbook/report_progress.h"
#include "dishbook/report_ranges.h"
#include "runtime/services/message_line.h"
#include "screen/core/key_codes.h"
#include "screen/core/keyboard.h"

namespace dishbook {
namespace {

constexpr std::size_t kRemarksWidth = sizeof(RECIPE_REC::REMARKS);

ReportRun the_run;

// Esc typed while the report runs ends it; other keys typed are dropped.
bool abort_requested() {
  if (INCHAR_NOWAIT() != screen::key_code::esc) return false;
  ERRMSG("Report Program Aborted");
  return true;
}

// Prints line ends until the page has all its lines.
void fill_page(ReportRun& run) {
  while (run.line++ < kPageLines) RPT_NEWLINE(1);
}

// A recipe whose remarks differ from those of the recipe before it starts
// on a page of its own.
void break_on_new_remarks(ReportRun& run) {
  if (run.first_recipe) {
    std::memcpy(run.previous_remarks, REPORT_RECORD.REMARKS, kRemarksWidth);
    run.first_recipe = false;
    return;
  }
  if (std::strncmp(REPORT_RECORD.REMARKS, run.previous_remarks, kRemarksWidth) == 0) return;
  std::memcpy(run.previous_remarks, REPORT_RECORD.REMARKS, kRemarksWidth);
  fill_page(run);
}

void print_if_in_range(ReportRun& run) {
  if (IN_RANGE() == 0) return;
  break_on_new_remarks(run);
  if (run.line + kBlockLines > kPageLines) REPORT_HEADING();
  PRINT_RECIPE();
}

// The last page filled to its 65th line; closing the report ends the 66th.
void end_fill(ReportRun& run) {
  for (++run.line; run.line <= kPageLines - 1; ++run.line) RPT_NEWLINE(1);
}

}  // namespace

ReportRun& report_run() { return the_run; }

void forget_report_run() { the_run = ReportRun{}; }

}  // namespace dishbook

void PRINT_REPORT() {
  const std::int16_t opened = OPEN_REPORT();
  if (opened == 0) return;
  data::use_tables_for_reading_only();  // a report changes no recipe
  const std::int16_t handle = RECIPE_OPEN(data::kMustExist);
  if (handle < 0) {
    // A table that is there but cannot be opened is told with its reason.
    if (handle != data::kTblReported) ERRMSG("%s", data::recipe_open_failure(handle).c_str());
    dishbook::abandon_report();
    return;
  }
  // A run to the printer or a disk file shows where it is; one on the
  // screen shows its pages.
  std::optional<dishbook::ProgressLine> progress;
  if (opened != dishbook::kScreen + 1) progress.emplace(dishbook::report_output().path);
  dishbook::ReportRun& run = dishbook::report_run();
  run.first_recipe = true;
  run.page = 1;
  TBL_SELINX(handle, run.selected_key);
  REPORT_HEADING();
  std::int16_t read = TBL_RESET(handle, &REPORT_RECORD);
  bool stopped = false;
  while (read == data::kTblOk) {
    // The table is not kept locked while the page is printed (a screen
    // page waits for the user).
    TBL_ULCKREC(handle);
    if (progress) progress->show(REPORT_RECORD);
    stopped = dishbook::abort_requested();
    if (stopped) break;
    dishbook::print_if_in_range(run);
    read = TBL_NEXT(handle, &REPORT_RECORD);
  }
  // A read that failed is told; the end of the table (of an empty one: no
  // record) is not. A report cut short replaces no file.
  const bool ended = read == data::kTblEnd || read == data::kTblNoRecord;
  if (!ended) RPT_STATUS(read);
  const bool whole = !stopped && ended;
  dishbook::end_fill(run);
  progress.reset();
  if (whole) {
    CLOSE_REPORT();
  } else {
    dishbook::abandon_report();
  }
  TBL_CLOSE(handle);
}

void REPORT_HEADING() {
  dishbook::ReportRun& run = dishbook::report_run();
  dishbook::fill_page(run);
  RPT_NEWLINE(1);
  RPT_TAB(34);
  dishbook::print_text("PANTRIX RECIPES");
  RPT_NEWLINE(1);
  RPT_TAB(10);
  dishbook::print_text(FMT_DATE(nullptr, "MMM-DD-YY"));
  RPT_TAB(69);
  RPT_PRINTF("Page %3d", run.page);
  RPT_NEWLINE(3);
  run.line = dishbook::kHeadingLines;
  ++run.page;
}
