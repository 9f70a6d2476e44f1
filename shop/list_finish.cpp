#include "shop/list_finish.h"

#include <cstdio>
#include <optional>
#include <string>

#include "platform/keys/keys_in_use.h"
#include "platform/video/console.h"
#include "platform/keys/console_input.h"
#include "platform/core/clock.h"
#include "platform/core/status.h"
#include "runtime/services/message_line.h"
#include "screen/core/keyboard.h"
#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"
#include "shop/grocery_list_file.h"
#include "shop/shopping_run.h"

namespace shop {
namespace {

using platform::console_move_to;
using platform::console_print;
using platform::kConsoleBright;

// Console rows are 0-based here: the heading is the console's first row.
constexpr int kHeadingRow = 0;
constexpr int kNotesHeaderRow = 1;
constexpr int kFirstNoteRow = 4;
constexpr int kLastNoteRow = 22;  // a note typed below it starts a fresh page
constexpr std::size_t kReportWidth = 74;  // columns 4-77 of a report line
const char* const kRuler = "---------1---------2---------3---------4---------5---------6---------7--";

void draw_notes_header() {
  console_move_to(kNotesHeaderRow, 21);
  console_print("Tap Enter on a blank line to exit.", kConsoleBright);
  console_move_to(kNotesHeaderRow + 1, 0);
  console_print(kRuler);
  console_move_to(kFirstNoteRow, 0);
}

// One note at `row`: typed, then shown numbered over what was typed and
// written to the list. False at the empty line that ends the notes.
bool take_note(int row) {
  const std::optional<std::string> note =
      platform::console_read_line(platform::key_source(), kLineCapacity);
  if (!note || note->empty()) return false;
  ShoppingRun& state = run();
  char number[16];
  std::snprintf(number, sizeof number, "%3d:  ", state.line_counter);
  console_move_to(row, 0);
  console_print(number + *note + "\n");
  write_list(numbered_line(state.line_counter, *note));
  return true;
}

void take_notes() {
  ShoppingRun& state = run();
  ++state.line_counter;
  int row = kFirstNoteRow;
  while (take_note(row)) {
    ++state.line_counter;
    row = platform::console_cursor().row;
    if (row > kLastNoteRow) {
      platform::console_clear();
      draw_notes_header();
      row = kFirstNoteRow;
    }
  }
}

// Tells that the list could not be written, and waits for Enter. False
// when there is nothing to tell.
bool report_list_error() {
  const platform::Status& error = run().list_error;
  if (error.ok()) return false;
  // The reason first, then the list's name, its end kept: whatever their
  // length, each line fits the screen and the reason is seen.
  platform::console_clear();
  console_move_to(10, 4);
  // "cannot write NAME: why": the name stands on the next line.
  console_print("\aThe grocery list could not be written: " + platform::bare_reason(error.error().reason),
                kConsoleBright);
  console_move_to(11, 4);
  console_print(runtime::path_in(run().list_name, kReportWidth));
  console_move_to(12, 4);
  console_print("A list of that name keeps what it held before.");
  console_move_to(14, 4);
  console_print("Tap ENTER to go on. ");
  platform::console_read_line(platform::key_source(), kLineCapacity);
  return true;
}

}  // namespace
}  // namespace shop

void LIST_FINISH() {
  using namespace shop;
  FLUSHSCR();
  console_move_to(kHeadingRow, 9);
  console_print("Now please enter any Notes, or any number of additional Items.", kConsoleBright);
  draw_notes_header();
  CURSOR(-1);
  take_notes();
  write_list(list_footer(run().list_name, platform::clock().now()));
  close_list();
  if (!report_list_error()) offer_printing();
}
