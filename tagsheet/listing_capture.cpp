#include "tagsheet/listing_capture.h"

#include "platform/command/command_words.h"
#include "platform/core/status.h"
#include "platform/dos/directory_entries.h"
#include "platform/dos/listing_place.h"
#include "platform/files/file_system.h"
#include "platform/keys/unicode_to_cp437.h"
#include "tagsheet/trimmed.h"
#include "tagsheet/work_file_path.h"

namespace tagsheet {
namespace {

constexpr std::uint8_t kDoubleBar = 186;

// Something stands under the name: a file, a folder, or a link (which
// exists() follows, and may lead nowhere).
bool taken(const std::string& path) {
  platform::FileSystem& disk = platform::file_system();
  return disk.exists(path) || disk.link_end(path) != path;
}

// Why DIR cannot list `target`, as DOS says it (or the system's reason for
// a folder that may not be read); empty when it can.
std::string why_not_listed(Session& session, const std::string& target) {
  const platform::Result<platform::ListingPlace> place = platform::listing_place(target, session.dos.settings());
  if (!place.ok()) return place.error().reason;
  const auto entries = platform::read_directory_entries(place.value().directory);
  if (entries.ok()) return {};
  return platform::bare_reason(entries.error().reason);  // "cannot read the directory X: Permission denied"
}

}  // namespace

std::string capture_command(std::string_view target) {
  // An empty target is left out altogether, not quoted, so DIR gets no empty argument.
  const std::string place = target.empty() ? std::string() : platform::quoted_argument(target);
  return "DIR " + place + " > " + std::string(kCaptureFile);
}

StepEnd capture_directory(Session& session) {
  session.settings.target = trimmed(session.settings.target);
  const std::string command = capture_command(session.settings.target);
  session.testing_note(command, false);
  if (!session.testing_note("The message sent to DOS for the Directory Listing in file tmpdir.$$$", true)) {
    return input_ended();
  }
  // Made afresh, never through what stands under the name.
  const std::string capture = work_file_path(kCaptureFile);
  if (taken(capture)) platform::file_system().remove(capture);
  session.run_dos(command);
  const std::string why = why_not_listed(session, session.settings.target);
  if (!why.empty()) {
    const std::string& target = session.settings.target;
    const std::string shown = target.empty() ? "the current directory" : "'" + target + "'";
    session.failure = "tagsheet: cannot list " + shown + ": " + why;
  }
  return std::nullopt;
}

void erase_temporary_files(Session& session) {
  for (std::string_view name : kTemporaryFiles) {
    const std::string path = work_file_path(name);
    if (!taken(path)) continue;
    session.run_dos("ERASE " + std::string(name));
    if (taken(path)) platform::file_system().remove(path);  // a link ERASE passed over
  }
}

void show_wait_box(CellScreen& screen) {
  screen.clear_area(21, 1, 23, 76);
  screen.say(22, 10, "> Please wait during processing of the directory data < ");
  screen.character_frame(21, 8, 2, 60, kDoubleBar);
  draw_screen_frame(screen);
  screen.present();  // shown while the directory is read
}

}  // namespace tagsheet
