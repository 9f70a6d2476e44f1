/*
 * Gives the steps of a run plain answers from the command interpreter and the keyboard: an exit
 * status with -1 for failure, or whether a key came.
 */
#include "tagsheet/session.h"

#include "platform/keys/unicode_to_cp437.h"

namespace tagsheet {

int Session::run_dos(std::string_view line) {
  const platform::Result<int> status = dos.run(line, handover);
  return status.ok() ? status.value() : -1;
}

bool Session::wait_for_key() { return keys.wait_key().has_value(); }

bool Session::testing_note(std::string_view text, bool wait) {
  if (settings.testing == 0) return true;
  screen.say_on_new_line(platform::cp437_text_of(text));
  return !wait || wait_for_key();
}

}  // namespace tagsheet
