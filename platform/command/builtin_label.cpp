// LABEL X:NEWLABEL: gives the medium of drive X a new volume label. Only a
// drive whose directory is on a removable medium with a FAT or exFAT file
// system can be labelled; that file system's relabel tool (fatlabel,
// exfatlabel) is run with an argument vector, the label one argument of it.
// Any other drive gets the refusal DOS gave.
#include <cctype>
#include <string>
#include <vector>

#include "platform/command/command_builtins.h"
#include "platform/command/command_output.h"
#include "platform/command/command_words.h"
#include "platform/dos/listing_place.h"
#include "platform/settings/volumes.h"

namespace platform {
namespace {

constexpr std::size_t kLabelWidth = 11;
constexpr std::string_view kNotAllowedInLabels = "*?/\\|.,;:+=[]<>\"";
constexpr std::string_view kCannotLabelMapped = "Cannot LABEL a JOINed, SUBSTed or ASSIGNed drive";
constexpr std::string_view kCannotLabelNetwork = "Cannot LABEL a network drive";

struct RelabelTool {
  std::string_view type;  // file system type in the mount table
  std::string_view program;
};
constexpr RelabelTool kRelabelTools[] = {
    {"vfat", "fatlabel"},
    {"msdos", "fatlabel"},
    {"exfat", "exfatlabel"},
};
constexpr std::string_view kNetworkTypes[] = {"nfs", "nfs4", "cifs", "smb3", "smbfs", "fuse.sshfs", "9p"};

struct LabelRequest {
  char drive = 0;
  std::string label;  // upper case
};

// "A:MY DISK" (the words joined by one blank) read into drive and label.
Result<LabelRequest> read_request(const CommandWords& words) {
  std::string text;
  for (const std::string& word : words.words) text += (text.empty() ? "" : " ") + word;
  if (text.size() < 2 || !std::isalpha(static_cast<unsigned char>(text[0])) || text[1] != ':') {
    return Error{0, std::string(kInvalidDrive)};
  }
  LabelRequest request;
  request.drive = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  for (const char c : text.substr(2)) request.label += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (request.label.empty()) return Error{0, "Volume label required"};
  if (request.label.size() > kLabelWidth) return Error{0, "Too many characters in volume label"};
  for (const char c : request.label) {
    if (static_cast<unsigned char>(c) < 0x20 || kNotAllowedInLabels.find(c) != std::string_view::npos) {
      return Error{0, "Invalid characters in volume label"};
    }
  }
  return request;
}

std::optional<std::string_view> relabel_program(std::string_view type) {
  for (const RelabelTool& tool : kRelabelTools) {
    if (tool.type == type) return tool.program;
  }
  return std::nullopt;
}

bool network_type(std::string_view type) {
  for (std::string_view network : kNetworkTypes) {
    if (network == type) return true;
  }
  return false;
}

// The relabel tool's argument vector for the drive's medium, or the refusal.
Result<std::vector<std::string>> relabel_command(const LabelRequest& request, const Settings& settings) {
  const std::optional<std::string> directory = settings.drive_directory(request.drive);
  if (!directory) return Error{0, std::string(kInvalidDrive)};
  const std::optional<MountedVolume> volume = settings.volumes().holding(*directory);
  if (!volume) return Error{0, std::string(kInvalidDrive)};
  if (network_type(volume->type)) return Error{0, std::string(kCannotLabelNetwork)};
  const std::optional<std::string_view> program = relabel_program(volume->type);
  if (!volume->removable || !program || !volume->source.starts_with("/dev/")) {
    return Error{0, std::string(kCannotLabelMapped)};
  }
  return std::vector<std::string>{std::string(*program), volume->source, request.label};
}

}  // namespace

Result<int> run_label(std::string_view arguments, const BuiltinContext& context) {
  const CommandWords words = split_command_arguments(arguments);
  const Result<LabelRequest> request = read_request(words);
  if (!request.ok()) {
    tell_on_console(request.error().reason);
    return 1;
  }
  const Result<std::vector<std::string>> command = relabel_command(request.value(), context.settings);
  if (!command.ok()) {
    tell_on_console(command.error().reason);
    return 1;
  }
  const Result<int> ended = context.processes.run(command.value(), context.handover);
  if (!ended.ok()) {
    tell_on_console("Cannot change the volume label: " + ended.error().reason);
    return 1;
  }
  if (ended.value() != 0) {
    tell_on_console("Cannot change the volume label: " + command.value()[0] + " ended with status " +
                    std::to_string(ended.value()));
    return ended.value();
  }
  return 0;
}

}  // namespace platform
