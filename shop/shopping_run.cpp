/*
 * Holds the one run state in a function-local static, made at the first call of run().
 */
#include "shop/shopping_run.h"

namespace shop {

ShoppingRun& run() {
  static ShoppingRun state;
  return state;
}

void forget_run() { run() = ShoppingRun{}; }

void write_list(std::string_view text) {
  ShoppingRun& state = run();
  // The first error is kept: later text is dropped, not written after a gap.
  if (!state.list || !state.list_error.ok()) return;
  state.list_error = state.list->write(text);
}

}  // namespace shop
