/*
 * Formats directory entries as fixed-width DOS listing lines. The long and the wide form share the
 * same 12-character name field, and the long form adds a size field and the date and time to it.
 * The functions only return text and keep no state.
 */
#include "platform/dos/dir_listing.h"

#include <cstdio>

namespace platform {
namespace {

constexpr std::size_t kWideColumns = 5;
constexpr std::string_view kWideGap = "    ";

std::string padded(std::string_view text, std::size_t width) {
  // Longer text is cut to the width and shorter text filled with blanks, so the columns after it
  // stay in place.
  std::string result(text.substr(0, width));
  result.resize(width, ' ');
  return result;
}

std::string date_and_time(const LocalTime& when) {
  // On the 12-hour clock 0 and 12 both show as 12: 0:05 gives "12:05a", 13:05 gives " 1:05p".
  const int hour = when.hour % 12 == 0 ? 12 : when.hour % 12;
  const char half = when.hour < 12 ? 'a' : 'p';
  char text[40];
  std::snprintf(text, sizeof text, "  %2d-%02d-%02d  %2d:%02d%c", when.month, when.day, when.year % 100, hour,
                when.minute, half);
  return text;
}

}  // namespace

std::string listing_name(std::string_view short_name) {
  const std::size_t dot = short_name.find('.');
  // Without a dot, `dot` is npos and the base is the whole name.
  const std::string_view base = short_name.substr(0, dot);
  const std::string_view extension = dot == std::string_view::npos ? std::string_view() : short_name.substr(dot + 1);
  return padded(base, 8) + " " + padded(extension, 3);
}

std::vector<std::string> listing_header(char drive, std::string_view label, std::string_view shown_path) {
  std::string volume = std::string(" Volume in drive ") + drive;
  volume += label.empty() ? " has no label" : " is " + std::string(label);
  return {"", volume, " Directory of  " + std::string(shown_path), ""};
}

std::string listing_entry(const DirectoryEntry& entry) {
  std::string size;
  if (entry.directory) {
    // Nine characters, like the blank and eight-wide number below, so the dates line up.
    size = " <DIR>   ";
  } else {
    char digits[32];
    std::snprintf(digits, sizeof digits, " %8llu", static_cast<unsigned long long>(entry.size));
    size = digits;
  }
  return listing_name(entry.short_name) + size + date_and_time(entry.modified);
}

std::vector<std::string> wide_listing_lines(const std::vector<DirectoryEntry>& entries) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at < entries.size(); ++at) {
    // The gap goes before each name but a line's first, so no line ends in it; no entries give no
    // lines.
    if (at % kWideColumns == 0) {
      lines.emplace_back();
    } else {
      lines.back() += kWideGap;
    }
    lines.back() += listing_name(entries[at].short_name);
  }
  return lines;
}

std::string listing_summary(std::size_t entries, std::uint64_t bytes_free) {
  char text[80];
  std::snprintf(text, sizeof text, "%9zu File(s) %9llu bytes free", entries,
                static_cast<unsigned long long>(bytes_free));
  return text;
}

}  // namespace platform
