// Opening, creating and closing a table, its header, record count and
// caches, and record locks.
#include "xbase/table/table.h"

#include <algorithm>
#include <cstring>

#include "xbase/data_file/dbf_format.h"
#include "xbase/files/endian.h"
#include "xbase/files/replaced_mark.h"

namespace xbase {
namespace {

FileSystem& fs_of(const TableOptions& o) { return o.fs ? *o.fs : platform::file_system(); }
const platform::Clock& clock_of(const TableOptions& o) { return o.clock ? *o.clock : platform::clock(); }
LockKind flock_kind(Sharing s) { return s == Sharing::kShared ? LockKind::kShared : LockKind::kExclusive; }

// A new data file of `fields` and no records in `beside`, held exclusive.
Status write_new_data_file(FileSystem& fs, const std::string& beside, const std::vector<Field>& fields,
                           const platform::Clock& clock, std::unique_ptr<File>* out) {
  std::unique_ptr<File> file;
  Status s = open_new_file(fs, beside, &file);
  if (!s.ok()) return s;
  std::vector<uint8_t> bytes = encode_data_header(fields, 0, clock);
  bytes.push_back(dbf::kEndOfFile);
  s = file_status(kWriteFile, file->write_at(0, bytes));
  if (!s.ok()) {
    fs.remove(beside);
    return s;
  }
  *out = std::move(file);
  return Status();
}

}  // namespace

Table::Table(FileSystem& fs, const platform::Clock& clock, std::string path, Sharing sharing, Durability durability)
    : fs_(fs),
      clock_(clock),
      path_(std::move(path)),
      sharing_(sharing),
      durable_(durability == Durability::kDurable),
      journal_(fs, journal_path(path_)) {}

Table::~Table() { close(); }

Status Table::create(const std::string& path, std::span<const FieldSpec> specs, bool replace,
                     const TableOptions& options, std::unique_ptr<Table>* out) {
  return create_table(path, specs, replace, false, options, out);
}

Status Table::create_aside(const std::string& path, std::span<const FieldSpec> specs, bool replace,
                           const TableOptions& options, std::unique_ptr<Table>* out) {
  return create_table(path, specs, replace, true, options, out);
}

Status Table::settle_old_table(FileSystem& fs, const std::string& path, const platform::Clock& clock) {
  // A journal without its data file is a replacement's that never renamed
  // its first file: nothing of it is to be finished.
  if (!fs.exists(path)) return file_status(kReplaceFile, fs.remove(journal_path(path)));
  Journal journal(fs, journal_path(path));
  bool valid = false;
  JournalContents j;
  Status s = journal.read(&valid, &j);
  LogState log;
  if (s.ok() && !valid) s = journal.log_state(&log);
  if (!s.ok() || (!valid && log.empty)) return s;
  std::unique_ptr<Table> old;
  s = open(path, TableOptions{Sharing::kExclusive, &fs, &clock}, &old);   // its recovery finishes the write
  if (!s.ok()) return Status(kCreateFile, "replacing " + path + ": " + s.reason());
  // Its log emptied, so that none of its changes is ever applied to the new table.
  s = old->checkpoint();
  Status closed = old->close();
  return s.ok() ? closed : s;
}

Status Table::create_table(const std::string& path, std::span<const FieldSpec> specs, bool replace, bool aside,
                           const TableOptions& options, std::unique_ptr<Table>* out) {
  FileSystem& fs = fs_of(options);
  std::vector<Field> fields;
  Status s = layout_fields(specs, &fields);
  if (!s.ok()) return s;
  if (!replace && fs.exists(path)) return Status(kCreateFile, "creating " + path + ": the file exists");
  s = settle_old_table(fs, path, clock_of(options));
  std::unique_ptr<File> old;
  if (s.ok()) s = claim_name(fs, path, &old);
  // The old table's holders, by whatever path, learn that it goes.
  if (s.ok() && old) s = mark_replaced(fs, *old, kDataMarkAt);
  // Written beside and renamed over (now, or at install), so a crash leaves the old file or the new.
  const std::string beside = aside_name(path);
  std::unique_ptr<File> file;
  if (s.ok()) s = write_new_data_file(fs, beside, fields, clock_of(options), &file);
  if (!s.ok()) {
    if (old) clear_replaced_mark(*old, kDataMarkAt);
    return s;
  }
  const bool durable = options.durability == Durability::kDurable;
  if (!aside) {
    if (durable) s = file_status(kReplaceFile, file->sync());
    if (s.ok()) s = file_status(kReplaceFile, fs.rename(beside, path));
    if (s.ok() && durable) s = file_status(kReplaceFile, fs.sync_directory(path));
    if (!s.ok()) fs.remove(beside);
    bool granted = true;
    if (s.ok() && options.sharing == Sharing::kShared) s = file_status(kLock, file->lock_file(LockKind::kShared, &granted));
    if (s.ok() && !granted) s = Status(kLock, "data file " + path + " taken by another program as it was made");
    if (!s.ok()) return s;
  }
  // A table made aside is its maker's alone until installed.
  std::unique_ptr<Table> t(
      new Table(fs, clock_of(options), path, aside ? Sharing::kExclusive : options.sharing, options.durability));
  t->file_ = std::move(file);
  t->absolute_path_ = aside ? path : fs.absolute(path);
  t->aside_ = aside;
  t->replace_ = replace;
  if (aside) t->claims_.emplace_back(path, std::move(old));
  s = t->load_header();
  if (!s.ok()) return s;
  t->count_ = 0;
  t->record_.assign(t->header_.record_length, 0);
  t->reset_caches();
  t->opened_ = true;
  *out = std::move(t);
  return Status();
}

Status Table::install() {
  if (!aside_) return Status(kBadArgument, path_ + " was not made aside");
  Status s;
  if (aside_failed_) s = Status(kWriteFile, "a write to the new files of " + path_ + " failed");
  // Names free at the start may have been taken since.
  for (auto& [name, held] : claims_) {
    if (!s.ok()) break;
    if (held || !fs_.exists(name)) continue;
    if (name == path_ && !replace_) s = Status(kCreateFile, "creating " + path_ + ": the file exists");
    else s = claim_name(fs_, name, &held);
  }
  // Every new file on the disk before any of them takes its name.
  if (s.ok()) s = flush_file(*file_);
  for (auto& ix : indexes_)
    if (s.ok()) s = flush_file(ix->file());
  std::vector<Swap> swaps;
  if (s.ok()) swaps = aside_swaps();
  // The old files tell their holders, through whatever path, that they
  // are replaced.
  std::vector<std::pair<File*, uint64_t>> marked;
  for (auto& [name, held] : claims_)
    if (s.ok() && held) {
      const uint64_t at = name == path_ ? kDataMarkAt : kIndexMarkAt;
      s = mark_replaced(fs_, *held, at);
      marked.emplace_back(held.get(), at);
    }
  if (s.ok() && durable_) s = journal_.commit(swap_journal(swaps));
  if (!s.ok()) {
    for (auto& [file, at] : marked) clear_replaced_mark(*file, at);
    discard_aside();
    return s;
  }
  s = rename_swaps(fs_, swaps, durable_);
  aside_ = false;
  absolute_path_ = swaps.front().target;
  if (!s.ok()) {
    close();
    return Status(kReplaceFile, s.reason() + "; the new files of " + path_ + " take their places at its next open");
  }
  if (durable_) journal_.clear(false);
  return close();
}

void Table::discard_aside() {
  // The old files stay their tables'.
  for (auto& [name, held] : claims_)
    if (held) clear_replaced_mark(*held, name == path_ ? kDataMarkAt : kIndexMarkAt);
  // Removed while still held, so that no other program's new file of a
  // name is taken for them.
  fs_.remove(aside_name(path_));
  for (auto& ix : indexes_) fs_.remove(aside_name(ix->path()));
  aside_ = false;
  records_view_.reset();
  indexes_.clear();
  index_paths_.clear();
  rebuilt_.clear();
  claims_.clear();
  file_.reset();
}

Status Table::open(const std::string& path, const TableOptions& options, std::unique_ptr<Table>* out) {
  FileSystem& fs = fs_of(options);
  std::unique_ptr<Table> t(new Table(fs, clock_of(options), path, options.sharing, options.durability));
  Status s = t->reopen();
  if (!s.ok()) return s;
  t->absolute_path_ = fs.absolute(path);
  // Recovery may rebuild an index from the records: their length and count first.
  s = t->refresh_count();
  t->record_.assign(t->header_.record_length, 0);
  if (s.ok()) s = t->recover(true);
  if (!s.ok()) return s;
  remove_leftover(fs, path, kDataMarkAt);   // of a pack or create that never finished
  s = t->refresh_count();
  if (!s.ok()) return s;
  t->header_count_at_open_ = t->header_.count;
  t->count_mismatch_ = t->header_.count != t->count_;
  t->record_.assign(t->header_.record_length, 0);   // a finished replacement may have another layout
  t->reset_caches();
  t->make_journal_ready();
  t->opened_ = true;
  *out = std::move(t);
  return Status();
}

Status Table::reopen() {
  std::unique_ptr<File> file;
  Status s = open_locked(fs_, path_, flock_kind(sharing_), &file, &writable_);
  if (!s.ok()) return s;
  file_ = std::move(file);
  // A mark left by a replacement that never finished goes; one under way
  // makes the open wait for it.
  bool in_progress = false, marked = false;
  if (writable_) s = settle_mark_at_open(fs_, *file_, kDataMarkAt, &in_progress);
  else s = read_replaced_mark(fs_, *file_, kDataMarkAt, &marked, &in_progress);
  if (s.ok()) s = read_mark_bytes(*file_, kDataMarkAt, mark_at_open_);
  if (s.ok() && in_progress) s = Status(kLock, path_ + " is being replaced by another program; open it again");
  if (!s.ok()) return s;
  return load_header();
}

Status Table::load_header() {
  uint64_t size = 0;
  Status s = file_status(kReadFile, file_->size(&size));
  if (!s.ok()) return s;
  std::vector<uint8_t> bytes(dbf::kHeaderSize);
  size_t got = 0;
  s = file_status(kReadFile, file_->read_at(0, bytes, &got));
  if (!s.ok()) return s;
  if (got == size_t(dbf::kHeaderSize)) {
    size_t length = get_le16(bytes.data() + dbf::kHeaderLengthAt);
    if (length > bytes.size() && length <= size) {
      bytes.resize(length);
      s = file_status(kReadFile, file_->read_at(0, bytes, &got));
      if (!s.ok()) return s;
      bytes.resize(got);
    }
  }
  bytes.resize(got);
  s = parse_data_header(bytes, size, &header_);
  if (!s.ok()) return Status(s.number(), s.reason() + " (" + path_ + ")");
  return Status();
}

void Table::reset_caches() {
  for (auto& ix : indexes_) {
    ix->share_pages(pages_);
    ix->set_guard(sharing_ == Sharing::kShared ? this : nullptr);
  }
  records_view_.reset();
  views_offered_ = true;
}

Status Table::notice_changes() {
  if (lost_) return lost_status();
  if (sharing_ == Sharing::kExclusive) return Status();
  // A change in the journal is a live writer's (waited for) or a dead
  // one's (undone) before anything of it is read.
  if (change_pending()) {
    Status s = settle_change();
    return s.ok() ? still_in_place() : s;
  }
  uint8_t head[sizeof seen_head_];
  if (records_view_ && records_view_->read(0, head).ok()) {
    if (std::memcmp(head, seen_head_, sizeof head) == 0) return still_in_place();
    std::memcpy(seen_head_, head, sizeof head);
  }
  refresh_count();   // on failure the next read tells
  // After the count: a count that another program's new file gave (where
  // the file system tells sizes by name) is never used with this file's
  // records, since a replacement marks the old file before it renames.
  return still_in_place();
}

Status Table::still_in_place(const std::vector<Index*>& changed) {
  if (lost_) return lost_status();
  uint8_t mark[kMarkSize];
  Status s;
  if (!records_view_ || !records_view_->read(kDataMarkAt, mark).ok()) s = read_mark_bytes(*file_, kDataMarkAt, mark);
  // (A stale mark that a reader could not clear at its open is no news.)
  bool marked = is_replaced_mark(mark) && std::memcmp(mark, mark_at_open_, kMarkSize) != 0;
  for (Index* ix : changed)
    if (s.ok() && !marked && !ix->still_in_place().ok()) marked = true;
  if (!s.ok()) return s;
  if (!marked) return Status();
  lost_ = true;
  return lost_status();
}

Status Table::mark_table_replaced(bool marked) {
  Status s = marked ? mark_replaced(fs_, *file_, kDataMarkAt) : clear_replaced_mark(*file_, kDataMarkAt);
  for (auto& ix : indexes_)
    if (s.ok()) s = marked ? mark_replaced(fs_, ix->file(), kIndexMarkAt) : clear_replaced_mark(ix->file(), kIndexMarkAt);
  return s;
}

void Table::make_journal_ready() {
  if (sharing_ != Sharing::kShared || !writable_ || !durable_) return;
  bool granted = false;
  if (!file_->lock_range(dbf::kLockBase, 1, LockKind::kExclusive, false, &granted).ok() || !granted) return;
  journal_.make_cleared();   // on failure the journal is only looked for by name, as before
  file_->unlock_range(dbf::kLockBase, 1);
}

bool Table::change_pending() {
  bool pending = false;
  return journal_.pending(&pending).ok() && pending;
}

Status Table::settle_change() {
  bool granted;
  Status s = file_status(kLock, file_->lock_range(dbf::kLockBase, 1, LockKind::kExclusive, true, &granted));
  if (!s.ok()) return s;
  s = recover(false);
  if (s.ok()) s = refresh_count();
  file_->unlock_range(dbf::kLockBase, 1);
  return s;
}

Status Table::lost_status() const {
  return Status(kLock, "another program took " + path_ + " alone or replaced its files while this one had it open;"
                       " close the table and open it again");
}

Status Table::close() {
  if (!file_) return Status();
  if (aside_) {
    discard_aside();
    return Status();
  }
  Status abandoned;
  if (load_) abandoned = abandon_load(Status(kBadArgument, "the table closed during its bulk load, which was undone"));
  Status result;
  if (writable_ && !lost_ && (wrote_ || count_mismatch_ || applied_log_)) {
    bool granted = true;
    if (sharing_ == Sharing::kShared)
      result = file_status(kLock, file_->lock_range(dbf::kLockBase, 1, LockKind::kExclusive, true, &granted));
    if (result.ok()) result = refresh_count();
    uint8_t stored[4];
    size_t got = 0;
    bool count_written = false;
    if (result.ok()) result = file_status(kReadFile, file_->read_at(dbf::kCountAt, stored, &got));
    if (result.ok() && got == 4 && get_le32(stored) != count_) {
      put_le32(stored, count_);
      result = file_status(kWriteFile, file_->write_at(dbf::kCountAt, stored));
      count_written = result.ok();
    }
    // The checkpoint flushes the count with the logged changes.
    if (result.ok() && logs_changes()) result = checkpoint_locked(count_written);
    if (sharing_ == Sharing::kShared) file_->unlock_range(dbf::kLockBase, 1);
  }
  if (opened_ && !lost_ && durable_ && fs_.exists(journal_.path())) {
    // Only the last user of the table removes the journal, and only an
    // empty one. (Where another program reaches the table through another
    // path, whose locks do not meet these, it finds the journal marked
    // removed and makes it again by its name.)
    bool alone = false;
    if (file_->lock_file(LockKind::kExclusive, &alone).ok() && alone) {
      bool valid = false;
      JournalContents j;
      LogState log;
      if (journal_.read(&valid, &j).ok() && !valid && journal_.log_state(&log).ok() && log.empty) journal_.remove();
    }
  }
  records_view_.reset();
  indexes_.clear();
  index_paths_.clear();
  rebuilt_.clear();
  claims_.clear();
  file_.reset();
  return abandoned.ok() ? result : abandoned;
}

Status Table::refresh_count() {
  uint64_t size = 0;
  Status s = file_status(kReadFile, file_->size(&size));
  if (!s.ok()) return s;
  count_ = records_that_fit(size, header_);
  if (records_view_ && records_view_->length() > record_offset(count_ + 1)) records_view_.reset();
  return Status();
}

bool Table::view_covers(uint64_t end) {
  if (records_view_ && records_view_->length() >= end) return true;
  const uint64_t counted = record_offset(count_ + 1);
  if (!views_offered_ || end > counted) return false;
  records_view_ = file_->view(counted);
  views_offered_ = records_view_ != nullptr;
  return views_offered_;
}

Status Table::read_record(uint32_t r, std::span<uint8_t> into) {
  const uint64_t at = record_offset(r);
  if (view_covers(at + into.size())) {
    Status s = file_status(kReadFile, records_view_->read(at, into));
    if (s.ok()) return s;
    records_view_.reset();   // the file was cut short: made again from the new count
    refresh_count();
    return s;
  }
  size_t got = 0;
  Status s = file_status(kReadFile, file_->read_at(at, into, &got));
  if (s.ok() && got < into.size())
    s = Status(kDamagedRecord, "record " + std::to_string(r) + " of " + path_ + " is beyond the end of the file");
  return s;
}

void Table::read_ahead(uint32_t r) {
  if (r == 0 || r > count_ || !records_view_) return;
  const uint64_t at = record_offset(r);
  if (at + record_.size() <= records_view_->length()) records_view_->prefetch(at, record_.size());
}

Status Table::record_count(uint32_t* count) {
  Status s = notice_changes();
  if (!s.ok()) return s;
  if (sharing_ == Sharing::kShared) {
    s = refresh_count();
    if (!s.ok()) return s;
  }
  *count = count_;
  return Status();
}

Status Table::lock_record(uint32_t r, LockResult* result) {
  *result = LockResult::kNoRecord;
  uint32_t count = 0;
  Status s = record_count(&count);
  if (!s.ok()) return s;
  if (r == 0 || r > count) return Status();
  if (sharing_ == Sharing::kExclusive) {
    *result = LockResult::kLocked;
    return Status();
  }
  bool granted = false;
  s = file_status(kLock, file_->lock_range(dbf::kLockBase + r, 1, LockKind::kExclusive, false, &granted));
  if (!s.ok()) return s;
  *result = granted ? LockResult::kLocked : LockResult::kHeld;
  return Status();
}

Status Table::unlock_all() {
  if (sharing_ == Sharing::kExclusive) return Status();
  return file_status(kUnlock, file_->unlock_range(dbf::kFileLockStart, dbf::kFileLockLength));
}

}  // namespace xbase
