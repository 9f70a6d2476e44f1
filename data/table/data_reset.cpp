/*
 * Forgets the open tables and the remembered key choices, then resets the screen and returns its
 * result.
 */
#include "data/table/data_reset.h"

#include "data/table/key_selection.h"
#include "data/table/table_internal.h"
#include "screen/widgets/screen_reset.h"

namespace data {

screen::FreshScreen reset_data(const platform::HeadlessSetup& setup) {
  forget_open_tables();
  forget_key_choices();
  return screen::reset_screen(setup);
}

}  // namespace data
