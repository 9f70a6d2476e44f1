/*
 * Takes one run from the command tail to its exit status. The tail is read and its directory
 * captured first; then rounds of loading, label change, printing and emptying repeat until the
 * menu quits or run_once is 'Y'. session.command_line steers them: empty means the menu, and a
 * finished round empties it. Failures are thrown as EndStep and, like the end of input, are caught
 * in run_tagsheet, which cleans up through end_step; only the usage screen returns without it.
 */
#include "tagsheet/main_loop.h"

#include "tagsheet/command_line.h"
#include "tagsheet/label_change.h"
#include "tagsheet/listing_capture.h"
#include "tagsheet/listing_loader.h"
#include "tagsheet/menu.h"
#include "tagsheet/printout.h"
#include "tagsheet/usage_screen.h"

namespace tagsheet {
namespace {

// What ends the rounds.
struct EndStep {
  std::string message;  // why, when something failed
  int exit_code = 0;
};

// A good status passes through, so calls can stand in sequence; a failed one leaves the rounds at
// once with exit status 1.
void fail_if(const platform::Status& status) {
  if (!status.ok()) throw EndStep{"tagsheet: " + status.error().reason, 1};
}

// Both callbacks keep a reference to the session, so the trace must not outlive it.
ParseTrace trace_on(Session& session) {
  return ParseTrace{[&session](std::string_view line) { session.screen.say_on_new_line(line); },
                    [&session] { session.wait_for_key(); }};
}

// Start steps 4 and 5: the command line read, its directory captured.
// False when the usage screen was asked for.
bool read_command_line(Session& session, std::string_view tail) {
  session.command_line = std::string(tail);
  if (tail.empty()) return true;
  RunSettings& settings = session.settings;
  // Must come before the parse, because -q sets it back to 'N' to bring the menu after the
  // printout.
  settings.run_once = 'Y';
  // Looked for ahead of the parse, since the parser shows its steps from the command line itself
  // onwards.
  if (asks_for_testing(tail)) {
    settings.testing = 1;
    session.screen.use_colours(kTestingColours);
    session.screen.clear();
  }
  if (parse_command_line(tail, settings, trace_on(session)) == ParseOutcome::usage_wanted) return false;
  capture_directory(session);
  if (settings.target.empty()) session.command_line = "  ";  // the current directory: still no menu
  return true;
}

// One round of the main loop; false when the program is to end.
bool run_round(Session& session) {
  RunSettings& settings = session.settings;
  session.screen.clear();
  if (session.command_line.empty()) {
    if (run_menu(session) == MenuEnd::quit) return false;
    show_wait_box(session.screen);
  }
  fail_if(load_listing(session));
  if (settings.relabel == 'Y') offer_label_change(session);
  const long records = session.table.count();
  // A negative count is a failed read and ends with 1; zero is a readable but empty listing and
  // ends with 0.
  if (records < 0) fail_if(platform::Error{0, "cannot read " + std::string(kTableFile)});
  if (records == 0) throw EndStep{"tagsheet: no files to list in " + settings.target, 0};
  fail_if(print_listing(session));
  fail_if(session.table.empty());
  session.command_line.clear();  // the menu comes next time
  return settings.run_once != 'Y';
}

Ending end_step(Session& session, const EndStep& why) {
  session.table.close();
  if (session.settings.keep_files != 'Y') erase_temporary_files(session);
  session.screen.use_colours(kNormalColours);
  session.screen.clear();
  return Ending{why.exit_code, why.message, false};
}

}  // namespace

Ending run_tagsheet(Session& session, std::string_view tail) {
  session.settings = RunSettings{};
  // Files kept with -k therefore last only until the next start.
  erase_temporary_files(session);
  session.screen.clear();
  try {
    if (!read_command_line(session, tail)) {
      show_usage_screen(session.screen);
      return Ending{0, "", true};
    }
    fail_if(session.table.set_up());
    while (run_round(session)) {
    }
  } catch (const EndStep& why) {
    return end_step(session, why);
  } catch (const InputEnded&) {
    // Input that runs out is a normal end: status 0 and no message.
    return end_step(session, EndStep{});
  }
  return end_step(session, EndStep{});
}

}  // namespace tagsheet
