// The table's journal, one file beside the data file (its name plus
// ".jnl"), in one of two uses.
//
// The redo log, for every change of records: a change's new bytes (records,
// the header, index pages) and new file sizes are appended as one entry and
// flushed once, which is the change's commit point; then the files are
// written in place without waiting for the disk. A checkpoint (close, a size
// bound, and before a pack, a load or a rebuild) flushes the files and
// empties the log. Recovery applies again what the files may lack: after a
// kill, the dead writer's entry (the in-place writes of every earlier one
// are in the system's cache); after the system stopped (a power cut), every
// entry since the last checkpoint. An entry not wholly on the disk (a torn
// tail) was never acknowledged and is dropped.
//
// The operation journal, for a pack, a bulk load, a rebuild and an install:
// what undoes or finishes the operation (overwritten bytes and old sizes,
// renames, indexes to rebuild), written and flushed before the operation
// touches a file and cleared when it is done. The redo log is empty then.
//
// Layout (little-endian). Bytes 0-3 tell readers whether a change is under
// way: "XBJ1" an operation journal (the whole file is then one: body length
// (4), body checksum (4), body), "XBRA" a logged change being applied,
// anything else nothing. The redo log's head follows at 4: "XBRH", the end
// of the entries applied in place (8), the end of the entries (8), and the
// system start of its last writer (8); at 512 its header: "XBRL", the log's
// salt (8, new at every checkpoint), checksum (4); its entries from 1024,
// each "XBRE", salt (8), system start (8), body length (4), checksum (4) of
// all of it but the magic, then the body. A body, in both uses: file count
// (1), per file its path length (2) and path; entry count (4), per entry
// kind (1), file (1), offset (8), byte count (4), bytes.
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
    kBytes = 1,     // put `bytes` at `offset` in `file` (the old ones, or in the redo log the new ones)
    kSize = 2,      // make `file` `offset` bytes long (after the bytes)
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

// What the redo log holds, from its head (looked at under the change lock).
struct LogState {
  bool applying = false;     // the last change logged may not be wholly in the files yet
  bool empty = true;         // nothing logged since the last checkpoint
  // The log was last written before the system's current start (or on
  // another machine): the in-place writes of its changes may be lost.
  bool other_start = false;
  uint64_t bytes = 0;        // logged since the last checkpoint
};

// One change of the redo log, and whether it was logged before the
// system's current start.
struct LoggedChange {
  JournalContents change;
  bool other_start = false;
};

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

  // The redo log (with the table's change lock held for all of these).
  Status log_state(LogState* state);
  // Appends `change` (new bytes and sizes) and marks it being applied;
  // returns once it is on the disk: from then on the change is made, and
  // recovery finishes it if its writer dies.
  Status log_change(const JournalContents& change);
  // The change logged last was written in place: readers need not wait.
  Status mark_applied();
  // The change logged last could not be written in place and was put back
  // as it was: it is made void on the disk, never to be applied again.
  Status void_last_change();
  // The changes to apply again: with `all`, every one logged since the last
  // checkpoint; otherwise only those after the last one marked applied (a
  // dead writer's).
  Status logged_changes(bool all, std::vector<LoggedChange>* out);
  // Readers wait: logged changes are being written into the files again.
  Status mark_applying();
  // Bytes logged since the last checkpoint, as log_change() last saw them.
  uint64_t log_bytes() const { return last_entry_end_ > 1024 ? last_entry_end_ - 1024 : 0; }
  // Waits until the log is on the disk (before a dead writer's change is
  // applied again: its own flush may not have been done).
  Status sync_log();
  // Empties the log, the files its changes named being on the disk.
  Status reset_log();

 private:
  Status ensure_open();
  // The redo log's head and header as the file has them; *valid false
  // when there is no log (a new journal, an operation journal's leftovers).
  struct LogHead;
  Status read_log_head(LogHead* head, bool* valid);
  Status write_log_head(const LogHead& head, bool applying);
  Status log_change_once(const JournalContents& change);
  Status read_entry(uint64_t at, uint64_t salt, LoggedChange* change, uint64_t* next, bool* valid);
  // Makes the file reach at least `end`, growing it in steps of written
  // zeros (not flushed); *grew tells.
  Status make_room(uint64_t end, bool* grew);

  FileSystem& fs_;
  std::string path_;
  std::unique_ptr<File> file_;
  std::unique_ptr<FileView> head_view_;   // the first bytes, for pending()
  uint64_t known_size_ = 0;               // the file is at least this long
  uint64_t last_entry_at_ = 0;            // where log_change() put its entry
  uint64_t last_entry_end_ = 0;
};

}  // namespace xbase
