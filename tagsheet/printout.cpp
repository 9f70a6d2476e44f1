#include "tagsheet/printout.h"

#include <string>
#include <vector>

#include "platform/dos/dos_file_names.h"
#include "platform/files/text_file_replacement.h"
#include "tagsheet/listing_text.h"

namespace tagsheet {
namespace {

constexpr std::string_view kPrinterDevices[] = {"PRN", "LPT1", "LPT2"};

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// A failure on row 24 with the bell, until a key is tapped.
void tell_failure(Session& session, const std::string& what) {
  session.screen.clear_area(24, 0, 24, 79);
  session.screen.say(24, 1, (what + "  Tap a key ").substr(0, 78));
  session.screen.say_at_cursor("\a");
  session.wait_for_key();
  session.screen.clear_area(24, 0, 24, 79);
}

platform::Status send_to_printer(Session& session, const std::string& bytes) {
  platform::Result<std::unique_ptr<platform::PrintJob>> job = session.printer.open_job();
  if (!job.ok()) return job.error();
  const platform::Status written = job.value()->write(bytes);
  const platform::Status closed = job.value()->close();
  return written.ok() ? closed : written;
}

void to_printer(Session& session, const std::vector<std::string>& lines) {
  CellScreen& screen = session.screen;
  screen.clear();
  screen.single_box(4, 0, 6, 78);
  screen.say(5, 5, "Setting up a printout for the contents of " + session.settings.target);
  screen.say(9, 5, "PLEASE MAKE SURE THAT THE PRINTER IS READY, THEN TAP A KEY TO GO ON");
  screen.say(23, 2, " .BAK files and the like are ignored.");
  session.wait_for_key();
  screen.clear_area(20, 1, 23, 77);
  const RunSettings& settings = session.settings;
  const std::string bytes = printer_bytes(lines, settings.margin, settings.epson == 'Y', settings.eject == 'Y');
  if (const platform::Status printed = send_to_printer(session, bytes); !printed.ok()) {
    tell_failure(session, "The printer did not take the listing: " + printed.error().reason);
  }
}

platform::Status write_file(const std::string& name, const std::vector<std::string>& lines) {
  const platform::Result<std::string> path = platform::linux_path_of(name, platform::Settings());
  if (!path.ok()) return path.error();
  platform::Result<platform::TextFileReplacement> file = platform::TextFileReplacement::open(path.value());
  if (!file.ok()) return file.error();
  for (const std::string& line : lines) {
    if (platform::Status written = file.value().write(line + "\n"); !written.ok()) return written;
  }
  return file.value().commit();
}

void to_file(Session& session, const std::vector<std::string>& lines) {
  session.settings.out_file = trimmed(session.settings.out_file);
  const std::string& name = session.settings.out_file;
  session.screen.clear();
  session.screen.say(2, 0, " Transmitting to " + name + "  Please wait.  ");
  session.screen.present();  // shown while the listing is written
  // The printer device takes the plain listing: no margin, no printer codes.
  const platform::Status sent = names_printer_device(name)
                                    ? send_to_printer(session, printer_bytes(lines, 0, false, false))
                                    : write_file(name, lines);
  if (!sent.ok()) tell_failure(session, "The listing was not written to " + name + ": " + sent.error().reason);
}

void to_screen(Session& session, const std::vector<std::string>& lines) {
  CellScreen& screen = session.screen;
  screen.clear();
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  screen.say_at_cursor(text);
  screen.clear_area(24, 10, 24, 60);
  screen.say(24, 15, " Please tap a key to continue ");
  screen.hide_cursor();
  session.wait_for_key();
  screen.clear();
  screen.show_cursor();
}

}  // namespace

bool names_printer_device(std::string_view file_name) {
  std::string_view name = file_name;
  if (name.ends_with(':')) name.remove_suffix(1);
  for (std::string_view device : kPrinterDevices) {
    if (platform::same_ignoring_case(name, device)) return true;
  }
  return false;
}

platform::Status print_listing(Session& session) {
  RunSettings& settings = session.settings;
  const platform::Result<std::vector<std::string>> names = session.table.names(settings.use_index != 'N');
  if (!names.ok()) return names.error();
  const long records = session.table.count();
  const std::vector<std::string> lines =
      listing_lines(settings.volume, settings.target, names.value(), settings.columns, records, session.clock.now());
  if (settings.dest == 'P') {
    to_printer(session, lines);
  } else if (settings.dest == 'F') {
    to_file(session, lines);
  } else {
    settings.dest = 'S';
    to_screen(session, lines);
  }
  return {};
}

}  // namespace tagsheet
