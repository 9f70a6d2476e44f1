#include "tagsheet/listing_loader.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/files/file_system.h"
#include "platform/files/whole_file.h"
#include "platform/video/cp437.h"
#include "tagsheet/listing_capture.h"
#include "tagsheet/listing_lines.h"
#include "tagsheet/work_file_path.h"

namespace tagsheet {
namespace {

struct Fallback {
  std::string_view name;
  std::string_view missing;  // told, with the bell, when the name before it could not be opened
};

// Each name tried in turn after a capture again; the message before it.
constexpr Fallback kFallbacks[] = {
    {"tmpdir.$$$", ""},
    {"tmpdir.$", "\a TMPDIR.$$$ is missing! "},
    {"tmpdir.$$", "\a No TMPDIR.$ either. "},
};
constexpr std::string_view kNoneLeft = "\a Nor  TMPDIR.$$. ";

std::optional<std::string> read_file(std::string_view name) {
  const platform::Result<std::string> content = platform::read_whole_file(work_file_path(name));
  if (!content.ok()) return std::nullopt;
  return content.value();
}

// The captured text, found as the loading finds it; an end when the
// capture made again ended the run.
StepEnd captured_text(Session& session, std::string* text) {
  if (platform::file_system().exists(work_file_path(kCaptureFile))) {
    session.screen.clear_area(22, 9, 22, 65);
    session.screen.say(22, 10, "Opening the temporary file: TMPDIR.$$$ ");
    *text = read_file(kCaptureFile).value_or("");
    return std::nullopt;
  }
  session.screen.clear();
  if (StepEnd end = capture_directory(session)) return end;
  for (const Fallback& fallback : kFallbacks) {
    if (!fallback.missing.empty()) session.screen.say_at_cursor(fallback.missing);
    if (std::optional<std::string> found = read_file(fallback.name)) {
      *text = *found;
      return std::nullopt;
    }
  }
  session.screen.say_on_new_line(kNoneLeft);
  text->clear();
  return std::nullopt;
}

// The lines of a DOS text file, their CR LF (or LF) ends taken off.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
    // Steps over the LF, so text ending in a line end gives no extra empty line: "A\r\n" is the
    // single line "A".
    at = end + 1;
  }
  return lines;
}

StepEnd add_entry(Session& session, const std::string& name) {
  session.testing_note(" About to append blank to tmpdir.dbf as a place to put " + name, false);
  if (!session.testing_note("[tap a key]", true)) return input_ended();
  session.testing_note(" appended blank to tmpdir.dbf ", false);
  if (const platform::Status added = session.table.append(name); !added.ok()) {
    return RunEnd{1, "tagsheet: " + added.error().reason};
  }
  if (!session.testing_note(" added the record to tmpdir.dbf  [tap a key] ", true)) return input_ended();
  return std::nullopt;
}

}  // namespace

StepEnd load_listing(Session& session) {
  std::string text;
  if (StepEnd end = captured_text(session, &text)) return end;
  if (session.settings.testing != 0) {
    session.screen.clear();
    if (!session.testing_note("  *  WILL NOW START LOADING TEMPORARY FILE tmpdir.$$$ into the .dbf file. *", true)) {
      return input_ended();
    }
  }
  int number = 0;
  for (const std::string& line : lines_of(text)) {
    ++number;
    session.testing_note(
        "Line *" + std::to_string(number) + "* " + platform::utf8_text_of_cp437(line.substr(0, kListingLineWidth)),
        false);
    const ListingLine read = read_listing_line(line);
    switch (read.kind) {
      case ListingLine::Kind::skipped:
        break;
      case ListingLine::Kind::directory:
        // The listing's text is code page 437; the setting is the Linux name.
        session.settings.target = platform::utf8_text_of_cp437(read.directory);
        break;
      case ListingLine::Kind::volume:
        session.settings.drive = read.drive;
        session.settings.volume = read.volume;
        break;
      case ListingLine::Kind::entry:
        if (StepEnd end = add_entry(session, read.name)) return end;
        break;
    }
  }
  return std::nullopt;
}

}  // namespace tagsheet
