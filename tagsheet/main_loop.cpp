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

// A failure that ends the run at once.
RunEnd failed(const platform::Status& status) { return RunEnd{1, "tagsheet: " + status.error().reason}; }

ParseTrace trace_on(Session& session) {
  return ParseTrace{[&session](std::string_view line) { session.screen.say_on_new_line(line); },
                    [&session] { return session.wait_for_key(); }};
}

// What the command line asks for.
enum class CommandLine { go_on, usage };

// Start steps 4 and 5: the command line read, its directory captured.
StepEnd read_command_line(Session& session, std::string_view tail, std::string_view target, CommandLine* asked) {
  *asked = CommandLine::go_on;
  session.command_line = std::string(tail);
  if (!target.empty() && session.command_line.empty()) session.command_line = "  ";
  if (session.command_line.empty()) return std::nullopt;
  RunSettings& settings = session.settings;
  settings.run_once = 'Y';
  if (asks_for_testing(tail)) {
    settings.testing = 1;
    session.screen.use_colours(kTestingColours);
    session.screen.clear();
  }
  switch (parse_command_line(tail, settings, trace_on(session))) {
    case ParseOutcome::usage_wanted:
      *asked = CommandLine::usage;
      return std::nullopt;
    case ParseOutcome::input_ended:
      return input_ended();
    case ParseOutcome::settings_read:
      break;
  }
  if (!target.empty()) settings.target = std::string(target);
  if (StepEnd end = capture_directory(session)) return end;
  if (settings.target.empty()) session.command_line = "  ";  // the current directory: still no menu
  return std::nullopt;
}

// One round of the main loop; an end when the program is to end.
StepEnd run_round(Session& session) {
  RunSettings& settings = session.settings;
  session.screen.clear();
  if (session.command_line.empty()) {
    if (run_menu(session) == MenuEnd::quit) return RunEnd{};
    show_wait_box(session.screen);
  }
  if (StepEnd end = load_listing(session)) return end;
  if (settings.relabel == 'Y') {
    if (StepEnd end = offer_label_change(session)) return end;
  }
  const long records = session.table.count();
  if (records < 0) return failed(platform::Error{0, "cannot read " + std::string(kTableFile)});
  if (records == 0) {
    // A directory that could not be listed is a failure; one without files is not.
    if (!session.failure.empty()) return RunEnd{1, session.failure};
    return RunEnd{0, "tagsheet: no files to list in " + settings.target};
  }
  if (StepEnd end = print_listing(session)) return end;
  if (const platform::Status emptied = session.table.empty(); !emptied.ok()) return failed(emptied);
  session.command_line.clear();  // the menu comes next time
  if (settings.run_once == 'Y') return RunEnd{};
  return std::nullopt;
}

Ending end_step(Session& session, RunEnd why) {
  session.table.close();
  if (session.settings.keep_files != 'Y') erase_temporary_files(session);
  session.screen.use_colours(kNormalColours);
  session.screen.clear();
  // A printout that failed on the way ends the run with its failure.
  if (why.exit_code == 0 && why.message.empty() && !session.failure.empty()) why = RunEnd{1, session.failure};
  return Ending{why.exit_code, why.message, false};
}

// The start and the rounds, up to the end they come to.
RunEnd run_steps(Session& session, std::string_view tail, std::string_view target, bool* usage_shown) {
  CommandLine asked = CommandLine::go_on;
  if (StepEnd end = read_command_line(session, tail, target, &asked)) return *end;
  if (asked == CommandLine::usage) {
    *usage_shown = true;
    return RunEnd{};
  }
  if (const platform::Status set_up = session.table.set_up(); !set_up.ok()) return failed(set_up);
  for (;;) {
    if (StepEnd end = run_round(session)) return *end;
  }
}

}  // namespace

Ending run_tagsheet(Session& session, std::string_view tail, std::string_view target) {
  session.settings = RunSettings{};
  session.failure.clear();
  erase_temporary_files(session);
  session.screen.clear();
  bool usage_shown = false;
  const RunEnd end = run_steps(session, tail, target, &usage_shown);
  if (usage_shown) {
    show_usage_screen(session.screen);
    return Ending{0, "", true};
  }
  return end_step(session, end);
}

}  // namespace tagsheet
