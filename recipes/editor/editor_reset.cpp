/*
 * Clears the editor's remembered state through its modules' own forget calls, then resets help and
 * data with the same setup; the data reset supplies the FreshScreen.
 */
#include "recipes/editor/editor_reset.h"

#include "data/table/data_reset.h"
#include "help/viewer/help_reset.h"
#include "recipes/editor/editor_screen.h"
#include "recipes/editor/file_name_popup.h"
#include "recipes/editor/find_mode.h"
#include "recipes/editor/import_screen.h"

namespace recipes {

screen::FreshScreen reset_editor(const platform::HeadlessSetup& setup) {
  forget_pane();
  forget_file_popup();
  forget_find();
  forget_file_names();
  help::reset_help(setup);
  return data::reset_data(setup);
}

}  // namespace recipes
