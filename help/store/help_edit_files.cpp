// The texts the user edits: loading the editor's file as a text, writing a
// text out for the editor, storing an edited text as a new node, and the
// delete and rename of the editor's work files.
#include <algorithm>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "help/store/help_format.h"
#include "help/store/help_pair.h"
#include "platform/files/file_system.h"
#include "runtime/services/message_line.h"
#include "runtime/services/record_files.h"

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
// feed gets its CR.
std::string with_dos_line_ends(std::string_view text) {
  std::string converted;
  converted.reserve(text.size() + text.size() / 8);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) converted.push_back('\r');
    converted.push_back(text[i]);
  }
  return converted;
}

// What FILETOBUF made of a file.
struct LoadedText {
  std::int16_t length = 0;  // of the text in H_BUFFER, without its form feed
  bool read = false;        // false: the file could not be read, H_BUFFER holds an empty text
  bool cut = false;         // the text was longer than the longest text and lost its end
};

// Whether the last SAVE_EDIT left the work file in place.
bool work_file_was_kept = false;

// The free-space count after the text of `old_size` bytes is replaced: at
// least 41 the first time in a request, left alone once it is 40 or more.
std::int16_t count_after_replacing(std::int16_t count, std::int16_t old_size) {
  if (count >= format::kCompactAbove) return count;
  count = old_size < format::kCompactAbove ? static_cast<std::int16_t>(count + old_size) : format::kCompactAbove + 1;
  if (count < format::kCompactAbove) count = static_cast<std::int16_t>(count + format::kCompactAbove);
  return count;
}

// The first bytes of a file, at most `limit`; nothing when it cannot be
// read. *whole tells whether that is all of the file.
std::optional<std::string> start_of_file(const char* name, std::size_t limit, bool* whole) {
  const std::int16_t handle = OPENF(name, runtime::open_mode::kExisting, kTextFileRecordLength, nullptr);
  const std::int32_t size = fsize(handle);
  std::optional<std::string> bytes;
  platform::File* file = runtime::record_file(handle);
  if (size != -1 && file != nullptr) {
    std::string start(std::min(static_cast<std::size_t>(size), limit), '\0');
    std::size_t read = 0;
    const std::span buffer(reinterpret_cast<std::uint8_t*>(start.data()), start.size());
    if (file->read_at(0, buffer, &read).ok()) {
      start.resize(read);
      *whole = read == static_cast<std::size_t>(size);
      bytes = std::move(start);
    }
  }
  CLOSEF(handle);
  return bytes;
}

// The bytes of an edited text into H_BUFFER, as FILETOBUF loads them:
// `bytes` are at most the first kBufferSize bytes of the text (nothing when
// it could not be read), `whole` whether that is all of it. The cut at the
// longest text is decided on the text with its CR LF line ends, so that a
// text of bare line feeds does not lose its end without the message.
LoadedText text_into_buffer(std::optional<std::string> bytes, bool whole) {
  LoadedText loaded;
  std::string text;
  if (bytes) {
    if (whole && !bytes->empty() && bytes->back() == format::kCtrlZ) bytes->pop_back();
    text = with_dos_line_ends(*bytes);
    loaded.cut = !whole || text.size() > static_cast<std::size_t>(format::kLongestText);
  }
  if (loaded.cut) {
    ERRMSG("cannot read more than %d bytes, read truncated", format::kLongestText);
    text.resize(format::kLongestText);
  }
  std::copy(text.begin(), text.end(), H_BUFFER);
  H_BUFFER[text.size()] = kFormFeed;
  for (char* at = H_BUFFER; *at != kFormFeed; ++at) {
    if (!kept_as_is(static_cast<unsigned char>(*at))) *at = ' ';
  }
  loaded.read = bytes.has_value();
  loaded.length = static_cast<std::int16_t>(text.size());
  return loaded;
}

// FILETOBUF. A file longer than the buffer is longer than the longest text
// even without a final Ctrl+Z.
LoadedText load_text(const char* name) {
  bool whole = false;
  std::optional<std::string> bytes = start_of_file(name, format::kBufferSize, &whole);
  return text_into_buffer(std::move(bytes), whole);
}

// The text loaded into H_BUFFER stored as the new text of H_NUM with the
// current H_HEADER; whether the node was stored.
bool store_loaded_text(const LoadedText& loaded) {
  H_GARBAGE = count_after_replacing(H_GARBAGE, H_NDX.size);
  WRITE_GARBAGE();
  H_BUFFER[loaded.length] = kFormFeed;
  H_NDX.size = static_cast<std::int16_t>(loaded.length + 1);
  return append_node(open_pair.text, open_pair.index, H_NUM, H_NDX, H_HEADER, H_BUFFER);
}

}  // namespace
}  // namespace help

std::int16_t SAVE_EDIT() {
  help::work_file_was_kept = false;
  if (!help::writable_or_told()) return 0;  // the work file stays
  const help::LoadedText loaded = help::load_text(help::kWorkFile);
  if (!loaded.read) return 0;  // nothing to store: the old text stays, the work file too
  const bool stored = help::store_loaded_text(loaded);
  // The work file is the user's only copy of the edit until the pair holds
  // it whole: it stays when the text was cut or could not be stored.
  if (loaded.cut || !stored) {
    help::work_file_was_kept = true;
  } else {
    HDELETE(help::kWorkFile);
    HDELETE(help::kBackupFile);
  }
  return stored ? 1 : 0;
}

std::int16_t FILETOBUF(const char* name) { return help::load_text(name).length; }

namespace help {

bool work_file_kept() { return work_file_was_kept; }

std::int16_t store_text(std::string_view bytes) {
  if (!writable_or_told()) return 0;
  const std::size_t kept = std::min(bytes.size(), static_cast<std::size_t>(format::kBufferSize));
  const LoadedText loaded = text_into_buffer(std::string(bytes.substr(0, kept)), kept == bytes.size());
  return store_loaded_text(loaded) ? 1 : 0;
}

}  // namespace help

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
