// Capturing a directory: DIR of the target into the file TMPDIR.$$$
// through the command interpreter, the erase of the utility's temporary
// files, and the box that asks the user to wait.
//
// The temporary files are the utility's own, in the current directory: a
// name that stands for something else (a link planted there, say) is
// removed, never written through.
#pragma once

#include <array>
#include <string>
#include <string_view>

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
// and runs it into a TMPDIR.$$$ made afresh. A target that cannot be listed
// (a folder that is not there or may not be read, a drive letter that
// names no folder) is noted in session.failure with the reason, after DIR
// has told it on the screen. Ends the run only when a testing wait found
// no key.
StepEnd capture_directory(Session& session);

// Removes each temporary file that is there ("ERASE name"; a link of that
// name is removed itself).
void erase_temporary_files(Session& session);

// "> Please wait during processing of the directory data < " in a frame of
// character 186, in the outline of the screen in character 219.
void show_wait_box(CellScreen& screen);

}  // namespace tagsheet
