// The texts the user edits: loading the editor's file as a text, writing a
// text out for the editor, storing an edited text as a new node, and the
// delete and rename of the editor's work files.
#include <algorithm>
#include <optional>
#include <span>
#include <string>

#include "help/help_format.h"
#include "help/help_pair.h"
#include "platform/file_system.h"
#include "runtime/message_line.h"
#include "runtime/record_files.h"

namespace help {
namespace {

using format::kBackupFile;
using format::kFormFeed;
using format::kTextFileRecordLength;
using format::kWorkFile;

// Whether a byte of an edited file stays as it is: printable ASCII, tab,
// line feed and carriage return.
bool kept_as_is(unsigned char byte) {
  if (byte > 127 || byte == 127) return false;
  return byte >= 32 || byte == '\t' || byte == '\n' || byte == '\r';
}

// Editors on this system end lines with a bare line feed, while help texts
// end every line with CR LF (the viewer breaks lines at CR): each bare line
// feed of the first `length` bytes of H_BUFFER gets its CR, as long as the
// text stays within the longest text. Returns the new length.
int with_dos_line_ends(int length) {
  std::string text;
  text.reserve(static_cast<std::size_t>(length) + 64);
  for (int i = 0; i < length; ++i) {
    if (H_BUFFER[i] == '\n' && (i == 0 || H_BUFFER[i - 1] != '\r')) text.push_back('\r');
    text.push_back(H_BUFFER[i]);
  }
  const std::size_t kept = std::min(text.size(), static_cast<std::size_t>(format::kLongestText));
  std::copy_n(text.begin(), kept, H_BUFFER);
  return static_cast<int>(kept);
}

// The free-space count after the text of `old_size` bytes is replaced: at
// least 41 the first time in a request, left alone once it is 40 or more.
std::int16_t count_after_replacing(std::int16_t count, std::int16_t old_size) {
  if (count >= format::kCompactAbove) return count;
  count = old_size < format::kCompactAbove ? static_cast<std::int16_t>(count + old_size) : format::kCompactAbove + 1;
  if (count < format::kCompactAbove) count = static_cast<std::int16_t>(count + format::kCompactAbove);
  return count;
}

// FILETOBUF: the text length, or nothing when the file could not be read
// (H_BUFFER then holds an empty text).
std::optional<std::int16_t> load_text(const char* name) {
  const std::int16_t handle = OPENF(name, runtime::open_mode::kExisting, kTextFileRecordLength, nullptr);
  const std::int32_t size = fsize(handle);
  if (size > format::kLongestText) {
    ERRMSG("cannot read more than %d bytes, read truncated", format::kLongestText);
  }
  std::int64_t got = -1;
  platform::File* file = runtime::record_file(handle);
  if (size != -1 && file != nullptr) {
    const std::int32_t wanted = std::min(size, std::int32_t{format::kLongestText});
    std::size_t read = 0;
    const std::span bytes(reinterpret_cast<std::uint8_t*>(H_BUFFER), static_cast<std::size_t>(wanted));
    if (file->read_at(0, bytes, &read).ok()) got = static_cast<std::int64_t>(read);
  }
  CLOSEF(handle);
  int length = static_cast<int>(std::max<std::int64_t>(got, 0));
  if (length > 0 && H_BUFFER[length - 1] == format::kCtrlZ) --length;
  length = with_dos_line_ends(length);
  H_BUFFER[length] = kFormFeed;
  for (char* at = H_BUFFER; *at != kFormFeed; ++at) {
    if (!kept_as_is(static_cast<unsigned char>(*at))) *at = ' ';
  }
  if (got < 0) return std::nullopt;
  return static_cast<std::int16_t>(length);
}

}  // namespace
}  // namespace help

std::int16_t SAVE_EDIT() {
  using help::open_pair;
  const std::optional<std::int16_t> length = help::load_text(help::kWorkFile);
  if (!length) return 0;  // nothing to store: the old text stays, the work file too
  H_GARBAGE = help::count_after_replacing(H_GARBAGE, H_NDX.size);
  WRITE_GARBAGE();
  HDELETE(help::kWorkFile);
  HDELETE(help::kBackupFile);
  H_BUFFER[*length] = help::kFormFeed;
  H_NDX.size = static_cast<std::int16_t>(*length + 1);
  return help::append_node(open_pair.text, open_pair.index, H_NUM, H_NDX, H_HEADER, H_BUFFER) ? 1 : 0;
}

std::int16_t FILETOBUF(const char* name) { return help::load_text(name).value_or(0); }

void BUFTOFILE(const char* name, std::int16_t length) {
  const std::int16_t handle = OPENF(name, runtime::open_mode::kExistingOrNew, help::kTextFileRecordLength, nullptr);
  if (handle < 0) return;
  if (length > 1) {
    const int count = std::min<int>(length - 1, help::format::kBufferSize);
    const std::span bytes(reinterpret_cast<const std::uint8_t*>(H_BUFFER), static_cast<std::size_t>(count));
    runtime::record_file(handle)->write_at(0, bytes);
  }
  CLOSEF(handle);
}

std::int16_t HDELETE(const char* name) {
  if (name == nullptr) return -1;
  platform::FileSystem& disk = platform::file_system();
  const std::string path = help::path_of(name);
  return disk.exists(path) && disk.remove(path).ok() ? 0 : -1;  // a missing file is a failure
}

std::int16_t RENFILE(const char* old_name, const char* new_name) {
  if (old_name == nullptr || new_name == nullptr) return -1;
  return platform::file_system().rename(help::path_of(old_name), help::path_of(new_name)).ok() ? 0 : -1;
}
