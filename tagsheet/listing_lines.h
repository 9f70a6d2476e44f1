// What one line of a captured DIR listing means to tagsheet. The listing is
// DOS's (platform/dos/dir_listing.h): the 8.3 name in columns 1-8, the
// extension in 10-12, the header lines naming the volume and the directory,
// a summary line. Lines of subdirectories, of the summary, of .BAK, .MAP,
// .HIS and .$$$ files and of the listing table's index are skipped.
#pragma once

#include <string>
#include <string_view>

namespace tagsheet {

// Characters of a line that count; the rest of a longer line is dropped.
inline constexpr std::size_t kListingLineWidth = 50;

struct ListingLine {
  enum class Kind {
    skipped,    // nothing to keep
    entry,      // a record: `name`, empty for files without an extension and the listing table itself
    volume,     // the volume header: `drive` ("A:") and `volume`
    directory,  // the directory header: `directory`
  };
  Kind kind = Kind::skipped;
  std::string name;       // 12 characters: "COMMAND .com", "HELLO   .c  "; or empty
  std::string drive;
  std::string volume;
  std::string directory;
};

// Reads one line of the listing (its line end already taken off).
ListingLine read_listing_line(std::string_view line);

}  // namespace tagsheet
