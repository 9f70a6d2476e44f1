#include "tagsheet/listing_capture.h"

#include "platform/command/command_words.h"
#include "platform/dos/dos_file_names.h"
#include "platform/files/file_system.h"

namespace tagsheet {
namespace {

constexpr std::uint8_t kDoubleBar = 186;
constexpr std::uint8_t kFullBlock = 219;

std::string trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

bool exists(std::string_view name) {
  const platform::Result<std::string> path = platform::linux_path_of(name, platform::Settings());
  return path.ok() && platform::file_system().exists(path.value());
}

}  // namespace

std::string capture_command(std::string_view target) {
  const std::string place = target.empty() ? std::string() : platform::quoted_argument(target);
  return "DIR " + place + " > " + std::string(kCaptureFile);
}

int capture_directory(Session& session) {
  session.settings.target = trimmed(session.settings.target);
  const std::string command = capture_command(session.settings.target);
  session.testing_note(command, false);
  session.testing_note("The message sent to DOS for the Directory Listing in file tmpdir.$$$", true);
  return session.run_dos(command);
}

void erase_temporary_files(Session& session) {
  for (std::string_view name : kTemporaryFiles) {
    if (exists(name)) session.run_dos("ERASE " + std::string(name));
  }
}

void show_wait_box(CellScreen& screen) {
  screen.clear_area(21, 1, 23, 76);
  screen.say(22, 10, "> Please wait during processing of the directory data < ");
  screen.character_frame(21, 8, 2, 60, kDoubleBar);
  screen.character_frame(0, 0, 24, 78, kFullBlock);
  screen.present();  // shown while the directory is read
}

}  // namespace tagsheet
