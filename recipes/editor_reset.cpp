/*
 * Clears the editor's own remembered values, then resets the help layer and the data layer, whose
 * fresh screen is handed back.
 */
#include "recipes/editor_reset.h"

#include "data/data_reset.h"
#include "help/help_reset.h"
#include "recipes/editor_screen.h"
#include "recipes/file_name_popup.h"
#include "recipes/import_screen.h"

namespace recipes {

screen::FreshScreen reset_editor(const platform::HeadlessSetup& setup) {
  forget_pane();
  forget_file_popup();
  forget_file_names();
  help::reset_help(setup);
  return data::reset_data(setup);
}

}  // namespace recipes
