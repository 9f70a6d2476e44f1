/*
 * Lays out the loaded listing table as lines of text once and hands them to one of three outputs.
 * print_listing reads the names in the wanted order, adds the heading and chooses the output by
 * settings.dest. The printer path waits for a key before it sends anything, the screen path waits
 * after showing the lines, and the file path goes to the printer after all when the file name is a
 * printer device. When printer or file fails, tell_failure reports it and leaves a message in
 * session.failure; the run goes on after the key, while a wait that finds no key ends it.
 */
#include "tagsheet/printout.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/dos/dos_file_names.h"
#include "platform/files/text_file_replacement.h"
#include "platform/keys/unicode_to_cp437.h"
#include "tagsheet/listing_text.h"
#include "tagsheet/trimmed.h"

namespace tagsheet {
namespace {

constexpr std::string_view kPrinterDevices[] = {"PRN", "LPT1", "LPT2"};

// A failure line starts at column 1 of row 24, so 78 characters fill columns 1 to 78 and leave the
// last column, 79, free.
constexpr std::size_t kLineRoom = 78;

// A failure on row 24 with the bell, until a key is tapped; the run's
// exit status becomes 1. False when no key came.
bool tell_failure(Session& session, std::string_view what, const platform::Error& error, std::string_view name) {
  const std::string reason = platform::bare_reason(error.reason);
  const std::string line = failure_line(what, reason, name);
  // Keeps the name whole, unlike the shortened line on the screen; main converts the message for
  // the error stream at the end.
  session.failure = "tagsheet: " + std::string(what) + " " + std::string(name) + ": " + reason;
  session.screen.clear_area(24, 0, 24, 79);
  session.screen.say(24, 1, line);
  session.screen.say_at_cursor("\a");
  const bool key = session.wait_for_key();
  session.screen.clear_area(24, 0, 24, 79);
  return key;
}

platform::Status send_to_printer(Session& session, const std::string& bytes) {
  platform::Result<std::unique_ptr<platform::PrintJob>> job = session.printer.open_job();
  if (!job.ok()) return job.error();
  const platform::Status written = job.value()->write(bytes);
  const platform::Status closed = job.value()->close();
  // The job is closed even after a failed write. The write's failure is then the one reported, and
  // a failure to close counts only when the write went well.
  return written.ok() ? closed : written;
}

StepEnd to_printer(Session& session, const std::vector<std::string>& lines) {
  CellScreen& screen = session.screen;
  screen.clear();
  screen.single_box(4, 0, 6, 78);
  screen.say(5, 5, "Setting up a printout for the contents of " + platform::cp437_text_of(session.settings.target));
  screen.say(9, 5, "PLEASE MAKE SURE THAT THE PRINTER IS READY, THEN TAP A KEY TO GO ON");
  screen.say(23, 2, " .BAK files and the like are ignored.");
  if (!session.wait_for_key()) return input_ended();
  screen.clear_area(20, 1, 23, 77);
  const RunSettings& settings = session.settings;
  const std::string bytes = printer_bytes(lines, settings.margin, settings.epson == 'Y', settings.eject == 'Y');
  if (const platform::Status printed = send_to_printer(session, bytes); !printed.ok()) {
    if (!tell_failure(session, "cannot print to", printed.error(), "PRN")) return input_ended();
  }
  return std::nullopt;
}

platform::Status write_file(const std::string& name, const std::vector<std::string>& lines) {
  const platform::Result<std::string> path = platform::linux_path_of(name, platform::Settings());
  if (!path.ok()) return path.error();
  platform::Result<platform::TextFileReplacement> file = platform::TextFileReplacement::open(path.value());
  if (!file.ok()) return file.error();
  for (const std::string& line : lines) {
    // A failed write returns before commit, which is reached only when every line has been
    // written.
    if (platform::Status written = file.value().write(line + "\n"); !written.ok()) return written;
  }
  return file.value().commit();
}

StepEnd to_file(Session& session, const std::vector<std::string>& lines) {
  // The trimmed name goes back into the settings, so the device test, the file and any failure
  // message use the same text.
  session.settings.out_file = trimmed(session.settings.out_file);
  const std::string& name = session.settings.out_file;
  session.screen.clear();
  session.screen.say(2, 0, " Transmitting to " + platform::cp437_text_of(name) + "  Please wait.  ");
  session.screen.present();  // shown while the listing is written
  // The printer device takes the plain listing: no margin, no printer codes.
  const bool printer = names_printer_device(name);
  const platform::Status sent =
      printer ? send_to_printer(session, printer_bytes(lines, 0, false, false)) : write_file(name, lines);
  if (!sent.ok() && !tell_failure(session, printer ? "cannot print to" : "cannot write", sent.error(), name)) {
    return input_ended();
  }
  return std::nullopt;
}

// The listing as console text: the lines are the program's code page 437
// text, without control codes; their line ends are its own.
StepEnd to_screen(Session& session, const std::vector<std::string>& lines) {
  CellScreen& screen = session.screen;
  screen.clear();
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  screen.say_at_cursor(text);
  screen.clear_area(24, 10, 24, 60);
  screen.say(24, 15, " Please tap a key to continue ");
  screen.hide_cursor();
  // The cursor is shown again before the result is looked at, so it comes back even when no key
  // came.
  const bool key = session.wait_for_key();
  screen.clear();
  screen.show_cursor();
  return key ? StepEnd() : StepEnd(input_ended());
}

}  // namespace

bool names_printer_device(std::string_view file_name) {
  std::string_view name = file_name;
  // One colon at the end is dropped and the rest must match whole: "lpt1:" is the printer, while
  // "LPT1.TXT" is an ordinary file.
  if (name.ends_with(':')) name.remove_suffix(1);
  for (std::string_view device : kPrinterDevices) {
    if (platform::same_ignoring_case(name, device)) return true;
  }
  return false;
}

std::string failure_line(std::string_view what, std::string_view reason, std::string_view name) {
  const std::string head = std::string(reason) + ": " + std::string(what) + " ";
  // Converted before it is measured, because code page 437 takes one byte for each character cell
  // and UTF-8 may take several.
  std::string shown = platform::cp437_text_of(name);
  if (head.size() + shown.size() > kLineRoom) {
    constexpr std::string_view kCut = "...";
    // With the reason "Permission denied" and "cannot write", head has 32 characters. A name of up
    // to 46 is shown whole; a longer one becomes "..." and its last 43. The comparison comes first
    // because the sizes are unsigned: a head of 75 or more would otherwise wrap round to a huge
    // room.
    const std::size_t room = kLineRoom > head.size() + kCut.size() ? kLineRoom - head.size() - kCut.size() : 0;
    shown = std::string(kCut) + shown.substr(shown.size() - std::min(room, shown.size()));
  }
  return (head + shown).substr(0, kLineRoom);
}

StepEnd print_listing(Session& session) {
  RunSettings& settings = session.settings;
  const platform::Result<std::vector<std::string>> names = session.table.names(settings.use_index != 'N');
  if (!names.ok()) return RunEnd{1, "tagsheet: " + names.error().reason};
  const long records = session.table.count();
  // The heading names the directory as DIR named it, in code page 437.
  const std::vector<std::string> lines = listing_lines(settings.volume, platform::cp437_text_of(settings.target),
                                                       names.value(), settings.columns, records, session.clock.now());
  if (settings.dest == 'P') return to_printer(session, lines);
  if (settings.dest == 'F') return to_file(session, lines);
  // Any destination other than 'P' or 'F' is treated as the screen, and the setting is changed to
  // say so.
  settings.dest = 'S';
  return to_screen(session, lines);
}

}  // namespace tagsheet
