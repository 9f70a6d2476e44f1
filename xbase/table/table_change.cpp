// Changing a table: writes, appends and deletions under the header lock,
// journalled first so that a crash at any moment is undone, and the
// recovery that undoes them.
#include "xbase/table/table.h"

#include <algorithm>
#include <cstring>

#include "xbase/data_file/dbf_format.h"
#include "xbase/files/endian.h"
#include "xbase/index/ntx_format.h"

namespace xbase {

Status Table::begin_change() {
  if (load_) return Status(kBadArgument, "a bulk load of " + path_ + " is under way");
  if (lost_) return lost_status();
  if (sharing_ == Sharing::kShared) {
    bool granted;
    Status s = file_status(kLock, file_->lock_range(dbf::kLockBase, 1, LockKind::kExclusive, true, &granted));
    if (!s.ok()) return s;
    if (!file_->named_by(absolute_path_)) {   // nothing is written into files another program replaced
      lost_ = true;
      end_change();
      return lost_status();
    }
    s = recover(false);
    if (s.ok()) s = refresh_count();
    if (s.ok()) s = still_in_place();
    if (!s.ok()) end_change();
    return s;
  }
  return Status();
}

void Table::end_change() {
  if (sharing_ == Sharing::kShared) file_->unlock_range(dbf::kLockBase, 1);
}

Status Table::write(uint32_t r, bool* not_unique) {
  *not_unique = false;
  if (record_[0] != dbf::kLive && record_[0] != dbf::kDeleted)
    return Status(kBadArgument, "the record buffer's deletion flag is neither blank nor '*'");
  Status s = begin_change();
  if (!s.ok()) return s;
  if (r > count_) {
    end_change();
    return Status(kBadArgument, "record " + std::to_string(r) + " does not exist in " + path_);
  }
  std::vector<uint8_t> old;
  if (r != 0) {
    old.resize(record_.size());
    s = read_record(r, old);
  }
  uint32_t target = r == 0 ? count_ + 1 : r;
  if (s.ok()) s = write_changes(r, r == 0, old.data(), record_, 1, not_unique);
  end_change();
  if (s.ok() && !*not_unique) {
    recno_ = target;
    at_end_ = false;
    if (r == 0 && sharing_ == Sharing::kShared) {
      bool granted;   // the new record stays locked until unlock_all, as other xBase programs do
      file_->lock_range(dbf::kLockBase + target, 1, LockKind::kExclusive, false, &granted);
    }
  }
  return s;
}

Status Table::append_records(std::span<const uint8_t> records, uint32_t count) {
  if (records.size() != size_t(count) * record_.size()) return Status(kBadArgument, "records do not fill their count");
  if (count == 0) return Status();
  Status s = begin_change();
  if (!s.ok()) return s;
  bool not_unique = false;
  s = write_changes(0, true, nullptr, records, count, &not_unique);
  end_change();
  if (s.ok() && not_unique) return Status(kKeyNotUnique, "a unique index already holds a key of the records");
  return s;
}

// One change of records in the making: the new records and what they
// replace, the indexes in a write session and those with changed pages,
// what the change writes into the data file, and the undo that puts it
// all back when writing fails.
struct Table::RecordChange {
  uint32_t r = 0;                        // the record rewritten (not appending)
  bool append = false;
  const uint8_t* old_record = nullptr;   // what record r held (not appending)
  std::span<const uint8_t> records;      // the new records, one after another
  uint32_t count = 0;
  uint64_t old_size = 0;                 // of the data file before the change
  std::vector<Index*> begun;             // in a write session
  std::vector<Index*> changed;           // with pages to write
  std::vector<Write> data_writes;        // into the data file, in order
  uint64_t new_size = 0;                 // the data file cut to this size after them, when not 0
  JournalContents journal;               // the undo
};

Status Table::write_changes(uint32_t r, bool append, const uint8_t* old_record, std::span<const uint8_t> records,
                            uint32_t count, bool* not_unique) {
  RecordChange c;
  c.r = r;
  c.append = append;
  c.old_record = old_record;
  c.records = records;
  c.count = count;
  Status s = change_keys(c, not_unique);
  if (s.ok() && *not_unique) return end_index_writes(c, s, true);
  if (s.ok()) s = file_status(kReadFile, file_->size(&c.old_size));
  for (auto& ix : indexes_)
    if (ix->changed()) c.changed.push_back(ix.get());
  const uint32_t new_count = append ? count_ + count : count_;
  plan_data_writes(c, new_count);
  // What puts the files back if writing them fails (kept in memory), then
  // the change logged: on the disk before anything is written in place. A
  // table made aside is nobody's until installed: it needs neither.
  if (s.ok() && !aside_) s = note_undo(c);
  const bool logged = s.ok() && logs_changes();
  if (logged) s = log_record_change(c);
  if (!s.ok()) {
    if (logged) journal_.void_last_change();
    return end_index_writes(c, s, true);
  }
  s = write_files(c);
  if (!s.ok()) {
    if (aside_) aside_failed_ = true;
    else put_back(c, logged);
    return end_index_writes(c, s, false);
  }
  if (logged) s = journal_.mark_applied();
  count_ = new_count;
  wrote_ = true;
  count_mismatch_ = false;
  // Written into files another program was replacing meanwhile (it came
  // through another path, past the locks): never acknowledged.
  if (s.ok() && sharing_ == Sharing::kShared) s = still_in_place(c.changed);
  s = end_index_writes(c, s, false);
  if (s.ok() && logged) s = checkpoint_when_full();
  return s;
}

void Table::plan_data_writes(RecordChange& c, uint32_t new_count) {
  if (!c.append) {
    c.data_writes.push_back({record_offset(c.r), std::vector<uint8_t>(c.records.begin(), c.records.end())});
  } else {
    const uint64_t at = record_offset(count_ + 1);
    std::vector<uint8_t> buf(c.records.begin(), c.records.end());
    // Alone with the file: the end-of-file byte follows the new records,
    // and whatever lay beyond them goes.
    if (sharing_ == Sharing::kExclusive) {
      buf.push_back(dbf::kEndOfFile);
      if (c.old_size > at + buf.size()) c.new_size = at + buf.size();
    }
    c.data_writes.push_back({at, std::move(buf)});
  }
  std::vector<uint8_t> stamp(7);
  stamp_date(clock_, stamp.data());
  put_le32(stamp.data() + 3, new_count);
  c.data_writes.push_back({dbf::kYearAt, std::move(stamp)});
}

Status Table::log_record_change(RecordChange& c) {
  JournalContents redo;
  redo.files.push_back(absolute_path_);
  for (Write& w : c.data_writes) redo.entries.push_back({JournalEntry::kBytes, 0, w.offset, w.bytes});
  if (c.new_size != 0) redo.entries.push_back({JournalEntry::kSize, 0, c.new_size, {}});
  for (size_t i = 0; i < indexes_.size(); ++i) {
    Index& ix = *indexes_[i];
    if (!ix.changed()) continue;
    const uint8_t file_no = uint8_t(redo.files.size());
    redo.files.push_back(index_paths_[i]);
    std::vector<Index::Undo> writes;
    ix.collect_redo(&writes);
    for (auto& w : writes) redo.entries.push_back({JournalEntry::kBytes, file_no, w.offset, std::move(w.bytes)});
  }
  return journal_.log_change(redo);
}

Status Table::end_index_writes(RecordChange& c, Status s, bool drop) {
  for (Index* ix : c.begun) {
    if (drop) ix->drop_changes();
    ix->end_write();
  }
  return s;
}

Status Table::change_keys(RecordChange& c, bool* not_unique) {
  for (auto& ix : indexes_) {
    if (!c.append && !key_changes(*ix, c)) continue;   // its file is not locked, read or written
    Status s = ix->begin_write();
    if (!s.ok()) return s;
    c.begun.push_back(ix.get());
    s = change_keys_of(*ix, c, not_unique);
    if (!s.ok() || *not_unique) return s;
  }
  return Status();
}

bool Table::key_changes(const Index& ix, const RecordChange& c) const {
  std::vector<uint8_t> new_key(ix.expression().size()), old_key(ix.expression().size());
  ix.expression().make_key(c.old_record, old_key.data());
  for (uint32_t k = 0; k < c.count; ++k) {
    ix.expression().make_key(c.records.data() + k * record_.size(), new_key.data());
    if (new_key != old_key) return true;
  }
  return false;
}

Status Table::change_keys_of(Index& ix, const RecordChange& c, bool* not_unique) {
  const size_t rl = record_.size();
  std::vector<uint8_t> new_key(ix.key_size()), old_key(ix.key_size());
  if (!c.append) ix.expression().make_key(c.old_record, old_key.data());
  for (uint32_t k = 0; k < c.count; ++k) {
    const uint32_t recno = c.append ? count_ + 1 + k : c.r;
    ix.expression().make_key(c.records.data() + k * rl, new_key.data());
    if (!c.append && old_key == new_key) continue;
    if (ix.header().unique) {
      bool present = false;
      Status s = ix.has_key(new_key.data(), recno, &present);
      if (!s.ok()) return s;
      if (present) {
        *not_unique = true;
        return Status();
      }
    }
    Status s = c.append ? Status() : ix.remove(old_key.data(), c.r);
    if (s.ok()) s = ix.insert(new_key.data(), recno);
    if (!s.ok()) return s;
  }
  return Status();
}

Status Table::note_undo(RecordChange& c) {
  JournalContents& j = c.journal;
  j.files.push_back(absolute_path_);
  uint8_t head[12];
  size_t got = 0;
  Status s = file_status(kReadFile, file_->read_at(0, head, &got));
  if (!s.ok()) return s;
  j.entries.push_back({JournalEntry::kBytes, 0, 0, std::vector<uint8_t>(head, head + got)});
  if (c.append) {
    // The tail the new records cover (an end-of-file byte, a partial record)
    // comes back too when the file is cut back to its old size.
    const uint64_t at = record_offset(count_ + 1);
    if (c.old_size > at) {
      std::vector<uint8_t> tail(size_t(std::min<uint64_t>(c.old_size - at, 1 << 20)));
      s = file_status(kReadFile, file_->read_at(at, tail, &got));
      if (!s.ok()) return s;
      tail.resize(got);
      j.entries.push_back({JournalEntry::kBytes, 0, at, std::move(tail)});
    }
    j.entries.push_back({JournalEntry::kSize, 0, c.old_size, {}});
  } else {
    j.entries.push_back(
        {JournalEntry::kBytes, 0, record_offset(c.r), std::vector<uint8_t>(c.old_record, c.old_record + record_.size())});
  }
  note_index_undo(c);
  return Status();
}

void Table::note_index_undo(RecordChange& c) {
  JournalContents& j = c.journal;
  for (size_t i = 0; i < indexes_.size(); ++i) {
    Index& ix = *indexes_[i];
    if (!ix.changed()) continue;
    const uint8_t file_no = uint8_t(j.files.size());
    j.files.push_back(index_paths_[i]);
    std::vector<Index::Undo> undo;
    uint64_t old_size = 0;
    ix.collect_undo(&undo, &old_size);
    for (auto& u : undo) j.entries.push_back({JournalEntry::kBytes, file_no, u.offset, std::move(u.bytes)});
    j.entries.push_back({JournalEntry::kSize, file_no, old_size, {}});
  }
}

Status Table::write_files(const RecordChange& c) {
  Status s;
  for (const Write& w : c.data_writes)
    if (s.ok()) s = file_status(kWriteFile, file_->write_at(w.offset, w.bytes));
  if (s.ok() && c.new_size != 0) s = file_status(kWriteFile, file_->truncate(c.new_size));
  for (Index* ix : c.changed)
    if (s.ok()) s = ix->flush();
  return s;
}

void Table::put_back(RecordChange& c, bool logged) {
  for (Index* ix : c.begun) ix->drop_changes();
  // Put back first: a change left half written and no longer logged
  // would stay so.
  if (undo(c.journal).ok() && logged) journal_.void_last_change();
  for (Index* ix : c.begun) ix->reload();
}

Status Table::remove(uint32_t r, bool* exists) {
  *exists = false;
  Status s = begin_change();
  if (!s.ok()) return s;
  if (r == 0 || r > count_) {
    end_change();
    return Status();
  }
  s = mark_deleted({r});
  end_change();
  if (!s.ok()) return s;
  *exists = true;
  if (r == recno_ && loaded()) record_[0] = dbf::kDeleted;
  return Status();
}

Status Table::remove_records(std::span<const uint32_t> records) {
  Status s = begin_change();
  if (!s.ok()) return s;
  std::vector<uint32_t> there;
  for (uint32_t r : records)
    if (r >= 1 && r <= count_) there.push_back(r);
  if (!there.empty()) s = mark_deleted(there);
  end_change();
  if (s.ok() && loaded() && std::find(records.begin(), records.end(), recno_) != records.end()) record_[0] = dbf::kDeleted;
  return s;
}

Status Table::mark_deleted(const std::vector<uint32_t>& records) {
  // The flags they had, to put back if a write fails; each flag is one
  // byte, written whole or not at all.
  JournalContents undo_of, redo;
  undo_of.files.push_back(absolute_path_);
  redo.files.push_back(absolute_path_);
  Status s;
  for (uint32_t r : records) {
    uint8_t flag = 0;
    if (s.ok()) s = read_record(r, std::span<uint8_t>(&flag, 1));
    undo_of.entries.push_back({JournalEntry::kBytes, 0, record_offset(r), {flag}});
    redo.entries.push_back({JournalEntry::kBytes, 0, record_offset(r), {dbf::kDeleted}});
  }
  if (!s.ok()) return s;
  const bool logged = logs_changes();
  if (logged) s = journal_.log_change(redo);
  if (!s.ok()) {
    journal_.void_last_change();
    return s;
  }
  const uint8_t flag = dbf::kDeleted;
  for (uint32_t r : records)
    if (s.ok()) s = file_status(kWriteFile, file_->write_at(record_offset(r), std::span<const uint8_t>(&flag, 1)));
  if (!s.ok()) {
    if (aside_) aside_failed_ = true;
    else if (undo(undo_of).ok() && logged) journal_.void_last_change();
    return s;
  }
  wrote_ = true;
  if (logged) s = journal_.mark_applied();
  if (s.ok() && sharing_ == Sharing::kShared) s = still_in_place();
  if (s.ok() && logged) s = checkpoint_when_full();
  return s;
}

Status Table::undo(const JournalContents& j) {
  bool has_undo = false, has_rename = false;
  for (const JournalEntry& e : j.entries) {
    has_undo |= e.kind == JournalEntry::kBytes || e.kind == JournalEntry::kSize;
    has_rename |= e.kind == JournalEntry::kRename;
  }
  Status s;
  if (has_undo) s = restore_bytes(j);
  if (s.ok() && has_rename) s = finish_renames(j);
  if (s.ok() && has_undo) s = refresh_count();   // a rebuild below reads the records as they are now
  for (const JournalEntry& e : j.entries)
    if (s.ok() && e.kind == JournalEntry::kRebuild) s = finish_rebuild(j.files[e.file], e.bytes);
  if (!s.ok()) return Status(kRecovery, "undoing an interrupted write of " + path_ + ": " + s.reason());
  return Status();
}

Status Table::journalled_file(const std::string& name, std::vector<std::unique_ptr<File>>* opened, File** file) {
  *file = nullptr;
  if (name == absolute_path_) *file = file_.get();
  for (size_t i = 0; i < indexes_.size(); ++i)
    if (name == index_paths_[i]) *file = &indexes_[i]->file();
  if (*file != nullptr || !fs_.exists(name)) return Status();
  std::unique_ptr<File> f;
  Status s = open_file(fs_, name, OpenMode::kReadWrite, &f);
  if (!s.ok()) return s;
  *file = f.get();
  opened->push_back(std::move(f));
  return Status();
}

Status Table::restore_bytes(const JournalContents& j, bool undoing) {
  std::vector<File*> files(j.files.size(), nullptr);
  std::vector<std::unique_ptr<File>> opened;
  std::vector<File*> locked;
  Status s;
  for (size_t f = 0; f < j.files.size() && s.ok(); ++f) {
    s = journalled_file(j.files[f], &opened, &files[f]);
    if (s.ok() && f > 0 && files[f] != nullptr && sharing_ == Sharing::kShared) {
      bool granted;
      s = file_status(kLock, files[f]->lock_range(ntx::kLockByte, 1, LockKind::kExclusive, true, &granted));
      if (s.ok()) locked.push_back(files[f]);
    }
  }
  for (const JournalEntry& e : j.entries)
    if (s.ok() && e.kind == JournalEntry::kBytes && files[e.file] != nullptr)
      s = file_status(kWriteFile, files[e.file]->write_at(e.offset, e.bytes));
  for (const JournalEntry& e : j.entries)
    if (s.ok() && e.kind == JournalEntry::kSize && files[e.file] != nullptr) s = file_status(kWriteFile, files[e.file]->truncate(e.offset));
  // A reader may hold pages of the half-done change under either update
  // counter, the old one put back or the one the change wrote: each index
  // gets one neither had. (A logged change applied again writes what its
  // writer wrote, counter and all: pages read under that counter are its.)
  for (size_t f = 1; undoing && f < files.size(); ++f)
    if (s.ok() && files[f] != nullptr) s = move_counter_on(*files[f], 2);
  for (File* f : files)
    if (s.ok() && undoing && f != nullptr) s = flush_file(*f);
  for (File* f : locked) f->unlock_range(ntx::kLockByte, 1);
  return s;
}

Status Table::move_counter_on(File& index, int by) {
  uint8_t counter[2];
  size_t got = 0;
  Status s = file_status(kReadFile, index.read_at(ntx::kVersionAt, counter, &got));
  if (!s.ok() || got < sizeof counter) return s;
  put_le16(counter, uint16_t(get_le16(counter) + by));
  return file_status(kWriteFile, index.write_at(ntx::kVersionAt, counter));
}

Status Table::finish_renames(const JournalContents& j) {
  Status s;
  for (const JournalEntry& e : j.entries)
    if (s.ok() && e.kind == JournalEntry::kRename && e.offset < j.files.size() && fs_.exists(j.files[e.file]))
      s = file_status(kReplaceFile, fs_.rename(j.files[e.file], j.files[e.offset]));
  if (s.ok()) s = file_status(kReplaceFile, fs_.sync_directory(path_));
  return s;
}

Status Table::finish_rebuild(const std::string& index_path, const std::vector<uint8_t>& header_page) {
  Index* open = nullptr;
  for (size_t i = 0; i < indexes_.size(); ++i)
    if (index_path == index_paths_[i]) open = indexes_[i].get();
  std::unique_ptr<File> own;
  if (open == nullptr) {
    if (!fs_.exists(index_path)) return Status();
    Status s = open_file(fs_, index_path, OpenMode::kReadWrite, &own);
    if (!s.ok()) return s;
  }
  File& file = open ? open->file() : *own;
  // The file as a crash left it may not be an index at all: the header page
  // kept in the journal is taken, or when it is not one the file's.
  std::vector<uint8_t> page = header_page;
  IndexHeader kept;
  if (page.size() != size_t(ntx::kPageSize) || !parse_index_header(page, UINT64_MAX, &kept).ok()) {
    page.assign(ntx::kPageSize, 0);
    size_t got = 0;
    Status s = file_status(kReadFile, file.read_at(0, page, &got));
    if (!s.ok()) return s;
  }
  bool granted = true;
  Status s;
  if (sharing_ == Sharing::kShared) s = file_status(kLock, file.lock_range(ntx::kLockByte, 1, LockKind::kExclusive, true, &granted));
  if (s.ok()) s = rebuild_file(file, page, index_path);
  if (sharing_ == Sharing::kShared) file.unlock_range(ntx::kLockByte, 1);
  if (s.ok() && open) s = open->reload();
  return s;
}

Status Table::recover(bool may_reopen) {
  // Between operations nothing is to be done while the journal's first
  // bytes say no change is under way (a look through a view). At the
  // open, the log may hold changes the system lost when it stopped.
  if (!may_reopen) {
    bool pending = false;
    Status s = journal_.pending(&pending);
    if (!s.ok() || !pending) return s;
  }
  bool valid = false;
  JournalContents j;
  bool granted;
  bool lock = may_reopen && sharing_ == Sharing::kShared;
  if (lock) {
    Status s = file_status(kLock, file_->lock_range(dbf::kLockBase, 1, LockKind::kExclusive, true, &granted));
    if (!s.ok()) return s;
  }
  Status s = journal_.read(&valid, &j);
  bool renamed = false;
  if (s.ok() && valid) {
    bool outstanding = false;   // a rename still to be made
    for (const JournalEntry& e : j.entries)
      if (e.kind == JournalEntry::kRename) {
        renamed = true;
        outstanding |= fs_.exists(j.files[e.file]);
      }
    if (renamed && !outstanding) {   // every rename made, only the journal left
      renamed = false;
      valid = false;
    } else if (renamed && !may_reopen) {
      s = Status(kRecovery, "an interrupted pack of " + path_ + " waits for the next open");
    } else {
      s = undo(j);
    }
    if (s.ok()) s = journal_.clear();
  }
  bool applied = false;
  if (s.ok() && !valid) s = recover_log(may_reopen, &applied);
  if (lock) file_->unlock_range(dbf::kLockBase, 1);
  if (s.ok() && renamed) s = reopen();
  if (s.ok() && (valid || applied))
    for (auto& ix : indexes_)
      if (s.ok()) s = ix->reload();
  if (s.ok() && renamed && !record_.empty()) reset_caches();
  return s;
}

}  // namespace xbase

namespace xbase {

Status Table::apply_logged(const JournalContents& change) { return restore_bytes(change, false); }

Status Table::recover_log(bool at_open, bool* applied) {
  *applied = false;
  LogState state;
  Status s = journal_.log_state(&state);
  if (!s.ok() || state.empty) return s;
  if (state.other_start) {
    // Logged before the system's current start (or on another machine):
    // the in-place writes may be lost, and the checkpoint writes every
    // change again, in order, before it flushes the files. Another
    // machine's live changes are left to the checkpoint that follows them.
    if (!at_open && !state.applying) return Status();
    *applied = true;
    applied_log_ = true;
    return checkpoint_locked(false);
  }
  if (!state.applying) return Status();
  // A dead writer's change: on the disk in the log first (its writer may
  // have died before its flush was done), then into the files again.
  std::vector<LoggedChange> changes;
  s = journal_.sync_log();
  if (s.ok()) s = journal_.logged_changes(false, &changes);
  for (const LoggedChange& c : changes)
    if (s.ok()) s = apply_logged(c.change);
  if (s.ok()) s = journal_.mark_applied();
  if (!s.ok()) return Status(kRecovery, "finishing an interrupted write of " + path_ + ": " + s.reason());
  *applied = true;
  applied_log_ = true;
  return refresh_count();
}

Status Table::checkpoint() {
  if (!logs_changes() || !file_) return Status();
  bool granted = true;
  Status s;
  if (sharing_ == Sharing::kShared) s = file_status(kLock, file_->lock_range(dbf::kLockBase, 1, LockKind::kExclusive, true, &granted));
  if (!s.ok()) return s;
  s = checkpoint_locked(false);
  if (sharing_ == Sharing::kShared) file_->unlock_range(dbf::kLockBase, 1);
  return s;
}

Status Table::checkpoint_when_full() {
  if (journal_.log_bytes() <= kLogBound) return Status();
  return checkpoint_locked(false);
}

Status Table::checkpoint_locked(bool data_written) {
  if (!logs_changes()) return Status();
  LogState state;
  Status s = journal_.log_state(&state);
  if (!s.ok()) return s;
  if (state.empty && !data_written) return s;
  std::vector<LoggedChange> changes;
  if (!state.empty) s = journal_.logged_changes(true, &changes);
  // Every file the log names, the data file first.
  std::vector<std::string> names = {absolute_path_};
  for (const LoggedChange& c : changes)
    for (const std::string& name : c.change.files)
      if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  // A change logged before the system's current start may never have
  // reached the files: then every change is written again, in the order
  // logged, so that each byte ends as the last change left it.
  bool replaying = false;
  for (const LoggedChange& c : changes) replaying |= c.other_start;
  if (replaying) s = journal_.mark_applying();   // readers wait meanwhile
  for (const LoggedChange& c : changes)
    if (replaying && s.ok()) s = apply_logged(c.change);
  if (replaying && s.ok()) s = refresh_count();
  std::vector<std::unique_ptr<File>> opened;
  for (const std::string& name : names) {
    File* file = nullptr;
    if (s.ok()) s = journalled_file(name, &opened, &file);
    if (s.ok() && file != nullptr) s = file_status(kReplaceFile, file->sync());
  }
  if (s.ok() && !state.empty) s = journal_.reset_log();
  if (!s.ok()) return Status(s.number(), "checkpoint of " + path_ + ": " + s.reason());
  if (replaying)
    for (auto& ix : indexes_)
      if (s.ok()) s = ix->reload();
  return s;
}

Status Table::flush_file(File& file) { return durable_ ? file_status(kReplaceFile, file.sync()) : Status(); }

Status Table::flush_directory(const std::string& path) {
  return durable_ ? file_status(kReplaceFile, fs_.sync_directory(path)) : Status();
}

}  // namespace xbase
