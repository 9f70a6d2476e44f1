// DIR [place] [/W] [> file]: the listing of dir_listing.h for the files of
// `place` (listing_place.h) that match its pattern.
#include <string>
#include <vector>

#include "platform/command/command_builtins.h"
#include "platform/command/command_output.h"
#include "platform/command/command_words.h"
#include "platform/dos/dir_listing.h"
#include "platform/dos/directory_entries.h"
#include "platform/dos/dos_file_names.h"
#include "platform/dos/dos_wildcard.h"
#include "platform/dos/listing_place.h"
#include "platform/keys/unicode_to_cp437.h"

namespace platform {
namespace {

struct DirRequest {
  std::vector<std::string> places;
  bool wide = false;
};

// A word of two characters beginning with "/" is a switch ("/W"); any other
// word, absolute Linux paths included, names the place.
bool is_switch(const std::string& word) { return word.size() == 2 && word[0] == '/'; }

// The request, or the refusal DOS gives for it.
Result<DirRequest> read_request(const CommandWords& words) {
  DirRequest request;
  for (const std::string& word : words.words) {
    if (!is_switch(word)) {
      request.places.push_back(word);
    } else if (same_ignoring_case(word, "/W")) {
      request.wide = true;
    } else if (!same_ignoring_case(word, "/P")) {  // /P pages on DOS; the listing here does not stop
      return Error{0, "Invalid switch - " + word};
    }
  }
  if (request.places.size() > 1) return Error{0, "Too many parameters - " + request.places[1]};
  return request;
}

std::vector<DirectoryEntry> matching(const std::vector<DirectoryEntry>& entries, std::string_view pattern) {
  const std::string wanted = with_any_extension(pattern);
  std::vector<DirectoryEntry> found;
  for (const DirectoryEntry& entry : entries) {
    if (dos_name_matches(wanted, entry.short_name)) found.push_back(entry);
  }
  return found;
}

// The label and the folder's path as DOS shows them: code page 437, no
// control code (a name holding a line end cannot make a line of its own).
void write_header(CommandOutput& output, const ListingPlace& place, const Volumes& volumes) {
  const std::optional<MountedVolume> volume = volumes.holding(place.directory);
  const std::string label = volume ? cp437_text_of(volume->label) : "";
  for (const std::string& line : listing_header(place.drive, label, cp437_text_of(place.shown_path))) {
    output.line(line);
  }
}

void write_entries(CommandOutput& output, const ListingPlace& place, const std::vector<DirectoryEntry>& entries,
                   bool wide, const Volumes& volumes) {
  if (wide) {
    for (const std::string& line : wide_listing_lines(entries)) output.line(line);
  } else {
    for (const DirectoryEntry& entry : entries) output.line(listing_entry(entry));
  }
  output.line(listing_summary(entries.size(), volumes.bytes_free(place.directory).value_or(0)));
}

}  // namespace

Result<int> run_dir(std::string_view arguments, const BuiltinContext& context) {
  const CommandWords words = split_command_arguments(arguments);
  Result<CommandOutput> output = CommandOutput::open(words, context.settings);
  if (!output.ok()) {
    tell_on_console("File creation error");
    return 1;
  }
  const Result<DirRequest> request = read_request(words);
  if (!request.ok()) {
    tell_on_console(request.error().reason);
    return 1;
  }
  const std::string argument = request.value().places.empty() ? "" : request.value().places[0];
  const Result<ListingPlace> place = listing_place(argument, context.settings);
  if (!place.ok()) {
    tell_on_console(place.error().reason);
    return 1;
  }
  const Result<std::vector<DirectoryEntry>> entries = read_directory_entries(place.value().directory);
  if (!entries.ok()) {
    tell_on_console(kPathNotFound);
    return 1;
  }
  const std::vector<DirectoryEntry> shown = matching(entries.value(), place.value().pattern);
  const Volumes& volumes = context.settings.volumes();
  write_header(output.value(), place.value(), volumes);
  if (!shown.empty()) write_entries(output.value(), place.value(), shown, request.value().wide, volumes);
  const Status written = output.value().close();
  if (shown.empty()) {
    tell_on_console("File not found");
    return 1;
  }
  if (!written.ok()) {
    tell_on_console("File write error");
    return 1;
  }
  return 0;
}

}  // namespace platform
