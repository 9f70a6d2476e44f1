// One open data file with its open indexes: the record buffer and position,
// navigation in physical or index order, writes that keep every open index
// up to date and survive a crash at any moment (each change's new bytes
// logged and flushed once before it returns, then written in place; the
// files flushed and the log emptied at a checkpoint), pack, and record
// locks. A scratch table (Durability::kScratch) logs and flushes nothing.
//
// A table opened shared sees what other programs wrote at its next
// operation: the record count comes from the file size, looked at again
// when the data file's header changed, and each index drops its cached
// pages when its update counter moved. Writers take the header lock of the
// data file and the lock byte of each index for the whole change.
//
// Where the files lie on a local disk, records are read through a view of
// the data file (a mapping, which every process's writes show in at once,
// limited to the records counted) and the headers are looked at through
// views too: a read that finds its index pages cached makes no system call.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/clock.h"
#include "xbase/data_file/data_header.h"
#include "xbase/journal/file_swap.h"
#include "xbase/files/files.h"
#include "xbase/index/index.h"
#include "xbase/index/index_build.h"
#include "xbase/journal/journal.h"
#include "xbase/files/progress.h"
#include "xbase/files/replaced_mark.h"
#include "xbase/files/sharing.h"
#include "xbase/files/status.h"

namespace xbase {

struct TableOptions {
  Sharing sharing = Sharing::kShared;
  FileSystem* fs = nullptr;   // nullptr: the file system in use (platform::file_system())
  const platform::Clock* clock = nullptr;   // dates the header; nullptr: the system clock
  Durability durability = Durability::kDurable;
};

// Results of seek: on an equal key, on the first key that begins with the
// text, on the first key above it, or on none.
enum class SeekResult { kEqual, kPrefix, kAfter, kNone };
// Results of skip: moved, or stopped on the first record (stepping back
// before it) or after the last.
enum class SkipResult { kMoved, kBeforeFirst, kAfterLast };
// Results of lock_record.
enum class LockResult { kLocked, kNoRecord, kHeld };

class Table : private ChangeGuard {
 public:
  // Creates an empty data file; an existing one is replaced only when
  // `replace` is set (else kCreateFile).
  static Status create(const std::string& path, std::span<const FieldSpec> fields, bool replace,
                       const TableOptions& options, std::unique_ptr<Table>* out);
  // The same, but the new data file and every index created on it are made
  // beside their names (name.new) and take their places together only in
  // install(); closing the table before that removes them, and any old
  // files of those names stay as they were. Nothing is journalled or
  // flushed before install(): until then the files are nobody's.
  static Status create_aside(const std::string& path, std::span<const FieldSpec> fields, bool replace,
                             const TableOptions& options, std::unique_ptr<Table>* out);
  // Puts a table made by create_aside() in place of the files of its names
  // (claimed from the start: each name free or held by no other program)
  // and closes it. A crash among the renames is finished at the next open.
  Status install();
  // Opens a data file, first undoing or finishing a write that a crash
  // interrupted. Fails with kOpenFile or kNotDataFile.
  static Status open(const std::string& path, const TableOptions& options, std::unique_ptr<Table>* out);
  ~Table();
  // Writes the true record count when it changed, makes a checkpoint when
  // this program changed the table, and closes every file.
  Status close();
  // Puts every change logged so far into the files on the disk and empties
  // the log (a durable table; scratch and aside tables have none).
  Status checkpoint();

  const std::string& path() const { return path_; }
  const std::vector<Field>& fields() const { return header_.fields; }
  int record_length() const { return header_.record_length; }
  int header_length() const { return header_.header_length; }
  Sharing sharing() const { return sharing_; }
  bool durable() const { return durable_; }
  // True when the header's record count differed from what the file holds
  // at open (the count used is what the file holds; the next write mends it).
  bool count_mismatch_at_open() const { return count_mismatch_; }
  uint32_t header_count_at_open() const { return header_count_at_open_; }

  // Indexes. create_index() builds the index from the records in a new
  // file beside its name and renames it over any old one (which no other
  // program may have open); both make the new index number (from 0)
  // available, not selected.
  Status create_index(const std::string& path, std::string_view expression, bool unique, int* number);
  // Opening also makes a cheap check that the index agrees with the data
  // file (the keys of the first and the last record are in it, and an empty
  // table has an empty index); an index that does not agree, such as one
  // another program left behind while it appended, is rebuilt at once.
  Status open_index(const std::string& path, int* number);
  bool rebuilt_at_open(int number) const { return rebuilt_[size_t(number)]; }
  // Why a write dropped the damaged free page chain of index `number`
  // (its pages then stay unused), or empty.
  const std::string& free_chain_damage(int number) const { return indexes_[size_t(number)]->free_chain_damage(); }
  int index_count() const { return int(indexes_.size()); }
  Index& index(int number) { return *indexes_[size_t(number)]; }
  // -1 selects physical order.
  Status select_index(int number);
  int selected_index() const { return selected_; }
  // Rebuilds every open index from the records, in place and under the
  // journal (so that a crash midway leaves the rebuild to finish at the
  // next open).
  Status reindex();

  // Position and record buffer. The buffer holds the loaded record in file
  // layout; its first byte is NUL when nothing is loaded.
  Status record_count(uint32_t* count);
  uint32_t record_number() const { return recno_; }
  uint8_t* record() { return record_.data(); }
  bool loaded() const { return record_[0] != 0; }
  // Loads record r; *exists false (and a blank buffer) for 0 or a missing one.
  Status go(uint32_t r, bool* exists);
  // Hands the records from number `first` on, at most `most` of them, to
  // `look` as the file holds them, one after another, the deletion flag
  // first: where they lie in the view of the data file (no copy), else
  // read into a buffer of the table's. *count tells how many (0 from beyond
  // the last; `look` is then not called). What other programs wrote is
  // seen as by go(); nothing is loaded and the position stays. A fault on a
  // page another program cut off ends `look` at once and fails the call
  // (FileView::look_at says what `look` may do for that).
  Status look_at_run(uint32_t first, uint32_t most, const std::function<void(std::span<const uint8_t>)>& look,
                     uint32_t* count);
  // First and last in the selected index's order (or physical order);
  // *found false when there are no records.
  Status first(bool* found);
  Status last(bool* found);
  // Seeks key text (a short text matches as a prefix) or a number in the
  // selected index; kSeekWithoutIndex without one.
  Status seek(std::string_view text, SeekResult* result);
  Status seek(double value, SeekResult* result);
  Status skip(int direction, SkipResult* result);
  // Moves on to the next record of the group the current one is in: the
  // next entry of the selected index whose key equals the current entry's
  // key. At the end of the group *more is false and nothing moves; the
  // record after the group is not read. kSeekWithoutIndex without an index.
  Status next_in_group(bool* more);

  // Writes the record buffer as record r, or appends it when r is 0 (the
  // new number is then the current one). Every open index is updated; when
  // a unique index already has the key nothing changes and *not_unique is
  // set. The write has reached the disk when this returns.
  Status write(uint32_t r, bool* not_unique);
  // Appends `count` records laid out one after another, in one change.
  Status append_records(std::span<const uint8_t> records, uint32_t count);
  // A bulk load: begin_load(), load_records() for each batch of records laid
  // out one after another, end_load(). The batches are one change,
  // journalled once at the start (the table as it was) and written with
  // nothing flushed; at the end come the header, every open index built
  // from the keys collected on the way, and one flush of each file. A crash
  // before end_load() returns puts the table back as it was at the next
  // open, a failure at once. No other change of the table runs meanwhile;
  // an open unique index refuses a bulk load.
  Status begin_load();
  Status load_records(std::span<const uint8_t> records, uint32_t count);
  Status end_load();
  // Gives a bulk load up: the table is put back as it was before
  // begin_load(), at once.
  Status cancel_load();
  // Marks record r deleted ('*'); its keys stay in the indexes.
  Status remove(uint32_t r, bool* exists);
  // Marks many records deleted in one change (one flush); numbers outside
  // the table are passed over.
  Status remove_records(std::span<const uint32_t> records);
  // Drops deleted records and rebuilds every open index. The new files are
  // built beside the old ones and renamed over them; another program
  // having the table open makes it fail with kLock.
  Status pack();

  // Told how far create_index(), reindex(), pack() and a bulk load have
  // come, pass by pass (progress.h; empty: nothing is told). Each index
  // built has two passes, its records read and its keys written; a pack
  // reads the records once for all its indexes.
  void set_progress(Progress progress) { progress_ = std::move(progress); }

  // Locks record r without waiting; unlock_all() releases every record lock.
  Status lock_record(uint32_t r, LockResult* result);
  Status unlock_all();

 private:
  // Opening, the header, the record count and the caches (table.cpp).
  Table(FileSystem& fs, const platform::Clock& clock, std::string path, Sharing sharing, Durability durability);
  static Status create_table(const std::string& path, std::span<const FieldSpec> fields, bool replace, bool aside,
                             const TableOptions& options, std::unique_ptr<Table>* out);
  // Finishes an interrupted write of an old table of this name, so that
  // replacing it leaves nothing half done if the replacement fails.
  static Status settle_old_table(FileSystem& fs, const std::string& path, const platform::Clock& clock);
  Status reopen();
  Status load_header();
  // Starts what the table keeps of its files afresh, after they were
  // opened or replaced: every index's pages in the table's page pool, no
  // view of the records yet.
  void reset_caches();
  // Once per operation in shared use: a change in the journal settled
  // first (a live writer's waited for, a dead one's undone), then the
  // record count again when the data file's header changed (or always,
  // without a view to look through). Fails when the table was lost to
  // another program.
  Status notice_changes();
  // The guard the indexes ask (shared use): the journal holds a change, and
  // its settling under the header lock, which a live writer holds until it
  // is done, so that what is found then is a dead writer's.
  bool change_pending() override;
  // Opened shared to write: a cleared journal where there is none (under
  // the change lock, never waited for), so that each operation's look at
  // the journal costs no system call.
  void make_journal_ready();
  Status settle_change() override;
  // The table lost its hold on its files to another program (see lost_).
  Status lost_status() const;
  // Fails with lost_status() once another program marked the data file (or
  // an index in `changed`) replaced.
  Status still_in_place(const std::vector<Index*>& changed = {});
  // Marks every file of the table (the data file and its indexes) replaced,
  // or clears those marks again when the replacement failed.
  Status mark_table_replaced(bool marked);
  // The record count from the file size; a view of more records than that
  // goes.
  Status refresh_count();
  // Reads record r into `into` through the view of the records (made or
  // widened when it does not reach r) or from the file.
  Status read_record(uint32_t r, std::span<uint8_t> into);
  bool view_covers(uint64_t end);
  // Has the processor fetch record r from the view while the caller works
  // on the current one: the next record in index order is often read next.
  void read_ahead(uint32_t r);
  uint64_t record_offset(uint32_t r) const { return header_.header_length + uint64_t(r - 1) * header_.record_length; }
  static constexpr size_t kScanBytes = 256 * 1024;   // read size of sequential scans
  static constexpr uint64_t kStartSyncBytes = 8u << 20;   // written before a long write sets the disk to work

  // Navigation (table_navigation.cpp).
  Status load(uint32_t r);
  void unload();
  // Loads the record of the index's entry, passing over (toward
  // `direction`) entries of records beyond the data file's end.
  Status load_from_cursor(Index& index, bool* found, int direction = 1);
  Status position_in_index(Index& index);
  // The body of a seek of text shorter than the key of `index`.
  Status seek_short(Index& index, const uint8_t* text, size_t length, SeekResult* result);
  // Runs a read of `index` unlocked while its cached pages serve, else locked.
  template <class Body>
  Status read_with(Index& index, Body body);
  // One step of skip() in physical order or along the selected index;
  // *result tells where it stopped, when it did.
  Status step_physical(int step, SkipResult* result);
  Status step_in_index(int step, SkipResult* result);
  // The body of next_in_group() in a read session of `index`.
  Status step_in_group(Index& index, bool* more);

  // Changes with their journal, and recovery (table_change.cpp).
  Status begin_change();
  void end_change();
  // Writes `count` records as record r (or appends them) with their keys,
  // journalled first; a key a unique index holds already changes nothing.
  Status write_changes(uint32_t r, bool append, const uint8_t* old_record, std::span<const uint8_t> records,
                       uint32_t count, bool* not_unique);
  // The steps of write_changes().
  struct RecordChange;
  struct Write {
    uint64_t offset;
    std::vector<uint8_t> bytes;
  };
  // Begins a write session on every index whose key changes (all of them
  // when appending) and changes its keys: the old record's key out, the new
  // records' keys in; stops at a unique index that already holds a key. An
  // index that keeps its key is left alone: no lock, no read, no write.
  Status change_keys(RecordChange& change, bool* not_unique);
  Status change_keys_of(Index& index, const RecordChange& change, bool* not_unique);
  // Whether an overwrite gives `index` a key other than the record's old one.
  bool key_changes(const Index& index, const RecordChange& change) const;
  // The journal of the change: the data file's header and what the records
  // overwrite (appending: its old tail and size), and each changed index's
  // overwritten pages and old size.
  Status note_undo(RecordChange& change);
  void note_index_undo(RecordChange& change);
  // What the change writes into the data file: the records (appending
  // alone with the file: the end-of-file byte after them, and a new size
  // when something lay beyond), the header's date and count.
  void plan_data_writes(RecordChange& change, uint32_t new_count);
  // The change's new bytes and sizes logged as one entry (the commit point).
  Status log_record_change(RecordChange& change);
  // The records, the header, the changed indexes, in place (flushed only
  // for a table made aside, at install).
  Status write_files(const RecordChange& change);
  // A write to the files failed: everything put back as the undo says, now
  // rather than at the next open, and the logged change made void.
  void put_back(RecordChange& change, bool logged);
  // Marks records (each within the table) deleted as one change, with the
  // change lock held.
  Status mark_deleted(const std::vector<uint32_t>& records);
  // After a change was applied: a checkpoint when the log has grown past
  // its bound.
  Status checkpoint_when_full();
  static constexpr uint64_t kLogBound = 4u << 20;
  // With the change lock held: the checkpoint itself, also flushing the
  // data file when `data_written` though nothing was logged.
  Status checkpoint_locked(bool data_written);
  // Whether changes go through the redo log: a durable table in use (not
  // one made aside).
  bool logs_changes() const { return durable_ && !aside_; }
  // Flushes `file` (nothing for a scratch table).
  Status flush_file(File& file);
  Status flush_directory(const std::string& path);
  // Ends every write session begun, forgetting unwritten changes if `drop`.
  Status end_index_writes(RecordChange& change, Status s, bool drop);
  // Undoes or finishes a change a crash interrupted, as the journal says.
  Status recover(bool may_reopen);
  // Puts back overwritten bytes and old sizes, finishes renames, redoes
  // rebuilds.
  Status undo(const JournalContents& journal);
  // Writes a logged change into the files again.
  Status apply_logged(const JournalContents& change);
  // A logged change that the files may lack is applied again: a dead
  // writer's, or after the system stopped every one since the last
  // checkpoint (then a checkpoint follows). *applied tells.
  Status recover_log(bool at_open, bool* applied);
  // The steps of undo(). The file named `name` in a journal: the data file,
  // an open index, else opened now into `opened` (nullptr when it is gone).
  Status journalled_file(const std::string& name, std::vector<std::unique_ptr<File>>* opened, File** file);
  // The journal's bytes and sizes put back, each index under its lock byte;
  // with `undoing` each index's update counter is moved on and every file
  // flushed.
  Status restore_bytes(const JournalContents& journal, bool undoing = true);
  Status finish_renames(const JournalContents& journal);
  // Adds `by` to the update counter of an index file.
  static Status move_counter_on(File& index, int by);
  // Builds the index `index_path` again from the records, over whatever a
  // crash left of it, from the header page the journal kept (`header_page`;
  // empty in journals that kept none: then the file's own).
  Status finish_rebuild(const std::string& index_path, const std::vector<uint8_t>& header_page);

  // What a build takes the keys of: an expression, its order, and the
  // scratch file its sort may spill into.
  struct KeyTarget {
    const KeyExpression* expression;
    bool descending;
    std::string spill_path;
  };

  Progress progress_;
  // A bulk load in progress (table_load.cpp).
  struct BulkLoad {
    JournalContents journal;
    std::vector<Index*> targets;
    std::vector<KeyTarget> keyed;   // what the targets' keys are made of
    std::vector<KeyCollector> keys;
    uint32_t first = 0;    // the first record of the load
    uint32_t loaded = 0;   // records written so far
  };
  // The journal of a load: the header, the tail the records cover and the
  // size, then a rebuild of every open index from the records then left.
  Status journal_load(BulkLoad& load);
  // Alone with the file: the end-of-file byte after record `count`, and
  // nothing beyond.
  Status end_file_after(uint32_t count);
  // Puts the table back as it was before the load, ends it, returns `why`.
  Status abandon_load(Status why);

  // Indexes (table_indexes.cpp).
  // The index list: an opened or created index joins it (its number is
  // returned) and leaves it again when its opening fails.
  int adopt_index(std::unique_ptr<Index> index, const std::string& path);
  void drop_newest_index();
  // Rebuilds the indexes numbered `which` in place under the journal, so a
  // crash midway leaves the rebuilds to finish at the next open. Needs the
  // change lock.
  Status rebuild_journalled(const std::vector<size_t>& which);
  // Rebuilds an index in place under its lock byte; it is file `number` of
  // the `count` the operation works on, for the progress.
  Status rebuild_index(Index& index, int number, int count);
  // Writes the index of `header_page` into `file` from the records: the
  // header's key, its update counter moved on from the one in the file.
  // Its passes are told as those of file `number` of `count`.
  Status rebuild_file(File& file, std::span<const uint8_t> header_page, const std::string& name, int number = 1,
                      int count = 1);
  Status agrees(Index& index, bool* agrees);
  // *none false when the header counts more records than the file holds.
  Status counts_lost_records(bool* none);
  static KeyTarget target_of(const Index& index);
  // The keys of records 1 .. `last` for `targets` into their collectors;
  // `progress` is told the records read.
  Status add_keys_of_records(const std::vector<KeyTarget>& targets, uint32_t last, std::vector<KeyCollector>& keys,
                             const PassProgress& progress = {});
  // Ends the input of `keys` (its last sort), the start of their pass.
  static Status finish_keys(KeyCollector& keys, const PassProgress& progress);
  // Writes `index` anew from the sorted `keys` (in a write session), its
  // update counter moved on, flushed; `progress` is told the keys written.
  Status install_keys(Index& index, KeyCollector& keys, const PassProgress& progress = {});
  // One collector for each of `targets`, sharing the sort memory.
  std::vector<KeyCollector> key_collectors(const std::vector<KeyTarget>& targets);
  // Reads records first .. first + n - 1 into `buf`; kDamagedRecord when
  // the file ends before them.
  Status read_records(uint32_t first, uint32_t n, std::vector<uint8_t>* buf);
  // The keys of `record` for `targets`, each into its collector in `keys`.
  static Status add_keys(const std::vector<KeyTarget>& targets, const uint8_t* record, uint32_t recno,
                         std::vector<KeyCollector>& keys);
  // The renames that put the data file and every index built beside its
  // name in place (a pack's, an install's).
  std::vector<Swap> aside_swaps();
  // Closes a table made aside and never installed, removing its files.
  void discard_aside();

  // The steps of pack() (table_pack.cpp).
  struct PackedFiles;
  // A pack replaces the files under every reader: it needs the table alone
  // (shared use only).
  Status take_table_alone();
  void back_to_shared();
  // The new data file and the new indexes, beside the old ones.
  Status build_packed_files(PackedFiles* packed);
  // The header as it is with today's date and the new count, then the live
  // records and the end-of-file byte; the records' keys go to `keys`.
  // `progress` is told the records read.
  Status write_live_records(PackedFiles* packed, const std::vector<KeyTarget>& targets,
                            std::vector<KeyCollector>& keys, const PassProgress& progress);
  // A new index file beside `index`, built from the sorted `keys`;
  // `progress` is told the keys written.
  Status build_aside(Index& index, KeyCollector& keys, std::unique_ptr<File>* file, const PassProgress& progress);
  // Works on the new files from now on.
  Status use_packed_files(PackedFiles& packed);

  FileSystem& fs_;
  const platform::Clock& clock_;
  std::string path_;
  Sharing sharing_;
  bool durable_ = true;
  bool applied_log_ = false;   // this program applied logged changes again: a checkpoint at close
  bool opened_ = false;        // opened or created whole (a failed open leaves the journal alone)
  std::unique_ptr<File> file_;
  DataHeader header_;
  uint32_t count_ = 0;
  bool count_mismatch_ = false;
  uint32_t header_count_at_open_ = 0;
  bool wrote_ = false;
  bool writable_ = true;   // opened for writing (else reading only)
  // Another program took the table alone while this one had no lock on it
  // (or replaced its files): nothing more is read or written.
  bool lost_ = false;
  bool aside_ = false;     // made by create_aside() and not yet installed
  bool replace_ = false;   // (aside) the data file's name may be taken from an old file
  bool aside_failed_ = false;   // (aside) a change failed: install() refuses
  // (aside) each name with its old file, if any, held until install()
  std::vector<std::pair<std::string, std::unique_ptr<File>>> claims_;
  Journal journal_;
  static constexpr size_t kPoolPages = 6144;   // 6 MiB of index pages, for all indexes
  PagePool pages_{kPoolPages};                 // before indexes_: outlives their caches
  std::vector<std::unique_ptr<Index>> indexes_;
  std::vector<std::string> index_paths_;   // absolute, for the journal
  std::vector<bool> rebuilt_;              // by open_index's check
  std::string absolute_path_;
  int selected_ = -1;
  std::unique_ptr<FileView> records_view_;   // the header and the records counted when it was made
  std::vector<uint8_t> run_buffer_;          // runs of records read where there is no view
  bool views_offered_ = true;                // false once the data file gave none
  uint8_t seen_head_[8] = {};                // the header's version, date and count at the last look
  uint8_t mark_at_open_[kMarkSize] = {};     // the replaced mark's place as the open found it
  std::vector<uint8_t> record_;
  std::vector<uint8_t> group_key_;   // the key a group step compares with
  std::vector<uint8_t> seek_key_;    // a short text padded with blanks
  std::unique_ptr<BulkLoad> load_;   // while a bulk load is under way
  uint32_t recno_ = 0;
  bool at_end_ = false;   // positioned after the last record
};

}  // namespace xbase
