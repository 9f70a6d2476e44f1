// The grocery list file: a text file (CR LF line ends) with a header, the
// numbered lines of ingredients and notes sharing one counter, and a footer
// with the file name, the time and the date. For example:
//
//   TAB "*> " TAB TAB TAB " Today's Grocery List "
//   TAB "*" and 66 dashes
//   (empty)
//   TAB "  1:  Flour"
//   TAB "  2:  Candles"
//   (empty)
//   TAB "*" and 66 dashes
//   TAB "*> Filename: grocery.lst               Created:  17:05:09  06/14/91"
//   (empty)
//   (empty)
//
// Each numbered line starts with its own line end; the footer ends the
// last one. The year in the date is the year minus 1900 (2005 is 105).
#pragma once

#include <string>
#include <string_view>

#include "platform/core/clock.h"
#include "platform/core/status.h"

namespace shop {

inline constexpr const char* kDefaultListName = "grocery.lst";

// The pieces of the file as written ("\n" stands for a line end).
std::string list_header();
std::string numbered_line(int number, std::string_view text);
std::string list_footer(std::string_view name, const platform::LocalTime& time);

// Starts the list file `name` as the run's open list: a new file written
// beside it, which replaces a file of that name (found whatever its case)
// when the list is closed; remembers the name and its path. Fails when the
// file could not be made there.
platform::Status create_list(const std::string& name);

// Puts the list written so far in the place of the old file. The first
// failure of any write or of the replacement is kept in the run's
// list_error; the old file then stays as it was.
void close_list();

// Drops the list written so far: nothing was made of it (the recipe table
// could not be opened), and the old file stays as it was.
void abandon_list();

}  // namespace shop

// Writes the list header to the open list file.
void LIST_START();
