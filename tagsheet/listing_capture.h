// Capturing a directory: DIR of the target into the file TMPDIR.$$$
// through the command interpreter, the erase of the utility's temporary
// files, and the box that asks the user to wait.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "tagsheet/cell_screen.h"
#include "tagsheet/session.h"

namespace tagsheet {

inline constexpr std::string_view kCaptureFile = "TMPDIR.$$$";

// The utility's own temporary files: the captured listing under its name
// and the two fallback names the loading tries, the listing table and its
// index. Nothing else is erased, so a user's TMPDIR2.TXT stays.
inline constexpr std::array<std::string_view, 5> kTemporaryFiles = {"TMPDIR.$$$", "TMPDIR.$", "TMPDIR.$$",
                                                                     "TMPDIR.DBF", "TMPDIRX.TIX"};

// "DIR target > TMPDIR.$$$", the target quoted so that whatever it holds
// stays the target ("DIR  > TMPDIR.$$$" for the current directory).
std::string capture_command(std::string_view target);

// Trims the target (the setting itself), shows the command in testing mode
// and runs it; the command's exit status.
int capture_directory(Session& session);

// Runs "ERASE name" for each temporary file that is there.
void erase_temporary_files(Session& session);

// "> Please wait during processing of the directory data < " in a frame of
// character 186, in the outline of the screen in character 219.
void show_wait_box(CellScreen& screen);

}  // namespace tagsheet
