// The table's journal: before a write touches the data file or an index, the
// journal holds what undoes it (the bytes it overwrites and the old file
// sizes), or for a pack the renames that finish it, or the indexes whose
// rebuild must be redone. It is written and flushed first and cleared when
// the files are safely changed, so a journal that is still valid after a
// crash tells exactly what to undo or finish. The file sits beside the data
// file (its name plus ".jnl").
//
// Layout (little-endian): "XBJ1", body length (4), body checksum (4), then
// the body: file count (1), per file its path length (2) and path; entry
// count (4), per entry kind (1), file (1), offset (8), byte count (4), bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xbase/files/files.h"
#include "xbase/files/status.h"

namespace xbase {

struct JournalEntry {
  enum Kind : uint8_t {
    kBytes = 1,     // restore `bytes` at `offset` in `file`
    kSize = 2,      // cut `file` back to `offset` bytes
    kRename = 3,    // rename file `file` to file `offset` (pack)
    kRebuild = 4,   // index `file` must be rebuilt
  };
  uint8_t kind = kBytes;
  uint8_t file = 0;
  uint64_t offset = 0;
  std::vector<uint8_t> bytes;
};

struct JournalContents {
  std::vector<std::string> files;
  std::vector<JournalEntry> entries;
};

std::string journal_path(const std::string& data_path);

class Journal {
 public:
  Journal(FileSystem& fs, std::string path) : fs_(fs), path_(std::move(path)) {}

  const std::string& path() const { return path_; }
  // Writes `contents` and waits until it is on the disk.
  Status commit(const JournalContents& contents);
  // Marks the journal empty: its changes are done. `flush` waits for the
  // disk; a journal of renames or rebuilds, harmless to finish twice, need not.
  Status clear(bool flush = true);
  // Reads the journal; *valid is false when there is none or it was never
  // completely written.
  Status read(bool* valid, JournalContents* contents);
  // A cheap look, for readers: whether the journal holds a change (one
  // that is in progress, or that a writer who died left), whole or not.
  Status pending(bool* pending);
  // Makes a cleared journal where there is none, so that pending() looks
  // through a view from the start instead of asking for the file by name
  // each time. Only with the table's change lock held: no writer may be
  // writing a journal meanwhile.
  Status make_cleared();
  // Removes the journal file (when no other program uses the table).
  Status remove();

 private:
  Status ensure_open();

  FileSystem& fs_;
  std::string path_;
  std::unique_ptr<File> file_;
  std::unique_ptr<FileView> head_view_;   // the first bytes, for pending()
};

}  // namespace xbase
