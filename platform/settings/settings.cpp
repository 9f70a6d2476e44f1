/*
 * Answers each configuration question by calling the injected lookup function at that moment, so a
 * changed variable shows in the next call. The getters go through variable(), which folds an empty
 * value into an unset one, and the fallback chains rely on that. Editor and print commands are cut
 * into words by split_words. A drive letter is looked up in the environment first, and for A: and
 * B: the mounted volumes are asked next.
 */
#include "platform/settings/settings.h"

#include <cctype>
#include <cstdlib>

namespace platform {
namespace {

constexpr const char* kDefaultSearchPath = "/usr/local/bin:/usr/bin:/bin";
constexpr const char* kDefaultInterpreter = "/bin/sh";
const std::vector<std::string> kSystemPrintCommand = {"lp", "-o", "raw"};

}  // namespace

EnvironmentLookup process_environment() {
  return [](std::string_view name) -> std::optional<std::string> {
    // The view need not end in a null byte, which getenv requires, hence the temporary string. The
    // result is copied out because a later change to the environment may overwrite getenv's
    // buffer.
    const char* value = std::getenv(std::string(name).c_str());
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  };
}

// `volumes` must not be null: volumes() and removable_medium() dereference it without a check.
Settings::Settings(EnvironmentLookup environment, std::shared_ptr<const Volumes> volumes)
    : environment_(std::move(environment)), volumes_(std::move(volumes)) {}

std::optional<std::string> Settings::variable(std::string_view name) const {
  auto value = environment_(name);
  if (!value || value->empty()) return std::nullopt;
  return value;
}

std::optional<std::string> Settings::program_directory() const { return variable("VORNEX"); }

std::string Settings::search_path() const { return variable("PATH").value_or(kDefaultSearchPath); }

std::vector<std::string> Settings::editor_command() const {
  for (const char* name : {"ED", "VISUAL", "EDITOR"}) {
    if (auto value = variable(name)) {
      auto words = split_words(*value);
      // A value of nothing but blanks gives no words, so the search goes on to the next variable.
      if (!words.empty()) return words;
    }
  }
  return {};
}

std::string Settings::command_interpreter() const {
  if (auto comspec = variable("COMSPEC")) return *comspec;
  if (auto shell = variable("SHELL")) return *shell;
  return kDefaultInterpreter;
}

PrinterSetting Settings::printer() const {
  const auto prn = variable("PRN");
  if (!prn) return {PrinterSetting::Kind::pipe_to_command, {}, kSystemPrintCommand};
  // Reading the first character is valid because variable() never returns an empty string. "|lp -d
  // x" gives {"lp", "-d", "x"}; a lone "|" gives an empty command, which the command printer has
  // to reject.
  if ((*prn)[0] == '|') return {PrinterSetting::Kind::pipe_to_command, {}, split_words(prn->substr(1))};
  return {PrinterSetting::Kind::append_to_file, *prn, {}};
}

bool Settings::no_color() const { return variable("NO_COLOR").has_value(); }

std::optional<std::string> Settings::terminal_type() const { return variable("TERM"); }

std::optional<std::string> Settings::terminal_log() const { return variable("SUITE_TERMLOG"); }

std::optional<std::string> Settings::drive_directory(char letter) const {
  // toupper is undefined for negative values, which a plain char above 127 may have; hence the
  // cast to unsigned char.
  const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  if (upper < 'A' || upper > 'Z') return std::nullopt;
  if (auto mapped = variable(std::string("SUITE_DRIVE_") + upper)) return mapped;
  if (upper == 'A' || upper == 'B') return removable_medium();
  return std::nullopt;
}

std::optional<std::string> Settings::removable_medium() const {
  std::optional<MountedVolume> medium;
  for (const MountedVolume& volume : volumes_->mounted()) {
    if (!volume.removable) continue;
    // One medium mounted in two places has the same device number twice and still counts as one;
    // its first mount point in table order is the answer.
    if (medium && medium->device_number != volume.device_number) return std::nullopt;  // more than one
    if (!medium) medium = volume;
  }
  if (!medium) return std::nullopt;
  return medium->mount_point;
}

std::vector<std::string> split_words(std::string_view text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
    const std::size_t start = at;
    while (at < text.size() && text[at] != ' ' && text[at] != '\t') ++at;
    // Trailing blanks leave `at` equal to `start`, and no empty word is added: " vi  -n " gives
    // "vi" and "-n".
    if (at > start) words.emplace_back(text.substr(start, at - start));
  }
  return words;
}

}  // namespace platform
