// The text of a printout: a heading with the volume and the directory, the
// file names in columns (12 characters each and three blanks, after one
// leading blank), and a footer with the number of records and the time and
// date. Each name takes 15 characters of a row: 3 columns take 46, 5 take
// 76, 9 take 136 (a wide printer in condensed print).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/clock.h"

namespace tagsheet {

// The lines of the printout, each one to be followed by a line end. The
// first is empty: the listing begins with a line end. Names without text
// (files without an extension, the listing table) are not printed but are
// counted in `records`.
std::vector<std::string> listing_lines(std::string_view volume, std::string_view target,
                                       const std::vector<std::string>& names, int columns, long records,
                                       const platform::LocalTime& now);

// The Epson printer codes: before the listing reset, subscript, condensed,
// 7/72 inch line spacing, 66-line pages; after it reset again. The form
// feed of an eject is CR FF.
std::string_view epson_set_up();
std::string_view epson_reset();
std::string_view eject_bytes();

// The bytes for the printer: every line after `margin` blanks and with CR
// LF, the Epson codes around them when `epson`, the form feed when `eject`.
std::string printer_bytes(const std::vector<std::string>& lines, int margin, bool epson, bool eject);

}  // namespace tagsheet
