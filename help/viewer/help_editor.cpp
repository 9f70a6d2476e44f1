// The editor hand-off: the text out to "prochelp.txt", the editor run as a
// child with the terminal lent to it, and the file stored as the new text.
#include "help/viewer/help_editor.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "help/store/help_format.h"
#include "help/store/help_pair_names.h"
#include "help/store/help_store.h"
#include "help/viewer/help_viewer.h"
#include "platform/programs/editor_choice.h"
#include "platform/files/file_system.h"
#include "platform/settings/settings.h"
#include "runtime/services/message_line.h"
#include "runtime/services/program_services.h"
#include "screen/core/drawing.h"
#include "screen/widgets/field_entry.h"
#include "screen/core/key_codes.h"
#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"

std::string EDITORNAME;

namespace {

using help::format::kBackupFile;
using help::format::kFormFeed;
using help::format::kWorkFile;

// The editor selection window's field: 10 characters.
constexpr std::int16_t kNameWidth = 10;
constexpr std::int16_t kEditorSelectionHelp = 14;

void delete_work_files() {
  HDELETE(kWorkFile);
  HDELETE(kBackupFile);
}

// The help number whose edited text was cut and whose whole text was left
// in the work file: the next "Edit text" of that number in that pair hands
// the work file to the editor as it is, instead of the cut text.
struct KeptWorkFile {
  std::string base;
  std::int16_t number = 0;
};
std::optional<KeptWorkFile> kept_work_file;

// Set at a program's start when no variable named the editor: the look
// along PATH is made when an editor is first needed (help::editor_name).
bool editor_looked_up_when_needed = false;

// Whether the work file kept for the current request is still there; the
// kept mark is used up either way.
bool take_kept_work_file() {
  const bool ours = kept_work_file && kept_work_file->base == H_FILE && kept_work_file->number == H_NUM;
  kept_work_file.reset();
  return ours && platform::file_system().exists(help::path_of(kWorkFile));
}

// The editor's words and the work file as its argument.
std::vector<std::string> editor_command() {
  std::vector<std::string> words = platform::split_words(help::editor_name());
  if (!words.empty()) words.emplace_back(kWorkFile);
  return words;
}

}  // namespace

namespace help {

namespace {

std::string joined(const std::vector<std::string>& words) {
  std::string name;
  for (const std::string& word : words) {
    if (!name.empty()) name += ' ';
    name += word;
  }
  return name;
}

}  // namespace

std::string editor_name_from_environment() { return joined(platform::chosen_editor(platform::Settings())); }

void name_editor_from_environment() {
  EDITORNAME = joined(platform::Settings().editor_command());
  editor_looked_up_when_needed = EDITORNAME.empty();
}

const std::string& editor_name() {
  if (editor_looked_up_when_needed) {
    editor_looked_up_when_needed = false;
    if (EDITORNAME.empty()) EDITORNAME = editor_name_from_environment();
  }
  return EDITORNAME;
}

void forget_editor_name() {
  EDITORNAME.clear();
  editor_looked_up_when_needed = false;
}

std::int16_t text_length() {
  const void* form_feed = std::memchr(H_BUFFER, kFormFeed, sizeof H_BUFFER);
  if (form_feed == nullptr) {
    ERRMSG("No FormFeed in buffer_size");
    return 0;
  }
  return static_cast<std::int16_t>(static_cast<const char*>(form_feed) - H_BUFFER + 1);
}

void ask_editor_name() {
  CREATE_W(9, 30, 7, 20);
  BORDER_W(BOXSET, 5);
  UNDERLN_W(3, 1, 5, 20);
  DISP_W(2, 2, 2, " Editor Selection ");
  DISP_W(5, 3, 1, "Name: ");
  char name[kNameWidth + 1] = {};
  EDITORNAME.copy(name, kNameWidth);
  if (INPUT_W(5, 9, 2, kNameWidth, kEditorSelectionHelp, "AA", name, screen::key_code::esc) == 0) EDITORNAME = name;
  DELETE_W();
}

}  // namespace help

std::int16_t INVOKE_EDITOR() {
  if (!help::writable_or_told()) return 0;  // no edit that could not be stored
  const bool reuse_work_file = take_kept_work_file();
  if (!reuse_work_file) delete_work_files();
  if (editor_command().empty()) help::ask_editor_name();
  const std::vector<std::string> command = editor_command();
  if (command.empty()) {
    if (reuse_work_file) kept_work_file = KeptWorkFile{H_FILE, H_NUM};
    return 0;
  }

  RESETSCR();
  if (!reuse_work_file) BUFTOFILE(kWorkFile, help::text_length());
  if (!help::run_editor(command)) {
    REDRAWS();
    if (reuse_work_file) {
      kept_work_file = KeptWorkFile{H_FILE, H_NUM};  // the user's whole text stays
    } else {
      delete_work_files();
    }
    return 0;
  }

  const std::int16_t stored = SAVE_EDIT();
  if (stored == 0 && READ_INDEX(H_NUM) != 0) READ_HELP(H_NDX);  // show the text the pair still holds
  DISPLAY(H_HEADER);
  REDRAWS();
  if (help::work_file_kept()) {
    kept_work_file = KeptWorkFile{H_FILE, H_NUM};
    if (stored == 0) {
      ERRMSG("Edited text kept in %s: edit again to store it", kWorkFile);
    } else {
      ERRMSG("Whole text kept in %s: shorten it and edit again", kWorkFile);
    }
  }
  return stored;
}

namespace help {

void forget_kept_work_file() { kept_work_file.reset(); }

}  // namespace help
