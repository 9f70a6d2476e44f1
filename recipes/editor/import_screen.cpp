/*
 * Runs the import and export dialogs from the file name to the closing message. An import goes in
 * two steps: a survey reads the file and counts what does not fit, then, once the user has chosen
 * what to do about it, import_recipes gets the table and that same survey. Each wait notice is a
 * window that please_wait opens and its caller must close with DELETE_W before showing a result.
 * The names typed last are kept for the run.
 */
#include "recipes/editor/import_screen.h"

#include <optional>
#include <string>
#include <vector>

#include "data/table/status_messages.h"
#include "recipes/editor/file_name_popup.h"
#include "recipes/editor/help_numbers.h"
#include "recipes/transfer/recipe_export.h"
#include "recipes/transfer/recipe_import.h"
#include "recipes/editor/report_window.h"
#include "runtime/services/message_line.h"
#include "screen/core/drawing.h"
#include "screen/core/keyboard.h"
#include "screen/core/window_stack.h"

namespace recipes {
namespace {

constexpr const char* kDefaultExportName = "recipes.mmf";

std::string import_name;  // the name typed last, offered again
std::string export_name = kDefaultExportName;

// A notice in a small window while the table is written.
void please_wait(const char* what) {
  CREATE_W(22, 1, 3, 80);
  BORDER_W(0, 1);
  DISP_W(2, 25, 1, "%s ... Please Wait", what);
  // The long work that follows reads no key, so the notice is brought to the screen here, before
  // it starts.
  screen::bring_screen_up_to_date();
}

std::string recipes_count(int count) { return std::to_string(count) + (count == 1 ? " recipe" : " recipes"); }

// The choice for the recipes that do not fit: asked when there are any.
std::optional<Overflow> overflow_for(const ImportSurvey& survey) {
  // With nothing to cut, kCut serves as a plain "go on" and no question is asked. An empty result
  // is kept for the user who backs out.
  if (survey.not_fitting == 0) return Overflow::kCut;
  // The verb follows the number that do not fit, the noun the total: "1 of 12 recipes does not fit
  // the recipe table:".
  const std::string heading = std::to_string(survey.not_fitting) + " of " + recipes_count(survey.recipes) +
                              (survey.not_fitting == 1 ? " does" : " do") + " not fit the recipe table:";
  return choose_overflow(heading, survey.report);
}

}  // namespace

void import_on_screen(std::int16_t table) {
  const std::optional<std::string> name = ask_file_name(" Import MealMaster Recipes ", import_name, kImportFileHelp);
  if (!name) return;
  // Kept before the file is read, so a mistyped name is offered again for correction.
  import_name = *name;
  ImportSurvey survey;
  please_wait("Reading");
  const platform::Result<int> read = survey_import_file(*name, survey);
  // Closed ahead of the checks, so that success and failure alike leave no notice behind.
  DELETE_W();
  if (!read.ok()) {
    ERRMSG("%s", runtime::message_with_reason("Cannot read ", read.error().reason).c_str());
    return;
  }
  if (read.value() == 0) {
    ERRMSG("%s holds no MealMaster recipe", name->c_str());
    return;
  }
  // The table has not been handed to anything yet, so backing out here leaves it as it was.
  const std::optional<Overflow> overflow = overflow_for(survey);
  if (!overflow) {
    ERRMSG("Nothing imported");
    return;
  }
  if (survey.replaced > 0) ERRMSG("%d characters that the recipe table cannot hold became \"?\"", survey.replaced);
  please_wait("Importing");
  const ImportOutcome outcome = import_recipes(table, {*name}, survey, {*overflow, false}, nullptr);
  DELETE_W();
  // A file that cannot be read is reported by a text reason, a table failure by a status number,
  // so the two are told in different ways.
  if (!outcome.read_failure.empty()) {
    ERRMSG("%s", runtime::message_with_reason("Nothing imported, cannot read ", outcome.read_failure).c_str());
    return;
  }
  if (outcome.failure != 0) {
    SCRN_STATUS(outcome.failure);
    ERRMSG("Nothing imported");
    return;
  }
  ERRMSG("%s", outcome_line(outcome).c_str());
}

void export_on_screen(std::int16_t table) {
  const std::optional<std::string> name = ask_file_name(" Export To MealMaster ", export_name, kExportFileHelp);
  if (!name) return;
  export_name = *name;
  please_wait("Exporting");
  const platform::Result<int> written = export_recipes(table, *name);
  DELETE_W();
  if (!written.ok()) {
    ERRMSG("%s", runtime::message_with_reason("Not written: ", written.error().reason).c_str());
    return;
  }
  ERRMSG("%s written to %s", recipes_count(written.value()).c_str(), name->c_str());
}

void forget_file_names() {
  import_name.clear();
  // Goes back to the default name, not to an empty one, as at the start of the run.
  export_name = kDefaultExportName;
}

}  // namespace recipes
