/*
 * Gives the menu tests a scratch working directory, a printer, a key script and a way to read the
 * menu window. SetUp starts with the shared services, since the printer is then put into them. A
 * test calls show_title_screen before prompt_form, which reads the window's cells through DVECT.
 */
#include "menu_fixture.h"

#include "menu/prompt_table.h"
#include "menu/title_screen.h"
#include "platform/core/services.h"
#include "runtime/services/printer_device.h"
#include "screen/core/window_stack.h"

namespace menu::testing {

void MenuTest::SetUp() {
  ServicesTest::SetUp();
  platform::services().printer = &printer;
  in_scratch_.emplace(scratch.path());
  platform::testing::make_directory(scratch / "bin");
  vornex_.emplace("VORNEX", scratch / "bin");
}

void MenuTest::TearDown() {
  ServicesTest::TearDown();
  in_scratch_.reset();
}

void MenuTest::press(std::initializer_list<std::string_view> bursts) {
  for (const std::string_view burst : bursts) keys->push_bytes(burst);
}

void MenuTest::at_each_wait(std::function<void(int wait)> look) {
  // The count lives in the closure, so another call to at_each_wait starts again from 1.
  keys->set_before_wait([look = std::move(look), wait = 0]() mutable { look(++wait); });
}

void MenuTest::show_title_screen() {
  CREATE_W(1, 1, 24, 80);
  DRAW_SCREEN();
  FLUSHSCR();
}

std::string MenuTest::prompt_form(int choice) {
  const PROMPT& prompt = kMainPrompts[static_cast<std::size_t>(choice)];
  bool all_highlighted = true;
  bool normal = true;
  for (int k = 0; k < 29; ++k) {
    // A cell is a character byte and an attribute byte, so for a prompt at column 25 the first
    // attribute is byte 49 of the row.
    const std::uint8_t attr = DVECT[static_cast<std::size_t>(prompt.row)][2 * (prompt.col - 1 + k) + 1];
    const bool trigger = static_cast<std::size_t>(k) == trigger_position(prompt.text);
    all_highlighted = all_highlighted && attr == 2;
    normal = normal && attr == (trigger ? 5 : prompt.attr);
  }
  if (all_highlighted) return "highlighted";
  return normal ? "normal" : "mixed";
}

}  // namespace menu::testing
