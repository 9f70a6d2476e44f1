// The lines of a DOS directory listing, as DIR prints them:
//
//   (a blank line)
//    Volume in drive A is BACKUP 1          or   Volume in drive A has no label
//    Directory of  A:\UTIL
//   (a blank line)
//   COMMAND  COM    25307   3-17-87  12:00p
//   UTIL         <DIR>      1-01-90   1:05a
//           2 File(s)    336896 bytes free
//
// An entry line has the 8.3 name in columns 1-8, the extension in columns
// 10-12, then the size (or <DIR>), the date as m-dd-yy and the time as
// h:mm with "a" or "p". The wide form (DIR/W) puts five names on a line.
// Programs that read DIR's output rely on these columns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/directory_entries.h"

namespace platform {

// The header's lines: the blank line, the volume line, the directory line
// and the blank line after it. An empty label gives "has no label".
std::vector<std::string> listing_header(char drive, std::string_view label, std::string_view shown_path);

// One entry: "HELLO    C        120   1-01-90   1:05a".
std::string listing_entry(const DirectoryEntry& entry);

// The wide form's lines: five "NAME     EXT" columns a line, four blanks apart.
std::vector<std::string> wide_listing_lines(const std::vector<DirectoryEntry>& entries);

// The summary: "        7 File(s)   1234567 bytes free" (directories counted).
std::string listing_summary(std::size_t entries, std::uint64_t bytes_free);

// The 12 characters of an 8.3 name in the listing: base padded to 8, a
// blank, extension padded to 3 ("HELLO    C  ").
std::string listing_name(std::string_view short_name);

}  // namespace platform
