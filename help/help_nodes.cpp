// Nodes of the help text file: the 40-character header at an entry's
// offset and the text behind it, read and written with plain seeks, reads
// and writes on the record file's handle. Whatever a damaged file holds,
// a text read into the buffer fits it and ends in a form feed.
#include <algorithm>
#include <cerrno>

#include "help/help_file_calls.h"
#include "help/help_format.h"
#include "help/help_pair.h"
#include "runtime/message_line.h"

namespace help {
namespace {

using format::kFormFeed;
using format::kHeaderLength;

// errno after a transfer that moved `moved` bytes: 0 for a short one, which
// no system call reported.
int error_of(std::int64_t moved) { return moved < 0 ? errno : 0; }

// A node at offset 100 has its text at 140. The sum is taken in 64 bits, so an offset near the
// 32-bit limit does not wrap round to the start of the file.
std::int64_t text_start(const HELP_ENTRY& entry) { return std::int64_t{entry.offset} + kHeaderLength; }

}  // namespace

bool read_header(std::int16_t text, const HELP_ENTRY& entry, HELP_HEADER& header) {
  // Cleared before anything can fail, so that a false return leaves a default header and not the
  // fields of the node read before.
  header = HELP_HEADER{};
  // Compared in 64 bits because fsize gives -1 on failure, which then lies below any offset and
  // ends the call here. Against the bare unsigned offset, -1 would turn into 4294967295 and the
  // read would go on.
  if (std::int64_t{entry.offset} >= fsize(text)) {
    ERRMSG("read_hdr() : help does not exist");
    return false;
  }
  if (!file_calls().seek(text, entry.offset)) {
    ERRMSG("read_hdr() : Seek failed (%d)", errno);
    return false;
  }
  format::HeaderText coded{};
  const std::int64_t got = file_calls().read(text, coded.data(), coded.size());
  // Only a whole header is decoded: a file that ends 12 bytes into it is refused with error 0.
  if (got != kHeaderLength) {
    ERRMSG("read_hdr() : Read failed (%d)", error_of(got));
    return false;
  }
  header = format::decode_header(coded);
  return true;
}

bool write_header(std::int16_t text, const HELP_ENTRY& entry, const HELP_HEADER& header) {
  const format::HeaderText coded = format::encode_header(header);
  if (!file_calls().seek(text, entry.offset)) {
    ERRMSG("write_hdr() : Seek failed (%d)", errno);
    return false;
  }
  const std::int64_t put = file_calls().write(text, coded.data(), coded.size());
  if (put != kHeaderLength) {
    ERRMSG("read_hdr() : Write failed (%d)", error_of(put));
    return false;
  }
  return true;
}

bool read_text(std::int16_t text, HELP_ENTRY& entry, char* buffer) {
  // Puts an empty text in the buffer first, so that the early returns below do not leave the
  // previous text there.
  buffer[0] = kFormFeed;
  if (std::int64_t{entry.offset} >= fsize(text)) {
    ERRMSG("read_help() : help does not exist");
    return false;
  }
  if (!file_calls().seek(text, text_start(entry))) {
    ERRMSG("read_help() : Seek failed (%d)", errno);
    return false;
  }
  // A negative size from a damaged index becomes 0 here; the cast to size_t below would make it a
  // huge length.
  int wanted = std::max<int>(entry.size, 0);
  if (wanted > format::kLargestSize) {
    ERRMSG("cannot read more than %d bytes, read truncated", format::kLongestText);
    wanted = format::kLongestText;
  }
  const std::int64_t got = file_calls().read(text, buffer, static_cast<std::size_t>(wanted));
  // Reading nothing is a failure too: it happens for an entry of size 0 or less and for a file
  // that ends right behind the node's header. The form feed is set again because the read may have
  // touched the buffer.
  if (got <= 0) {
    buffer[0] = kFormFeed;
    ERRMSG("read_help() : Read failed (%d)", error_of(got));
    return false;
  }
  int kept = static_cast<int>(got);
  // With a size of 500 but 120 bytes left in the file, the form feed goes to buffer[120] and the
  // size becomes 121. If more than kLongestText bytes came in without one at the end, it
  // overwrites the byte at kLongestText.
  if (buffer[kept - 1] != kFormFeed) {
    // Cut, short or damaged: the text gets its form feed, inside the buffer.
    kept = std::min(kept, format::kLongestText);
    buffer[kept++] = kFormFeed;
  }
  // The caller's entry now holds the size found, form feed included. The index on disk is
  // unchanged; compaction relies on this size when it writes its copy.
  entry.size = static_cast<std::int16_t>(kept);
  return true;
}

bool write_text(std::int16_t text, const HELP_ENTRY& entry, const char* buffer) {
  if (!file_calls().seek(text, text_start(entry))) {
    ERRMSG("write_help() : Seek failed (%d)", errno);
    return false;
  }
  // Keeps the write inside the buffer, and keeps a negative size away from the cast to size_t.
  if (entry.size < 0 || entry.size > format::kBufferSize) {
    ERRMSG("read_write() : Write failed (%d)", EINVAL);
    return false;
  }
  const std::int64_t put = file_calls().write(text, buffer, static_cast<std::size_t>(entry.size));
  // A size of 0 fails here as well, so a stored text has at least one byte, its form feed.
  if (put <= 0 || put != entry.size) {
    ERRMSG("read_write() : Write failed (%d)", error_of(put));
    return false;
  }
  return true;
}

bool append_node(std::int16_t text, std::int16_t index, std::int16_t n, HELP_ENTRY& entry,
                 const HELP_HEADER& header, const char* buffer) {
  const std::int32_t end = fsize(text);
  if (end < 0) return false;
  // Set before the writes, because both of them seek by entry.offset.
  entry.offset = static_cast<std::uint32_t>(end);
  if (!write_header(text, entry, header) || !write_text(text, entry, buffer)) {
    file_calls().truncate(text, end);  // no half node left behind
    return false;
  }
  write_entry(index, n, entry);
  return true;
}

}  // namespace help

std::int16_t READ_HDR(const HELP_ENTRY& entry) {
  return help::read_header(help::open_pair.text, entry, H_HEADER) ? 1 : 0;
}

std::int16_t WRITE_HDR(const HELP_ENTRY& entry) {
  return help::write_header(help::open_pair.text, entry, H_HEADER) ? 1 : 0;
}

std::int16_t READ_HELP(HELP_ENTRY& entry) { return help::read_text(help::open_pair.text, entry, H_BUFFER) ? 1 : 0; }

std::int16_t WRITE_HELP(const HELP_ENTRY& entry) {
  return help::write_text(help::open_pair.text, entry, H_BUFFER) ? 1 : 0;
}

std::int32_t EOF_HELP() { return fsize(help::open_pair.text); }

// Adds empty texts until help number n exists. With a total of 3 and n 5, it appends nodes 4 and
// 5, each of 43 bytes: 40 of header, then CR, LF and form feed. If n exists already, nothing is
// appended and the result is 1, but H_HEADER and H_BUFFER are overwritten all the same. Nodes
// added before a failure stay.
std::int16_t CREATE_NODE(std::int16_t n) {
  std::int32_t total = READ_TOTAL();
  if (total == -1) return 0;
  if (n > help::format::kHighestHelpNumber) return 0;
  H_HEADER = DEFAULT_HEADER;
  H_BUFFER[0] = '\r';
  H_BUFFER[1] = '\n';
  H_BUFFER[2] = help::format::kFormFeed;
  while (total < n) {
    H_NDX.size = 3;
    ++total;
    if (!help::append_node(help::open_pair.text, help::open_pair.index, static_cast<std::int16_t>(total), H_NDX,
                           H_HEADER, H_BUFFER)) {
      return 0;
    }
  }
  return 1;
}
