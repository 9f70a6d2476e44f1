// The 8.3 names DOS shows for the files of a directory. A name that is a
// valid 8.3 name once in upper case ("hello.c") is shown as that
// ("HELLO.C"); any other ("a long name.text", "two.dots.txt", "café.txt")
// gets the short form DOS gives long names: up to six characters of the
// name, "~" and a number, and up to three of the extension ("ALONGN~1.TEX"),
// blanks and extra dots dropped and characters DOS does not allow in names
// turned into "_". The numbers count up among the names of one directory
// that would look alike, in byte order of the real names, so the same
// directory always gives the same short names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Whether `name` is a valid 8.3 name (either case): a base of 1 to 8 and an
// optional extension of 1 to 3 characters DOS allows in names.
bool fits_short_name(std::string_view name);

// The short name of each of `names` (the entries of one directory), in the
// same order: "BASE.EXT", or "BASE" when there is no extension.
std::vector<std::string> short_names(const std::vector<std::string>& names);

}  // namespace platform
