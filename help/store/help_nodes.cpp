// Nodes of the help text file: the 40-character header at an entry's
// offset and the text behind it, read and written at their offsets in the
// record file's open file. Whatever a damaged file holds,
// a text read into the buffer fits it and ends in a form feed.
#include <algorithm>
#include <cerrno>
#include <span>

#include "help/store/help_format.h"
#include "help/store/help_pair.h"
#include "platform/files/file_system.h"
#include "runtime/services/message_line.h"
#include "runtime/services/record_files.h"

namespace help {
namespace {

using format::kFormFeed;
using format::kHeaderLength;

// The system's error number of a failed transfer: 0 for a short one, which
// no system call reported.
int error_of(const platform::Status& status) { return status.ok() ? 0 : status.error().system_error; }

// Reads up to `count` bytes at `offset`; the bytes read, or -1 (*status
// tells why).
std::int64_t read_bytes(platform::File& file, std::int64_t offset, void* bytes, std::size_t count,
                        platform::Status* status) {
  std::size_t got = 0;
  *status = file.read_at(static_cast<std::uint64_t>(offset), std::span(static_cast<std::uint8_t*>(bytes), count), &got);
  return status->ok() ? static_cast<std::int64_t>(got) : -1;
}

platform::Status write_bytes(platform::File& file, std::int64_t offset, const void* bytes, std::size_t count) {
  return file.write_at(static_cast<std::uint64_t>(offset), std::span(static_cast<const std::uint8_t*>(bytes), count));
}

// Widened before the addition, so that an offset near 4294967295 does not wrap round to the start
// of the file.
std::int64_t text_start(const HELP_ENTRY& entry) { return std::int64_t{entry.offset} + kHeaderLength; }

}  // namespace

bool read_header(std::int16_t text, const HELP_ENTRY& entry, HELP_HEADER& header) {
  header = HELP_HEADER{};
  // Compared in 64 bits so that fsize's -1 stays negative; as an unsigned 32-bit number it would
  // be 4294967295 and nearly every offset would pass.
  if (std::int64_t{entry.offset} >= fsize(text)) {
    ERRMSG("read_hdr() : help does not exist");
    return false;
  }
  platform::File* file = runtime::record_file(text);
  if (file == nullptr) {
    ERRMSG("read_hdr() : Seek failed (%d)", EBADF);
    return false;
  }
  format::HeaderText coded{};
  platform::Status status;
  const std::int64_t got = read_bytes(*file, entry.offset, coded.data(), coded.size(), &status);
  // A short read fails too: with only 20 bytes left in the file the status is good and the message
  // shows 0.
  if (got != kHeaderLength) {
    ERRMSG("read_hdr() : Read failed (%d)", error_of(status));
    return false;
  }
  header = format::decode_header(coded);
  return true;
}

bool write_header(std::int16_t text, const HELP_ENTRY& entry, const HELP_HEADER& header) {
  const format::HeaderText coded = format::encode_header(header);
  platform::File* file = runtime::record_file(text);
  if (file == nullptr) {
    ERRMSG("write_hdr() : Seek failed (%d)", EBADF);
    return false;
  }
  const platform::Status status = write_bytes(*file, entry.offset, coded.data(), coded.size());
  if (!status.ok()) {
    ERRMSG("read_hdr() : Write failed (%d)", error_of(status));
    return false;
  }
  return true;
}

// entry.size goes in as the size wanted and, on success only, comes out as the number of bytes now
// in the buffer, form feed included.
bool read_text(std::int16_t text, HELP_ENTRY& entry, char* buffer) {
  buffer[0] = kFormFeed;
  if (std::int64_t{entry.offset} >= fsize(text)) {
    ERRMSG("read_help() : help does not exist");
    return false;
  }
  platform::File* file = runtime::record_file(text);
  if (file == nullptr) {
    ERRMSG("read_help() : Seek failed (%d)", EBADF);
    return false;
  }
  int wanted = std::max<int>(entry.size, 0);
  if (wanted > format::kLargestSize) {
    ERRMSG("cannot read more than %d bytes, read truncated", format::kLongestText);
    // One byte less than the buffer holds, which keeps a place for the form feed added below.
    wanted = format::kLongestText;
  }
  platform::Status status;
  const std::int64_t got = read_bytes(*file, text_start(entry), buffer, static_cast<std::size_t>(wanted), &status);
  if (got <= 0) {
    buffer[0] = kFormFeed;
    ERRMSG("read_help() : Read failed (%d)", error_of(status));
    return false;
  }
  int kept = static_cast<int>(got);
  if (buffer[kept - 1] != kFormFeed) {
    // Cut, short or damaged: the text gets its form feed, inside the buffer.
    kept = std::min(kept, format::kLongestText);
    // When 60 of 100 bytes arrive, the form feed goes to buffer[60] and kept becomes 61; after a
    // full 8192 bytes it replaces the last one, buffer[8191].
    buffer[kept++] = kFormFeed;
  }
  entry.size = static_cast<std::int16_t>(kept);
  return true;
}

bool write_text(std::int16_t text, const HELP_ENTRY& entry, const char* buffer) {
  platform::File* file = runtime::record_file(text);
  if (file == nullptr) {
    ERRMSG("write_help() : Seek failed (%d)", EBADF);
    return false;
  }
  // Tested before the cast to size_t, which would turn a negative size into a huge count; a size
  // above 8192 would read past the buffer.
  if (entry.size < 0 || entry.size > format::kBufferSize) {
    ERRMSG("read_write() : Write failed (%d)", EINVAL);
    return false;
  }
  const platform::Status status = write_bytes(*file, text_start(entry), buffer, static_cast<std::size_t>(entry.size));
  // An empty text counts as a failure, shown with error 0, so append_node never keeps a node
  // without text.
  if (!status.ok() || entry.size == 0) {
    ERRMSG("read_write() : Write failed (%d)", error_of(status));
    return false;
  }
  return true;
}

bool append_node(std::int16_t text, std::int16_t index, std::int16_t n, HELP_ENTRY& entry,
                 const HELP_HEADER& header, const char* buffer) {
  // Taken before anything is written: it is both the new node's offset and the length to cut back
  // to on failure.
  const std::int32_t end = fsize(text);
  if (end < 0) return false;
  entry.offset = static_cast<std::uint32_t>(end);
  if (!write_header(text, entry, header) || !write_text(text, entry, buffer)) {
    if (platform::File* file = runtime::record_file(text)) file->truncate(end);  // no half node left behind
    return false;
  }
  // Written last: a stop before this line leaves a whole node without an entry, which
  // mend_cut_index can index again, rather than an entry without its node.
  write_entry(index, n, entry);
  return true;
}

}  // namespace help

std::int16_t READ_HDR(const HELP_ENTRY& entry) {
  return help::read_header(help::open_pair.text, entry, H_HEADER) ? 1 : 0;
}

std::int16_t WRITE_HDR(const HELP_ENTRY& entry) {
  if (!help::writable_or_told()) return 0;
  return help::write_header(help::open_pair.text, entry, H_HEADER) ? 1 : 0;
}

std::int16_t READ_HELP(HELP_ENTRY& entry) { return help::read_text(help::open_pair.text, entry, H_BUFFER) ? 1 : 0; }

std::int16_t WRITE_HELP(const HELP_ENTRY& entry) {
  if (!help::writable_or_told()) return 0;
  return help::write_text(help::open_pair.text, entry, H_BUFFER) ? 1 : 0;
}

std::int32_t EOF_HELP() { return fsize(help::open_pair.text); }

// Appends one node for each number missing up to n, because the entries run without gaps. With 3
// entries and n = 5 it adds nodes 4 and 5, 43 bytes each; with n at or below the total it writes
// nothing and returns 1.
std::int16_t CREATE_NODE(std::int16_t n) {
  std::int32_t total = READ_TOTAL();
  if (total == -1) return 0;
  if (n > help::format::kHighestHelpNumber) return 0;
  // Asked only when a node must be written, so a number that exists succeeds on a read-only pair
  // too.
  if (total < n && !help::writable_or_told()) return 0;
  // The globals are overwritten from here on even when no node is missing, so unsaved text in
  // H_BUFFER is lost.
  H_HEADER = DEFAULT_HEADER;
  H_BUFFER[0] = '\r';
  H_BUFFER[1] = '\n';
  H_BUFFER[2] = help::format::kFormFeed;
  while (total < n) {
    // Counts the two line-end characters and the form feed; append_node sets the offset, leaving
    // H_NDX as the entry of the last node made.
    H_NDX.size = 3;
    ++total;
    if (!help::append_node(help::open_pair.text, help::open_pair.index, static_cast<std::int16_t>(total), H_NDX,
                           H_HEADER, H_BUFFER)) {
      return 0;
    }
  }
  return 1;
}
