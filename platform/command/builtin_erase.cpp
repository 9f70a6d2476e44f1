// ERASE place / DEL place: removes the files of `place` (listing_place.h)
// whose short names match its pattern. Directories and hidden files (names
// beginning with ".") are never removed. A pattern that matches every name
// ("*.*", a bare directory) is refused: DOS asked "Are you sure (Y/N)?"
// first, and a built-in command has nobody to ask.
#include <string>

#include "platform/command/command_builtins.h"
#include "platform/command/command_output.h"
#include "platform/command/command_words.h"
#include "platform/dos/directory_entries.h"
#include "platform/dos/dos_wildcard.h"
#include "platform/files/file_system.h"
#include "platform/dos/listing_place.h"

namespace platform {
namespace {

constexpr std::string_view kEveryFileRefused =
    "All files in directory would be deleted: not done. Name the files or a narrower pattern.";

// The one place the arguments name, or the refusal DOS gives for them.
Result<std::string> place_argument(const CommandWords& words) {
  if (words.words.empty()) return Error{0, "Required parameter missing"};
  if (words.words.size() > 1) return Error{0, "Too many parameters - " + words.words[1]};
  const std::string& word = words.words[0];
  if (word.size() == 2 && word[0] == '/') return Error{0, "Invalid switch - " + word};
  return word;
}

}  // namespace

Result<int> run_erase(std::string_view arguments, const BuiltinContext& context) {
  const CommandWords words = split_command_arguments(arguments);
  const Result<std::string> argument = place_argument(words);
  if (!argument.ok()) {
    tell_on_console(argument.error().reason);
    return 1;
  }
  const Result<ListingPlace> place = listing_place(argument.value(), context.settings);
  if (!place.ok()) {
    tell_on_console(place.error().reason);
    return 1;
  }
  if (matches_every_name(place.value().pattern)) {
    tell_on_console(kEveryFileRefused);
    return 1;
  }
  const Result<std::vector<DirectoryEntry>> entries = read_directory_entries(place.value().directory);
  if (!entries.ok()) {
    tell_on_console(kPathNotFound);
    return 1;
  }
  int matched = 0;
  int status = 0;
  for (const DirectoryEntry& entry : entries.value()) {
    if (entry.directory || !dos_name_matches(place.value().pattern, entry.short_name)) continue;
    ++matched;
    const std::string path = place.value().directory + "/" + entry.name;
    if (!file_system().remove(path).ok()) {
      tell_on_console("Access denied - " + entry.short_name);
      status = 1;
    }
  }
  if (matched == 0) {
    tell_on_console("File not found");
    return 1;
  }
  return status;
}

}  // namespace platform
