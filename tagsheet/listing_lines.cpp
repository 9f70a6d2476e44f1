#include "tagsheet/listing_lines.h"

#include <array>
#include <cctype>

#include "tagsheet/trimmed.h"

namespace tagsheet {
namespace {

// In lower case, because the extension is lowered before it is compared.
constexpr std::array<std::string_view, 5> kSkippedExtensions = {"***", "map", "his", "bak", "$$$"};
constexpr std::size_t kBaseWidth = 8;
constexpr std::size_t kExtensionColumn = 9;  // 0-based: columns 10-12
constexpr std::size_t kExtensionWidth = 3;
constexpr std::size_t kVolumeWidth = 15;
constexpr std::size_t kDirectoryWidth = 50;

std::string lower(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

std::string padded(std::string_view text, std::size_t width) {
  std::string result(text.substr(0, width));
  result.resize(width, ' ');
  return result;
}

// The characters from `start` on, at most `count`; none past the end.
std::string_view part(std::string_view line, std::size_t start, std::size_t count) {
  // substr throws for a start past the end, and short lines do lack the later columns.
  if (start >= line.size()) return {};
  return line.substr(start, count);
}

bool has_text(std::string_view text) { return text.find_first_not_of(' ') != std::string_view::npos; }

bool skipped_line(std::string_view line, std::string_view extension) {
  for (std::string_view skipped : kSkippedExtensions) {
    if (extension == skipped) return true;
  }
  return line.find("<DIR>") != std::string_view::npos || line.find("file(s)") != std::string_view::npos ||
         line.find("File(s)") != std::string_view::npos;
}

// "Directory of  A:\UTIL": the text from the third character after "of",
// read from the whole line. A longer one than the heading takes keeps its
// end, which names the folder: "..." and the last characters.
ListingLine directory_line(std::string_view line) {
  constexpr std::string_view kCut = "...";
  const std::size_t of = line.find("of");
  const std::size_t start = of == std::string_view::npos ? 2 : of + 3;
  ListingLine result;
  result.kind = ListingLine::Kind::directory;
  result.directory = trimmed(part(line, start, std::string_view::npos));
  if (result.directory.size() > kDirectoryWidth) {
    result.directory = std::string(kCut) + result.directory.substr(result.directory.size() - (kDirectoryWidth - kCut.size()));
  }
  return result;
}

// "Volume in drive A is BACKUP 1": the drive after "drive", the label 11 on.
ListingLine volume_line(std::string_view line) {
  // Always found, as the caller has already seen "Volume in drive " in the line.
  const std::size_t drive = line.find("drive");
  ListingLine result;
  result.kind = ListingLine::Kind::volume;
  for (const char c : part(line, drive + 5, 3)) {
    if (c != ' ') result.drive += c;
  }
  result.drive += ':';
  // In "drive A is BACKUP 1" the label starts 11 after the d. In "drive A has no label" the same
  // place gives " no label", which trims to the words that stand for a missing label.
  result.volume = trimmed(part(line, drive + 11, kVolumeWidth));
  return result;
}

ListingLine entry(std::string name) {
  ListingLine result;
  result.kind = ListingLine::Kind::entry;
  result.name = std::move(name);
  return result;
}

}  // namespace

ListingLine read_listing_line(std::string_view raw) {
  const std::string line = trimmed(raw.substr(0, kListingLineWidth));
  const std::string extension = lower(part(line, kExtensionColumn, kExtensionWidth));
  if (skipped_line(line, extension)) return {};
  if (line.find("Directory") != std::string::npos) return directory_line(trimmed(raw));
  const std::string base = trimmed(lower(part(line, 0, kBaseWidth)));
  if (base == "tmpdirx" && extension == "tix") return {};  // the listing table's index
  if (base.empty()) return {};
  if (base == "tmpdir") return entry("");
  if (line.find("Volume in drive ") != std::string::npos) return volume_line(line);
  const std::string_view name = part(line, 0, kBaseWidth);
  if (!has_text(name) || !has_text(extension)) return entry("");
  return entry(padded(name, kBaseWidth) + "." + padded(extension, kExtensionWidth));
}

}  // namespace tagsheet
