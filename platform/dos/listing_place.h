// Where a DOS command's file argument points: "A:*.COM", "A:\UTIL",
// "C:\DBF\*.DOC", "sub/*.txt", "/home/ann/disk1" or nothing (the current
// directory). A drive letter names a directory through the drive map
// (Settings::drive_directory); the folder part is found without regard to
// case; what is left after the last "\" or "/" is the DOS pattern, unless
// the whole argument names a directory, which is then listed whole.
#pragma once

#include <string>
#include <string_view>

#include "platform/settings/settings.h"
#include "platform/core/status.h"

namespace platform {

inline constexpr std::string_view kInvalidDrive = "Invalid drive specification";
inline constexpr std::string_view kPathNotFound = "Path not found";

struct ListingPlace {
  std::string directory;   // the folder's Linux path, as found
  std::string pattern;     // the DOS pattern of the names in it; "*.*" for all
  char drive = 'C';        // the drive letter the folder is shown on
  std::string shown_path;  // "A:\UTIL" on a drive; the folder's full Linux path outside every drive
};

// The place `argument` names. Fails with the reason kInvalidDrive for a
// drive letter that names no directory, kPathNotFound for a folder that is
// not there.
Result<ListingPlace> listing_place(std::string_view argument, const Settings& settings);

// The drive a folder outside every drive is shown on: the first letter from
// C: on that the drive map leaves unmapped, so that a command given for that
// letter refuses instead of reaching another directory.
char unmapped_drive(const Settings& settings);

}  // namespace platform
