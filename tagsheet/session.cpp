/*
 * Runs DOS commands with the terminal handed over, folding a failed start into -1, and shows
 * testing notes.
 */
#include "tagsheet/session.h"

namespace tagsheet {

int Session::run_dos(std::string_view line) {
  const platform::Result<int> status = dos.run(line, handover);
  return status.ok() ? status.value() : -1;
}

void Session::testing_note(std::string_view text, bool wait) {
  if (settings.testing == 0) return;
  screen.say_on_new_line(text);
  if (wait) wait_for_key();
}

}  // namespace tagsheet
