// Compaction: the current nodes of a pair copied, in help-number order, into
// a new pair (".ohf", ".onf") that then replaces the old one.
//
// The switch is safe against a crash or a kill at any moment:
//   1. the new pair is written whole while its index says "unfinished"
//      (count -1 in record 0); both files are flushed to disk, then the
//      count becomes 0 and is flushed too;
//   2. the commit: the old index is removed (and the directory flushed);
//   3. the new files are renamed over the old names.
// Before the commit the old pair is whole and stands; a failure then
// removes the new files. After it the new pair is whole; if the renames do
// not finish, the next opening of the pair finishes them
// (finish_interrupted_compaction). Nothing else ever makes a pair without
// an index beside a finished new index.
#include <algorithm>
#include <array>
#include <cerrno>

#include "help/store/help_format.h"
#include "help/store/help_pair.h"
#include "help/store/shipped_pair.h"
#include "platform/files/file_system.h"
#include "runtime/services/record_files.h"

namespace help {
namespace {

using format::kIndexRecordLength;
using format::kTextFileRecordLength;
using runtime::open_mode::kExisting;
using runtime::open_mode::kExistingOrNew;

platform::FileSystem& disk() { return platform::file_system(); }

bool cut_to_nothing(std::int16_t handle) {
  platform::File* file = runtime::record_file(handle);
  return file != nullptr && file->truncate(0).ok();
}

bool flushed(std::int16_t handle) {
  platform::File* file = runtime::record_file(handle);
  return file != nullptr && file->sync().ok();
}

// Removes the new files of a compaction that did not reach its commit.
void remove_new_files(const PairNames& names) {
  disk().remove(path_of(names.new_text));
  disk().remove(path_of(names.new_index));
}

// The four files of one compaction, each -1 until opened; closed at the end.
struct CompactionFiles {
  std::int16_t old_index = -1;
  std::int16_t old_text = -1;
  std::int16_t new_index = -1;
  std::int16_t new_text = -1;

  bool open(const PairNames& names) {
    return OPENF(names.index.c_str(), kExisting, kIndexRecordLength, &old_index) >= 0 &&
           OPENF(names.new_index.c_str(), kExistingOrNew, kIndexRecordLength, &new_index) >= 0 &&
           OPENF(names.text.c_str(), kExisting, kTextFileRecordLength, &old_text) >= 0 &&
           OPENF(names.new_text.c_str(), kExistingOrNew, kTextFileRecordLength, &new_text) >= 0 &&
           cut_to_nothing(new_index) && cut_to_nothing(new_text);  // nothing left over
  }
  void close() {
    for (std::int16_t* handle : {&old_index, &old_text, &new_index, &new_text}) {
      CLOSEF(*handle);
      *handle = -1;
    }
  }
  ~CompactionFiles() { close(); }
};

// Copies every entry's node from the old pair into the new one. Each node
// is written before its entry, with the size actually read. False when the
// entries cannot be counted, an entry cannot be read whole or a write fails.
bool copy_nodes(const CompactionFiles& files) {
  write_count(files.new_index, format::kUnfinishedCount);
  const std::int32_t entries = std::min<std::int32_t>(entry_count(files.old_index), format::kHighestHelpNumber);
  if (entries < 0) return false;
  std::uint32_t end = 0;
  HELP_ENTRY entry;
  HELP_HEADER header;
  std::array<char, format::kBufferSize> text{};
  for (std::int16_t n = 1; n <= entries; ++n) {
    if (!read_entry(files.old_index, n, entry) || !read_header(files.old_text, entry, header) ||
        !read_text(files.old_text, entry, text.data())) {
      return false;
    }
    const HELP_ENTRY copy{end, entry.size};
    if (!write_header(files.new_text, copy, header) || !write_text(files.new_text, copy, text.data())) return false;
    write_entry(files.new_index, n, copy);
    end += format::kHeaderLength + static_cast<std::uint32_t>(entry.size);
  }
  return true;
}

// Flushes the new pair and marks its index finished.
bool finish_new_pair(const CompactionFiles& files) {
  if (!flushed(files.new_text) || !flushed(files.new_index)) return false;
  write_count(files.new_index, 0);
  return flushed(files.new_index);
}

// Whether `name` is a new index that compaction finished: record 0 there,
// with the count 0.
bool finished_new_index(const std::string& name) {
  std::int16_t index = -1;
  if (OPENF(name.c_str(), kExisting, kIndexRecordLength, &index) < 0) return false;
  const bool finished = file_size(index) >= format::kIndexRecordLength && read_count(index) == 0;
  CLOSEF(index);
  return finished;
}

// After the commit: the new files take the old names, the text file the
// spelling it has, the index `index` (the path the old index had).
bool install_new_pair(const PairNames& names, const std::string& index) {
  const std::string text = path_of(names.text);
  // The text file may have been moved already, by an interrupted install.
  const platform::Status text_moved = disk().rename(path_of(names.new_text), text);
  if (!text_moved.ok() && text_moved.error().system_error != ENOENT) return false;
  if (!disk().rename(path_of(names.new_index), index).ok()) return false;
  return disk().sync_directory(text).ok();
}

// Whether the pair's files are plain files under their own names: through
// a link, the renames would put plain files in place of the links.
bool plain_files_in_place(const PairNames& names) {
  for (const std::string& name : {names.text, names.index}) {
    const std::string path = path_of(name);
    if (disk().link_end(path) != path || disk().standing(path).kind != platform::FileKind::kRegular) return false;
  }
  return true;
}

// The new files as open to others as the old ones they replace.
bool standing_kept(const PairNames& names) {
  return disk().give_standing(path_of(names.new_text), disk().standing(path_of(names.text))).ok() &&
         disk().give_standing(path_of(names.new_index), disk().standing(path_of(names.index))).ok();
}

// Compacts the closed pair; true when the new pair replaced it. A pair
// reached through links stays as it is (compaction only saves room).
bool compact_pair(const PairNames& names) {
  if (!plain_files_in_place(names)) return false;
  CompactionFiles files;
  const bool complete = files.open(names) && copy_nodes(files) && finish_new_pair(files) && standing_kept(names);
  files.close();
  const std::string index = path_of(names.index);
  if (!complete || !disk().sync_directory(index).ok() || !disk().remove(index).ok()) {
    remove_new_files(names);
    return false;
  }
  disk().sync_directory(index);  // the commit reaches the disk
  return install_new_pair(names, index);
}

}  // namespace

void finish_interrupted_compaction(const PairNames& names) {
  if (!disk().exists(path_of(names.index)) && finished_new_index(names.new_index)) {
    install_new_pair(names, path_of(names.index));
    return;
  }
  remove_new_files(names);
}

}  // namespace help

std::int16_t EAT_GARBAGE(const char* base) {
  READ_GARBAGE();
  const bool writable = help::open_pair.text_writable && help::open_pair.index_writable;
  CLOSEF(help::open_pair.text);
  CLOSEF(help::open_pair.index);
  help::open_pair = help::OpenPair{};
  if (H_GARBAGE <= help::format::kCompactAbove || !writable) return 1;  // a read-only pair stays as it is
  if (help::compact_pair(help::pair_names(help::placed_base(base == nullptr ? "" : base)))) H_GARBAGE = 0;
  return 1;
}
