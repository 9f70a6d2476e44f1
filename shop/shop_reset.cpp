/*
 * Resets from the top layer down and passes on the fresh screen the data reset returns.
 */
#include "shop/shop_reset.h"

#include "data/table/data_reset.h"
#include "help/viewer/help_reset.h"
#include "shop/shopping_run.h"

namespace shop {

screen::FreshScreen reset_shop(const platform::HeadlessSetup& setup) {
  forget_run();
  help::reset_help(setup);
  return data::reset_data(setup);
}

}  // namespace shop
