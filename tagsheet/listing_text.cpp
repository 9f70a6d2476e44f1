/*
 * Makes a printout in two stages. listing_lines arranges the heading, the names and the footer as
 * plain lines, and printer_bytes then adds the margin, the line ends and any printer codes. The
 * lines therefore carry none of these themselves.
 */
#include "tagsheet/listing_text.h"

#include <cstdio>

namespace tagsheet {
namespace {

constexpr std::size_t kShownName = 12;
constexpr std::string_view kNameGap = "   ";

// Bytes given one by one: a hex escape would swallow the digits and letters after it.
const std::string kEpsonSetUp{'\x1b', '@', '\x1b', 'S', '1', '\x0f', '\x1b', '1', '\x1b', 'C', 'B'};
const std::string kEpsonReset{'\x1b', '@'};
const std::string kEject{'\r', '\x0c'};

std::string trailing_blanks_cut(std::string_view text) {
  const std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

std::string footer(long records, const platform::LocalTime& now) {
  char text[80];
  std::snprintf(text, sizeof text, "%ld files  as of %02d:%02d:%02d, %02d/%02d/%02d", records, now.hour, now.minute,
                now.second, now.month, now.day, now.year % 100);
  return text;
}

}  // namespace

std::vector<std::string> listing_lines(std::string_view volume, std::string_view target,
                                       const std::vector<std::string>& names, int columns, long records,
                                       const platform::LocalTime& now) {
  std::vector<std::string> lines = {"", "  Volume: " + std::string(volume) + "   Dir: " + trailing_blanks_cut(target),
                                    " "};
  // The column, from 1, that the next name goes into. With 3 columns the third name opens a new
  // line and the count returns to 1.
  int in_row = 1;
  for (const std::string& name : names) {
    // Passed over before the column is counted, so a nameless record leaves no gap in the row.
    if (trailing_blanks_cut(name).empty()) continue;
    lines.back() += name.substr(0, kShownName);
    lines.back() += kNameGap;
    if (in_row == columns) {
      lines.emplace_back(" ");
      in_row = 0;
    }
    ++in_row;
  }
  // The footer needs a new line only after a partly filled row. With 3 columns, 4 names need one,
  // while after 3 names the line just opened takes the footer.
  if (in_row > 1) lines.emplace_back("  ");
  lines.back() += footer(records, now);
  return lines;
}

// These views point into constants of this file, so callers need not copy the bytes to keep them.
std::string_view epson_set_up() { return kEpsonSetUp; }
std::string_view epson_reset() { return kEpsonReset; }
std::string_view eject_bytes() { return kEject; }

std::string printer_bytes(const std::vector<std::string>& lines, int margin, bool epson, bool eject) {
  std::string bytes;
  if (epson) bytes += kEpsonSetUp;
  // A negative margin counts as 0; cast directly it would become an enormous length.
  const std::string blanks(static_cast<std::size_t>(margin > 0 ? margin : 0), ' ');
  for (const std::string& line : lines) bytes += blanks + line + "\r\n";
  if (epson) bytes += kEpsonReset;
  if (eject) bytes += kEject;
  return bytes;
}

}  // namespace tagsheet
