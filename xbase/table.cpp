/*
 * Keeps a data file, one record buffer and the open indexes in step with each other, with other
 * programs and across interrupted writes. Reads first take in what the change watch reports, then
 * fill the buffer from the record cache or the file, by record number or from an index cursor.
 * Record writes go through write_changes(), which prepares the index pages in memory, commits a
 * journal and only then touches the files. A change runs between begin_change() and end_change(),
 * which in shared mode hold the byte lock at dbf::kLockBase; begin_change() also undoes what an
 * interrupted writer left behind.
 */
#include "xbase/table.h"

#include <algorithm>
#include <cstring>

#include "xbase/dbf_format.h"
#include "xbase/endian.h"

namespace xbase {
namespace {

FileSystem& fs_of(const TableOptions& o) { return o.fs ? *o.fs : posix_file_system(); }
LockKind flock_kind(Sharing s) { return s == Sharing::kShared ? LockKind::kShared : LockKind::kExclusive; }
constexpr size_t kScanBytes = 256 * 1024;   // read size of sequential scans

}  // namespace

Table::Table(FileSystem& fs, std::string path, Sharing sharing)
    : fs_(fs), path_(std::move(path)), sharing_(sharing), journal_(fs, journal_path(path_)) {}

Table::~Table() { close(); }

// Nothing of an existing table is touched until its exclusive lock is granted, so a table in use
// elsewhere is refused rather than replaced. The handle that wrote the new file becomes the
// table's own; the file is not opened again after the rename.
Status Table::create(const std::string& path, std::span<const FieldSpec> specs, bool replace,
                     const TableOptions& options, std::unique_ptr<Table>* out) {
  FileSystem& fs = fs_of(options);
  std::vector<Field> fields;
  Status s = layout_fields(specs, &fields);
  if (!s.ok()) return s;
  if (fs.exists(path)) {
    if (!replace) return Status(kCreateFile, "creating " + path + ": the file exists");
    std::unique_ptr<File> old;
    s = fs.open(path, OpenMode::kReadWrite, &old);
    if (!s.ok()) return Status(kCreateFile, s.reason());
    bool granted = false;
    s = old->lock_file(LockKind::kExclusive, &granted);
    if (!s.ok()) return s;
    if (!granted) return Status(kCreateFile, "creating " + path + ": in use by another program");
    // A journal left over from the old table would otherwise be applied to the new one when it is
    // next opened.
    s = fs.remove(journal_path(path));
    if (!s.ok()) return s;
  }
  // Written beside and renamed over, so a crash leaves the old file or the new.
  std::string aside = path + ".new";
  std::unique_ptr<File> file;
  s = fs.open(aside, OpenMode::kCreate, &file);
  if (!s.ok()) return s;
  bool granted = false;
  s = file->lock_file(LockKind::kExclusive, &granted);
  std::vector<uint8_t> bytes = encode_data_header(fields, 0);
  bytes.push_back(dbf::kEndOfFile);
  if (s.ok()) s = file->write_at(0, bytes);
  if (s.ok()) s = file->sync();
  if (s.ok()) s = fs.rename(aside, path);
  if (s.ok()) s = fs.sync_directory(path);
  if (!s.ok()) {
    fs.remove(aside);
    return s;
  }
  // The lock belongs to the open handle and so survives the rename; for shared use it only has to
  // be weakened.
  if (options.sharing == Sharing::kShared) {
    s = file->lock_file(LockKind::kShared, &granted);
    if (!s.ok()) return s;
  }
  std::unique_ptr<Table> t(new Table(fs, path, options.sharing));
  t->file_ = std::move(file);
  t->absolute_path_ = fs.absolute(path);
  s = t->load_header();
  if (!s.ok()) return s;
  t->count_ = 0;
  t->record_.assign(t->header_.record_length, 0);
  t->reset_caches();
  *out = std::move(t);
  return Status();
}

// The order matters. undo() compares the journal's file names with absolute_path_, so that is set
// before recover(); the count is taken afterwards, because recovery may cut the file back. The
// record buffer is still empty during recover(), which tells it to leave reset_caches() to this
// method.
Status Table::open(const std::string& path, const TableOptions& options, std::unique_ptr<Table>* out) {
  FileSystem& fs = fs_of(options);
  std::unique_ptr<Table> t(new Table(fs, path, options.sharing));
  Status s = t->reopen();
  if (!s.ok()) return s;
  t->absolute_path_ = fs.absolute(path);
  s = t->recover(true);
  if (!s.ok()) return s;
  if (fs.exists(path + ".new")) fs.remove(path + ".new");   // a pack or create that never finished
  s = t->refresh_count();
  if (!s.ok()) return s;
  t->header_count_at_open_ = t->header_.count;
  // The count in use comes from the file's size, and the header's count is only compared with it.
  // If the header says 10 and 12 records fit, count_ is 12 and close() stores 12, provided the
  // file is writable.
  t->count_mismatch_ = t->header_.count != t->count_;
  t->record_.assign(t->header_.record_length, 0);
  t->reset_caches();
  *out = std::move(t);
  return Status();
}

// Falls back to read-only when the file can't be opened for writing, and writable_ remembers which
// it was. file_ is replaced only once the new handle has its lock, so a refusal leaves the former
// handle in place.
Status Table::reopen() {
  std::unique_ptr<File> file;
  Status s = fs_.open(path_, OpenMode::kReadWrite, &file);
  writable_ = s.ok();
  if (!s.ok()) s = fs_.open(path_, OpenMode::kReadOnly, &file);
  if (!s.ok()) return s;
  bool granted = false;
  s = file->lock_file(flock_kind(sharing_), &granted);
  if (!s.ok()) return s;
  if (!granted) return Status(kOpenFile, "opening " + path_ + ": in use by another program");
  file_ = std::move(file);
  return load_header();
}

Status Table::load_header() {
  uint64_t size = 0;
  Status s = file_->size(&size);
  if (!s.ok()) return s;
  std::vector<uint8_t> bytes(dbf::kHeaderSize);
  size_t got = 0;
  s = file_->read_at(0, bytes, &got);
  if (!s.ok()) return s;
  // The header's full length is known only from its fixed part, hence two reads. A length that
  // isn't above the fixed part or runs past the end of the file is not followed; the parser then
  // gets just the fixed part to judge.
  if (got == size_t(dbf::kHeaderSize)) {
    size_t length = get_le16(bytes.data() + dbf::kHeaderLengthAt);
    if (length > bytes.size() && length <= size) {
      bytes.resize(length);
      s = file_->read_at(0, bytes, &got);
      if (!s.ok()) return s;
      bytes.resize(got);
    }
  }
  bytes.resize(got);
  s = parse_data_header(bytes, size, &header_);
  if (!s.ok()) return Status(s.number(), s.reason() + " (" + path_ + ")");
  return Status();
}

// Rebuilds everything that depends on which files are open, so it must run after file_ or the list
// of indexes changes and before the next read. The watch knows the data file as 0 and index i as i
// + 1, and changed_ is laid out the same way. Without a watch on the data file the record cache
// gets length 0 and keeps nothing, since nobody would tell it of foreign writes.
void Table::reset_caches() {
  for (auto& ix : indexes_) ix->share_pages(pages_);
  watch_ = fs_.watch_changes();
  records_watched_ = watch_ && watch_->add(*file_, 0);
  records_.reset(records_watched_ ? size_t(header_.record_length) : 0);
  for (size_t i = 0; i < indexes_.size(); ++i)
    indexes_[i]->set_watched(watch_ && watch_->add(indexes_[i]->file(), i + 1));
  changed_.assign(indexes_.size() + 1, false);
}

// Runs before a read uses any cached record or page. The flags are cleared at the end so that the
// next poll reports only new changes.
void Table::notice_changes() {
  if (!watch_ || !watch_->poll(&changed_)) return;
  if (changed_[0]) {
    records_.clear();
    if (sharing_ == Sharing::kShared) refresh_count();   // on failure the next read tells
  }
  for (size_t i = 0; i < indexes_.size(); ++i)
    if (changed_[i + 1]) indexes_[i]->file_changed();
  std::fill(changed_.begin(), changed_.end(), false);
}

Status Table::close() {
  if (!file_) return Status();
  Status result;
  if (writable_ && (wrote_ || count_mismatch_)) {
    bool granted = true;
    if (sharing_ == Sharing::kShared)
      result = file_->lock_range(dbf::kLockBase, 1, LockKind::kExclusive, true, &granted);
    // Other programs may have appended since the last look, so the count is taken again under the
    // header lock; storing the old one could undo theirs. The header is written only when the
    // stored number really differs.
    if (result.ok()) result = refresh_count();
    uint8_t stored[4];
    size_t got = 0;
    if (result.ok()) result = file_->read_at(dbf::kCountAt, stored, &got);
    if (result.ok() && got == 4 && get_le32(stored) != count_) {
      put_le32(stored, count_);
      result = file_->write_at(dbf::kCountAt, stored);
      if (result.ok()) result = file_->sync();
    }
    if (sharing_ == Sharing::kShared) file_->unlock_range(dbf::kLockBase, 1);
  }
  if (fs_.exists(journal_.path())) {
    // Only the last user of the table removes the journal.
    bool alone = false;
    if (file_->lock_file(LockKind::kExclusive, &alone).ok() && alone) {
      bool valid = false;
      JournalContents j;
      // A journal that is still valid stays, because the next open needs it to recover.
      if (journal_.read(&valid, &j).ok() && !valid) journal_.remove();
    }
  }
  watch_.reset();
  records_watched_ = false;
  records_.clear();
  indexes_.clear();
  index_paths_.clear();
  rebuilt_.clear();
  file_.reset();
  return result;
}

// Derives the count from the file's size, not from the header, so records appended by another
// program are seen as soon as they are in the file.
Status Table::refresh_count() {
  uint64_t size = 0;
  Status s = file_->size(&size);
  if (!s.ok()) return s;
  count_ = records_that_fit(size, header_);
  return Status();
}

Status Table::record_count(uint32_t* count) {
  if (sharing_ == Sharing::kShared) {
    Status s = refresh_count();
    if (!s.ok()) return s;
  }
  *count = count_;
  return Status();
}

// Zero is neither of the two deletion flags, so write() refuses the buffer until a record is
// loaded or the buffer is filled anew.
void Table::unload() { record_[0] = 0; }

// A kept record skips the length and flag checks, as only records that passed them are offered to
// the cache. recno_ and at_end_ change on success only; after a failure the buffer is unloaded
// while recno_ still names the earlier record.
Status Table::load(uint32_t r) {
  if (const uint8_t* kept = records_watched_ ? records_.find(r) : nullptr) {
    std::memcpy(record_.data(), kept, record_.size());
    recno_ = r;
    at_end_ = false;
    return Status();
  }
  size_t got = 0;
  Status s = file_->read_at(record_offset(r), record_, &got);
  if (!s.ok()) {
    unload();
    return s;
  }
  if (got < record_.size()) {
    unload();
    return Status(kDamagedRecord, "record " + std::to_string(r) + " of " + path_ + " is beyond the end of the file");
  }
  if (record_[0] != dbf::kLive && record_[0] != dbf::kDeleted) {
    unload();
    return Status(kDamagedRecord, "record " + std::to_string(r) + " of " + path_ + " has a damaged deletion flag");
  }
  if (records_watched_) records_.offer(r, record_.data());
  recno_ = r;
  at_end_ = false;
  return Status();
}

// A number past the known count is checked against the file's present size first, since another
// program may have appended it. If it still doesn't exist, that is no error: with 10 records,
// go(11) gives OK, *exists false, recno_ 0 and a buffer of blanks, which is a live record that
// write(0) can append once filled.
Status Table::go(uint32_t r, bool* exists) {
  notice_changes();
  *exists = false;
  at_end_ = false;
  if (r > count_ && sharing_ == Sharing::kShared) {
    Status s = refresh_count();
    if (!s.ok()) return s;
  }
  if (r == 0 || r > count_) {
    std::fill(record_.begin(), record_.end(), uint8_t(' '));
    recno_ = 0;
    return Status();
  }
  Status s = load(r);
  if (s.ok()) *exists = true;
  return s;
}

// -1 selects record-number order; 0 and up are positions in indexes_.
Status Table::select_index(int number) {
  if (number < -1 || number >= int(indexes_.size())) return Status(kNoIndex, "no index number " + std::to_string(number));
  selected_ = number;
  return Status();
}

// Turns the cursor's place into the table's position. Past the last key at_end_ is set and recno_
// becomes count_ + 1; before the first key recno_ is 0. Both unload the buffer and return OK with
// *found false.
Status Table::load_from_cursor(Index& ix, bool* found) {
  *found = false;
  if (ix.where() != Index::Where::kOn) {
    unload();
    at_end_ = ix.where() == Index::Where::kAfterLast;
    recno_ = at_end_ ? count_ + 1 : 0;
    return Status();
  }
  uint32_t r = ix.recno();
  // The index may already name a record that another program appended after count_ was taken, so
  // the index is called damaged only if the record is still missing after a fresh look at the
  // size.
  if (r > count_) {
    Status s = refresh_count();
    if (!s.ok()) return s;
    if (r > count_)
      return Status(kDamagedIndex, "index " + ix.path() + " names record " + std::to_string(r) +
                                       ", beyond the data file's " + std::to_string(count_));
  }
  Status s = load(r);
  if (s.ok()) *found = true;
  return s;
}

// Runs the body once and, if the outcome is kRetryLocked, a second time after begin_read(false). A
// body must therefore set its results afresh on each run and not build on what the first left
// behind. end_read() follows every begin_read(), also a failed one.
template <class Body>
Status Table::read_with(Index& ix, Body body) {
  notice_changes();
  Status s = ix.begin_read(true);
  if (s.ok()) s = body();
  ix.end_read();
  if (s.number() != Index::kRetryLocked) return s;
  s = ix.begin_read(false);
  if (s.ok()) s = body();
  ix.end_read();
  return s;
}

Status Table::first(bool* found) {
  *found = false;
  if (selected_ < 0) {
    Status s = record_count(&count_);
    if (!s.ok()) return s;
    return go(1, found);
  }
  Index& ix = *indexes_[size_t(selected_)];
  return read_with(ix, [&] {
    Status s = ix.first();
    return s.ok() ? load_from_cursor(ix, found) : s;
  });
}

Status Table::last(bool* found) {
  *found = false;
  if (selected_ < 0) {
    Status s = record_count(&count_);
    if (!s.ok()) return s;
    // In an empty table this is go(0), which finds nothing and blanks the buffer.
    return go(count_, found);
  }
  Index& ix = *indexes_[size_t(selected_)];
  return read_with(ix, [&] {
    Status s = ix.last();
    return s.ok() ? load_from_cursor(ix, found) : s;
  });
}

Status Table::seek(std::string_view text, SeekResult* result) {
  *result = SeekResult::kNone;
  if (selected_ < 0) return Status(kSeekWithoutIndex, "seek on " + path_ + " with no index selected");
  Index& ix = *indexes_[size_t(selected_)];
  const size_t ks = ix.key_size();
  // Text longer than a key is cut to the key's size, so only its first ks bytes take part in the
  // comparison.
  size_t length = std::min(text.size(), ks);
  const uint8_t* key = reinterpret_cast<const uint8_t*>(text.data());
  return read_with(ix, [&] {
    bool equal = false;
    Status s;
    if (length < ks) {
      // A short text: an equal key (the text padded with blanks) first, else
      // the first key that begins with the text or lies above it.
      std::vector<uint8_t> padded(ks, ' ');
      std::memcpy(padded.data(), key, length);
      s = ix.seek(padded.data(), ks, &equal);
      if (s.ok() && equal) *result = SeekResult::kEqual;
      else if (s.ok()) {
        // The padded search may have stopped past keys that begin with the text, so the search
        // starts again with just the given bytes. For a key size of 10 and the text "AB", the
        // first search wants "AB" and eight blanks, the second the first key starting with "AB".
        s = ix.seek(key, length, &equal);
        *result = equal ? SeekResult::kPrefix : ix.where() == Index::Where::kOn ? SeekResult::kAfter : SeekResult::kNone;
      }
    } else {
      s = ix.seek(key, ks, &equal);
      *result = equal ? SeekResult::kEqual : ix.where() == Index::Where::kOn ? SeekResult::kAfter : SeekResult::kNone;
    }
    bool found;
    return s.ok() ? load_from_cursor(ix, &found) : s;
  });
}

// The number is first written as a key of the index's width and decimals, so that it compares with
// the stored keys byte by byte. The whole key is always compared, which is why kPrefix can't come
// out here.
Status Table::seek(double value, SeekResult* result) {
  *result = SeekResult::kNone;
  if (selected_ < 0) return Status(kSeekWithoutIndex, "seek on " + path_ + " with no index selected");
  Index& ix = *indexes_[size_t(selected_)];
  if (ix.expression().kind() != KeyKind::kNumeric)
    return Status(kBadArgument, "numeric seek in index " + ix.path() + ", which is not numeric");
  std::vector<uint8_t> key(ix.key_size());
  numeric_key_from_value(value, int(ix.key_size()), ix.expression().decimals(), key.data());
  return read_with(ix, [&] {
    bool equal = false;
    Status s = ix.seek(key.data(), key.size(), &equal);
    *result = equal ? SeekResult::kEqual : ix.where() == Index::Where::kOn ? SeekResult::kAfter : SeekResult::kNone;
    bool found;
    return s.ok() ? load_from_cursor(ix, &found) : s;
  });
}

// Puts the cursor on the current record's entry, which is needed when the table was moved by
// number or through another index. The key is made from the record in the file, not from the
// buffer: the buffer may hold edits not yet written, whose key the index doesn't know.
Status Table::position_in_index(Index& ix) {
  if (ix.where() == Index::Where::kOn && ix.recno() == recno_) return Status();
  std::vector<uint8_t> rec(record_.size());
  size_t got = 0;
  Status s = file_->read_at(record_offset(recno_), rec, &got);
  if (!s.ok()) return s;
  if (got < rec.size()) return Status(kNoRecord, "record " + std::to_string(recno_) + " no longer exists");
  std::vector<uint8_t> key(ix.key_size());
  ix.expression().make_key(rec.data(), key.data());
  bool found = false;
  s = ix.locate(key.data(), recno_, &found);
  if (!s.ok()) return s;
  if (!found)
    return Status(kIndexMissingKey, "index " + ix.path() + " is missing the key of record " + std::to_string(recno_));
  return Status();
}

// Goes one step at a time and stops at either end, whatever steps remain. With 10 records and no
// index, skip(3) from record 9 loads 10, then finds no 11: the result is kAfterLast, with recno_
// 11 and at_end_ set. skip(-1) from there loads record 10 again.
Status Table::skip(int direction, SkipResult* result) {
  *result = SkipResult::kMoved;
  if (direction == 0) return Status();
  const int step = direction > 0 ? 1 : -1;
  for (int n = direction > 0 ? direction : -direction; n > 0; --n) {
    if (selected_ < 0) {
      Status s = record_count(&count_);
      if (!s.ok()) return s;
      bool exists = false;
      if (at_end_ || recno_ > count_) {
        if (step > 0) {
          *result = SkipResult::kAfterLast;
          return Status();
        }
        if (count_ == 0) {
          *result = SkipResult::kBeforeFirst;
          return Status();
        }
        s = go(count_, &exists);
      } else if (recno_ == 0) {
        return Status(kNoRecord, "skip in " + path_ + " without a current record");
      } else if (step > 0 && recno_ + 1 > count_) {
        unload();
        at_end_ = true;
        recno_ = count_ + 1;
        *result = SkipResult::kAfterLast;
        return Status();
      } else if (step < 0 && recno_ == 1) {
        // Stepping back from the first record reloads it and reports kBeforeFirst, so the caller
        // still has a record in the buffer.
        s = go(1, &exists);
        *result = SkipResult::kBeforeFirst;
        return s;
      } else {
        s = go(recno_ + uint32_t(step), &exists);
      }
      if (!s.ok()) return s;
      continue;
    }
    Index& ix = *indexes_[size_t(selected_)];
    bool found = false, done = false;
    Status s = read_with(ix, [&] {
      Status s = Status();
      // read_with() may run this body twice, so a value left by the first run is cleared.
      done = false;
      if (at_end_) {
        if (step > 0) {
          *result = SkipResult::kAfterLast;
          done = true;
          return s;
        }
        s = ix.last();
      } else if (recno_ == 0) {
        return Status(kNoRecord, "skip in " + path_ + " without a current record");
      } else {
        // next() and prev() count from the cursor, which must therefore stand on the current
        // record first.
        s = position_in_index(ix);
        if (s.ok()) s = step > 0 ? ix.next() : ix.prev();
      }
      // Off the front, the cursor returns to the first key and its record is loaded, as in
      // record-number order; done then ends the loop even if steps remain.
      if (s.ok() && ix.where() == Index::Where::kBeforeFirst) {
        s = ix.first();
        if (s.ok()) s = load_from_cursor(ix, &found);
        *result = SkipResult::kBeforeFirst;
        done = true;
        return s;
      }
      return s.ok() ? load_from_cursor(ix, &found) : s;
    });
    if (!s.ok() || done) return s;
    if (!found) {
      *result = at_end_ ? SkipResult::kAfterLast : SkipResult::kBeforeFirst;
      return Status();
    }
  }
  return Status();
}

// Another program may have stopped in the middle of a write, so its journal is undone before the
// count is taken and anything new is written. On failure the lock is already released here:
// callers call end_change() only after a begin_change() that succeeded. In exclusive mode there is
// nothing to lock, and recovery was done at open.
Status Table::begin_change() {
  records_.clear();   // this change is seen by the watch too; forget at once
  if (sharing_ == Sharing::kShared) {
    bool granted;
    Status s = file_->lock_range(dbf::kLockBase, 1, LockKind::kExclusive, true, &granted);
    if (!s.ok()) return s;
    s = recover(false);
    if (s.ok()) s = refresh_count();
    if (!s.ok()) end_change();
    return s;
  }
  return Status();
}

void Table::end_change() {
  if (sharing_ == Sharing::kShared) file_->unlock_range(dbf::kLockBase, 1);
}

// Appends the buffer when r is 0, otherwise replaces record r. The old record is read from the
// file because its keys must leave the indexes and its bytes go into the journal. A key that a
// unique index refuses gives OK with *not_unique set, and neither the files nor the position
// change.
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
    size_t got = 0;
    s = file_->read_at(record_offset(r), old, &got);
    if (s.ok() && got < old.size()) s = Status(kDamagedRecord, "record " + std::to_string(r) + " cut short");
  }
  // Worked out before write_changes(), which raises count_: with 10 records the new one is 11,
  // while count_ + 1 afterwards would give 12.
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

// The batch is one journaled change, so either all its records are added or none. Each key is
// tested against a unique index after the keys of the batch's earlier records went in, so
// duplicates within the batch are refused too.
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

// Three stages: change the index pages in memory, commit the journal, write the files. Up to the
// commit no file has been touched and dropping the pages is enough to give up; after it, a failure
// has to be undone through the journal. The caller holds the header lock and has a fresh count_.
Status Table::write_changes(uint32_t r, bool append, const uint8_t* old_record, std::span<const uint8_t> records,
                            uint32_t count, bool* not_unique) {
  const size_t rl = record_.size();
  std::vector<Index*> begun;
  // Ends the write session of just those indexes that began one. drop is false once the pages are
  // flushed or were already dropped.
  auto finish = [&](Status s, bool drop) {
    for (Index* ix : begun) {
      if (drop) ix->drop_changes();
      ix->end_write();
    }
    return s;
  };
  std::vector<uint8_t> new_key, old_key;
  for (auto& ixp : indexes_) {
    Index& ix = *ixp;
    Status s = ix.begin_write();
    if (!s.ok()) return finish(s, true);
    begun.push_back(&ix);
    new_key.resize(ix.key_size());
    old_key.resize(ix.key_size());
    for (uint32_t k = 0; k < count; ++k) {
      const uint8_t* rec = records.data() + k * rl;
      // Appending three records to a table of 10 numbers them 11, 12 and 13; a replacement keeps
      // r, with a count of 1.
      uint32_t recnum = append ? count_ + 1 + k : r;
      ix.expression().make_key(rec, new_key.data());
      if (!append) {
        ix.expression().make_key(old_record, old_key.data());
        // An unchanged key leaves the index alone and also skips the uniqueness test, so a record
        // can be edited in its other fields without its own key standing in the way.
        if (old_key == new_key) continue;
      }
      if (ix.header().unique) {
        bool present = false;
        s = ix.has_key(new_key.data(), recnum, &present);
        if (!s.ok()) return finish(s, true);
        if (present) {
          *not_unique = true;
          // A refused key is an answer, not an error; the changes already made to earlier indexes
          // are dropped with this one's.
          return finish(Status(), true);
        }
      }
      if (!append) s = ix.remove(old_key.data(), r);
      if (s.ok()) s = ix.insert(new_key.data(), recnum);
      if (!s.ok()) return finish(s, true);
    }
  }
  // The journal first: what undoes this change, flushed to the disk.
  JournalContents j;
  j.files.push_back(absolute_path_);
  uint8_t head[12];
  size_t got = 0;
  uint64_t old_size = 0;
  Status s = file_->read_at(0, head, &got);
  if (s.ok()) s = file_->size(&old_size);
  if (!s.ok()) return finish(s, true);
  // The start of the header is saved because the date and count are stamped over it below.
  j.entries.push_back({JournalEntry::kBytes, 0, 0, std::vector<uint8_t>(head, head + got)});
  if (append) {
    // The tail the new records cover (an end-of-file byte, a partial record)
    // comes back too when the file is cut back to its old size.
    uint64_t at = record_offset(count_ + 1);
    if (old_size > at) {
      std::vector<uint8_t> tail(size_t(std::min<uint64_t>(old_size - at, 1 << 20)));
      s = file_->read_at(at, tail, &got);
      if (!s.ok()) return finish(s, true);
      tail.resize(got);
      j.entries.push_back({JournalEntry::kBytes, 0, at, std::move(tail)});
    }
    j.entries.push_back({JournalEntry::kSize, 0, old_size, {}});
  } else j.entries.push_back({JournalEntry::kBytes, 0, record_offset(r), std::vector<uint8_t>(old_record, old_record + rl)});
  std::vector<Index*> changed;
  for (size_t i = 0; i < indexes_.size(); ++i) {
    Index& ix = *indexes_[i];
    if (!ix.changed()) continue;
    changed.push_back(&ix);
    // File 0 is the data file, and changed indexes follow in the order met. The number is thus a
    // place in j.files, not in indexes_: if only the third index changed, it is file 1.
    uint8_t file_no = uint8_t(j.files.size());
    j.files.push_back(index_paths_[i]);
    std::vector<Index::Undo> undo;
    uint64_t ix_old_size = 0;
    ix.collect_undo(&undo, &ix_old_size);
    for (auto& u : undo) j.entries.push_back({JournalEntry::kBytes, file_no, u.offset, std::move(u.bytes)});
    j.entries.push_back({JournalEntry::kSize, file_no, ix_old_size, {}});
  }
  // From here until the journal is cleared, an interrupted write can be put back from it, so no
  // file may be written before this commit succeeds.
  s = journal_.commit(j);
  if (!s.ok()) return finish(s, true);

  // Then the files: the records, the header's date and count, the indexes.
  uint32_t new_count = append ? count_ + count : count_;
  // The new records start where an old end-of-file byte would stand and overwrite it. In exclusive
  // mode a new one follows and anything beyond it is cut off; in shared mode just the records are
  // written.
  if (append) {
    uint64_t at = record_offset(count_ + 1);
    if (sharing_ == Sharing::kExclusive) {
      std::vector<uint8_t> buf(records.begin(), records.end());
      buf.push_back(dbf::kEndOfFile);
      s = file_->write_at(at, buf);
      if (s.ok() && old_size > at + buf.size()) s = file_->truncate(at + buf.size());
    } else {
      s = file_->write_at(at, records);
    }
  } else {
    s = file_->write_at(record_offset(r), records);
  }
  uint8_t stamp[7];
  stamp_date(stamp);
  // Three date bytes and the little-endian count go out in one write; a count of 300 is stored as
  // 2C 01 00 00.
  put_le32(stamp + 3, new_count);
  if (s.ok()) s = file_->write_at(dbf::kYearAt, stamp);
  for (Index* ix : changed)
    if (s.ok()) s = ix->flush();
  // Data and indexes must be on the disk before the journal is cleared, or a crash could leave
  // half a change with nothing to undo it.
  if (s.ok()) s = file_->sync();
  for (Index* ix : changed)
    if (s.ok()) s = ix->sync();
  if (!s.ok()) {
    // Put everything back as the journal says, now rather than at the next open.
    for (Index* ix : begun) ix->drop_changes();
    // If undoing fails too, the journal stays for a later recover(). The indexes are reloaded
    // because what they hold in memory belongs to the abandoned write.
    if (undo(j).ok()) journal_.clear();
    for (Index* ix : begun) ix->reload();
    return finish(s, false);
  }
  s = journal_.clear();
  count_ = new_count;
  wrote_ = true;
  count_mismatch_ = false;
  return finish(s, false);
}

// Only sets the deletion flag: the record keeps its number and its keys until pack(). A number
// outside the table gives OK with *exists false.
Status Table::remove(uint32_t r, bool* exists) {
  *exists = false;
  Status s = begin_change();
  if (!s.ok()) return s;
  if (r == 0 || r > count_) {
    end_change();
    return Status();
  }
  const uint8_t flag = dbf::kDeleted;   // one byte: written whole or not at all
  s = file_->write_at(record_offset(r), std::span<const uint8_t>(&flag, 1));
  if (s.ok()) s = file_->sync();
  end_change();
  if (!s.ok()) return s;
  *exists = true;
  wrote_ = true;
  if (r == recno_ && loaded()) record_[0] = dbf::kDeleted;
  return Status();
}

// Numbers outside the table are passed over, and one sync serves the whole list. Each flag stands
// by itself and there is no journal, so a failure part way leaves the records before it marked.
Status Table::remove_records(std::span<const uint32_t> records) {
  Status s = begin_change();
  if (!s.ok()) return s;
  const uint8_t flag = dbf::kDeleted;
  for (uint32_t r : records)
    if (s.ok() && r >= 1 && r <= count_) s = file_->write_at(record_offset(r), std::span<const uint8_t>(&flag, 1));
  if (s.ok()) s = file_->sync();
  end_change();
  if (s.ok()) wrote_ = true;
  if (s.ok() && loaded() && std::find(records.begin(), records.end(), recno_) != records.end()) record_[0] = flag;
  return s;
}

// Applies the entries by kind: old bytes, old sizes, renames, rebuilds. Bytes and sizes are
// absolute and a rename is tried only while its source exists, so these steps can be repeated
// after an interruption. The caller holds the data file's header lock, which is why only the files
// after number 0 are locked here.
Status Table::undo(const JournalContents& j) {
  std::vector<File*> files(j.files.size(), nullptr);
  std::vector<std::unique_ptr<File>> opened;
  std::vector<File*> locked;
  bool has_undo = false, has_rename = false;
  for (const JournalEntry& e : j.entries) {
    has_undo |= e.kind == JournalEntry::kBytes || e.kind == JournalEntry::kSize;
    has_rename |= e.kind == JournalEntry::kRename;
  }
  Status s;
  if (has_undo) {
    for (size_t f = 0; f < j.files.size() && s.ok(); ++f) {
      // Files the table already has open are used through their own handles; others are opened for
      // the time of the undo. A file that no longer exists stays null and its entries are passed
      // over.
      if (j.files[f] == absolute_path_) files[f] = file_.get();
      for (size_t i = 0; i < indexes_.size(); ++i)
        if (j.files[f] == index_paths_[i]) files[f] = &indexes_[i]->file();
      if (files[f] == nullptr && fs_.exists(j.files[f])) {
        std::unique_ptr<File> file;
        s = fs_.open(j.files[f], OpenMode::kReadWrite, &file);
        if (!s.ok()) break;
        files[f] = file.get();
        opened.push_back(std::move(file));
      }
      if (f > 0 && files[f] != nullptr && sharing_ == Sharing::kShared) {
        bool granted;
        s = files[f]->lock_range(ntx::kLockByte, 1, LockKind::kExclusive, true, &granted);
        if (s.ok()) locked.push_back(files[f]);
      }
    }
    for (const JournalEntry& e : j.entries)
      if (s.ok() && e.kind == JournalEntry::kBytes && files[e.file] != nullptr)
        s = files[e.file]->write_at(e.offset, e.bytes);
    // Sizes come after the bytes, since a restored piece could lengthen a file; the cut then
    // leaves exactly the old size.
    for (const JournalEntry& e : j.entries)
      if (s.ok() && e.kind == JournalEntry::kSize && files[e.file] != nullptr) s = files[e.file]->truncate(e.offset);
    for (File* f : files)
      if (s.ok() && f != nullptr) s = f->sync();
    for (File* f : locked) f->unlock_range(ntx::kLockByte, 1);
  }
  if (s.ok() && has_rename) {
    // For a rename, file is the number of the source and offset that of the target. A missing
    // source means that the rename was done before the interruption.
    for (const JournalEntry& e : j.entries)
      if (s.ok() && e.kind == JournalEntry::kRename && e.offset < j.files.size() && fs_.exists(j.files[e.file]))
        s = fs_.rename(j.files[e.file], j.files[e.offset]);
    if (s.ok()) s = fs_.sync_directory(path_);
  }
  for (const JournalEntry& e : j.entries) {
    if (!s.ok() || e.kind != JournalEntry::kRebuild) continue;
    Index* target = nullptr;
    std::unique_ptr<Index> temp;
    for (size_t i = 0; i < indexes_.size(); ++i)
      if (j.files[e.file] == index_paths_[i]) target = indexes_[i].get();
    if (target == nullptr && fs_.exists(j.files[e.file])) {
      s = Index::open(fs_, j.files[e.file], header_.fields, sharing_, &temp);
      target = temp.get();
    }
    if (s.ok() && target != nullptr) s = rebuild_index(*target);
  }
  if (!s.ok()) return Status(kRecovery, "undoing an interrupted write of " + path_ + ": " + s.reason());
  return Status();
}

// open() passes true, and the header lock is then taken here; begin_change() passes false, as it
// already holds the lock. A pending rename replaces the data file itself, which needs a reopen, so
// with false it is refused and left in the journal.
Status Table::recover(bool may_reopen) {
  bool valid = false;
  JournalContents j;
  bool granted;
  bool lock = may_reopen && sharing_ == Sharing::kShared;
  if (lock) {
    Status s = file_->lock_range(dbf::kLockBase, 1, LockKind::kExclusive, true, &granted);
    if (!s.ok()) return s;
  }
  Status s = journal_.read(&valid, &j);
  bool renamed = false;
  if (s.ok() && valid) {
    for (const JournalEntry& e : j.entries) renamed |= e.kind == JournalEntry::kRename;
    if (renamed && !may_reopen) s = Status(kRecovery, "an interrupted pack of " + path_ + " waits for the next open");
    if (s.ok()) s = undo(j);
    // Cleared only after a complete undo, so that a failed one is tried again.
    if (s.ok()) s = journal_.clear();
  }
  if (lock) file_->unlock_range(dbf::kLockBase, 1);
  // After a rename file_ still refers to the replaced file. The unlock above comes first because
  // reopen() lets go of the handle that holds the lock.
  if (s.ok() && renamed) s = reopen();
  if (s.ok() && valid)
    for (auto& ix : indexes_)
      if (s.ok()) s = ix->reload();
  if (valid) records_.clear();
  if (s.ok() && renamed && !record_.empty()) reset_caches();
  return s;
}

// Reads the data file once for all targets and leaves one finished collector per index, in the
// order of targets. Deleted records are included, unlike in pack(), because they keep their keys.
Status Table::collect_keys(const std::vector<Index*>& targets, std::vector<KeyCollector>* out) {
  out->clear();
  for (Index* ix : targets)
    out->emplace_back(int(ix->key_size()), ix->header().descending, kSortMemory / targets.size(), fs_,
                      ix->path() + ".srt");
  const size_t rl = record_.size();
  // Whole records per read, and at least one. Records of 100 bytes give 2621 per read; a table of
  // 3000 is then read as 2621 and 379.
  const uint32_t per_read = uint32_t(std::max<size_t>(1, kScanBytes / rl));
  std::vector<uint8_t> buf(per_read * rl);
  std::vector<uint8_t> key(256);
  for (uint32_t r = 1; r <= count_; r += per_read) {
    uint32_t n = std::min(per_read, count_ - r + 1);
    size_t got = 0;
    Status s = file_->read_at(record_offset(r), std::span<uint8_t>(buf.data(), n * rl), &got);
    if (!s.ok()) return s;
    if (got < n * rl) return Status(kDamagedRecord, "records of " + path_ + " cut short");
    for (uint32_t k = 0; k < n; ++k)
      for (size_t t = 0; t < targets.size(); ++t) {
        targets[t]->expression().make_key(buf.data() + k * rl, key.data());
        s = (*out)[t].add(key.data(), r + k);
        if (!s.ok()) return s;
      }
  }
  for (KeyCollector& c : *out) {
    Status s = c.finish();
    if (!s.ok()) return s;
  }
  return Status();
}

Status Table::rebuild_index(Index& ix) {
  Status s = ix.begin_write();
  if (!s.ok()) return s;
  std::vector<KeyCollector> keys;
  s = collect_keys({&ix}, &keys);
  uint32_t root = 0;
  uint64_t end = 0;
  if (s.ok()) s = build_tree(ix.file(), ix.header(), keys[0], &root, &end);
  // The index turns to the new tree only after that was built without error; the write session is
  // ended either way.
  if (s.ok()) s = ix.install_tree(root, end);
  if (s.ok()) s = ix.sync();
  ix.end_write();
  return s;
}

// The three lists run in parallel, and an index's number is its position in each. The caller must
// run reset_caches() before the next read, as changed_ and the watch still know the former number
// of indexes.
int Table::adopt_index(std::unique_ptr<Index> ix, const std::string& path) {
  indexes_.push_back(std::move(ix));
  index_paths_.push_back(fs_.absolute(path));
  rebuilt_.push_back(false);
  return int(indexes_.size()) - 1;
}

// Only the newest can go this simply: taking out another would shift the numbers of those after
// it.
void Table::drop_newest_index() {
  indexes_.pop_back();
  index_paths_.pop_back();
  rebuilt_.pop_back();
}

Status Table::rebuild_newest_index() {
  JournalContents j;
  j.files = {absolute_path_, index_paths_.back()};
  // No old bytes are saved, because an index can be derived entirely from the records.
  j.entries.push_back({JournalEntry::kRebuild, 1, 0, {}});
  Status s = journal_.commit(j);
  if (s.ok()) s = rebuild_index(*indexes_.back());
  if (s.ok()) s = journal_.clear(false);
  return s;
}

Status Table::create_index(const std::string& path, std::string_view expression, bool unique, int* number) {
  KeyExpression expr;
  Status s = KeyExpression::parse(expression, header_.fields, &expr);
  if (!s.ok()) return s;
  std::unique_ptr<Index> ix;
  s = Index::create(fs_, path, expr, unique, sharing_, &ix);
  if (!s.ok()) return s;
  *number = adopt_index(std::move(ix), path);
  // The header lock covers the reading of the records and the building of the tree, so no program
  // that honours it can add a record that the new index would miss.
  s = begin_change();
  if (!s.ok()) return s;
  // An empty table has no keys to collect, and the index stays as it was created.
  if (count_ > 0) s = rebuild_newest_index();
  end_change();
  if (!s.ok()) drop_newest_index();
  reset_caches();
  return s;
}

// A quick sample, not a full comparison: with 500 records, the keys of 1 and 500 must be found. An
// empty table wants an index without keys. For a unique index the key alone counts, whichever
// record it names; otherwise the entry must name this very record.
Status Table::agrees(Index& ix, bool* result) {
  *result = true;
  Status s = ix.begin_read();
  if (!s.ok()) return s;
  if (count_ == 0) {
    s = ix.first();
    *result = ix.where() == Index::Where::kAfterLast;
  }
  std::vector<uint8_t> rec(record_.size()), key(ix.key_size());
  for (uint32_t r : {uint32_t(1), count_}) {
    if (!s.ok() || !*result || count_ == 0) break;
    size_t got = 0;
    s = file_->read_at(record_offset(r), rec, &got);
    if (!s.ok() || got < rec.size()) break;
    ix.expression().make_key(rec.data(), key.data());
    bool found = false;
    if (ix.header().unique) s = ix.seek(key.data(), key.size(), &found);
    else s = ix.locate(key.data(), r, &found);
    *result = found;
  }
  ix.end_read();
  return s;
}

Status Table::open_index(const std::string& path, int* number) {
  std::unique_ptr<Index> ix;
  Status s = Index::open(fs_, path, header_.fields, sharing_, &ix);
  if (!s.ok()) return s;
  // Renames still pending in a journal were finished when the table was opened, so a file left
  // under this name belongs to no committed pack.
  if (fs_.exists(path + ".new")) fs_.remove(path + ".new");
  *number = adopt_index(std::move(ix), path);
  // Under the header lock: no writer is between a record and its keys.
  bool ok = true;
  s = begin_change();
  // Remembered separately, because s is reused below and the lock must be released whenever it was
  // obtained, even if a later step fails.
  const bool changing = s.ok();
  // In exclusive mode begin_change() doesn't take the count, so it is done here.
  if (s.ok() && sharing_ == Sharing::kExclusive) s = refresh_count();
  if (s.ok()) s = agrees(*indexes_.back(), &ok);
  if (s.ok() && !ok) {
    s = rebuild_newest_index();
    // Keeps on record that the index had to be rebuilt at opening.
    rebuilt_.back() = true;
  }
  if (changing) end_change();
  if (!s.ok()) drop_newest_index();
  reset_caches();
  return s;
}

// All indexes are named in the journal before the first is touched, and it is cleared only after
// the last is rebuilt. Their file numbers start at 1, since 0 is the data file.
Status Table::reindex() {
  if (indexes_.empty()) return Status();
  Status s = begin_change();
  if (!s.ok()) return s;
  JournalContents j;
  j.files.push_back(absolute_path_);
  for (size_t i = 0; i < indexes_.size(); ++i) {
    j.files.push_back(index_paths_[i]);
    j.entries.push_back({JournalEntry::kRebuild, uint8_t(i + 1), 0, {}});
  }
  s = journal_.commit(j);
  for (auto& ix : indexes_)
    if (s.ok()) s = rebuild_index(*ix);
  if (s.ok()) s = journal_.clear(false);
  end_change();
  return s;
}

// Builds a complete index file beside the old one from keys that are already finished. The old
// header is carried over with its version one higher, wrapping from 65535 to 0, and with an empty
// free list, as a new tree has no freed pages.
Status Table::build_aside(Index& ix, KeyCollector& keys, std::unique_ptr<File>* out) {
  std::string aside = ix.path() + ".new";
  std::unique_ptr<File> file;
  Status s = fs_.open(aside, OpenMode::kCreate, &file);
  if (!s.ok()) return s;
  bool granted = false;
  s = file->lock_file(LockKind::kExclusive, &granted);
  IndexHeader h = ix.header();
  h.version = uint16_t(h.version + 1);
  h.free_head = 0;
  uint32_t root = 0;
  uint64_t end = 0;
  if (s.ok()) s = build_tree(*file, h, keys, &root, &end);
  // The root is known only after the tree is built, so the header page is written last.
  h.root = root;
  std::vector<uint8_t> page(ntx::kPageSize, 0);
  encode_index_header(h, page.data());
  if (s.ok()) s = file->write_at(0, page);
  if (s.ok()) s = file->sync();
  if (s.ok()) *out = std::move(file);
  return s;
}

// Builds new files beside the old, commits a journal that names the renames, then renames. Before
// the commit a failure removes the new files and the table is as it was; after it the pack can
// only go forward. Records get new numbers, so data and indexes must be exchanged together.
Status Table::pack() {
  if (sharing_ == Sharing::kShared) {
    bool alone = false;
    Status s = file_->lock_file(LockKind::kExclusive, &alone);
    if (!s.ok()) return s;
    if (!alone) {
      // Changing a flock from shared to exclusive is not atomic, and a refused attempt may have
      // lost the shared lock, so it is taken again.
      bool again;
      file_->lock_file(LockKind::kShared, &again);
      return Status(kLock, "pack of " + path_ + " needs the table alone; another program has it open");
    }
  }
  // Covers the index files as well, because build_aside() locks the new ones exclusively.
  auto back_to_shared = [&] {
    bool granted;
    if (sharing_ == Sharing::kShared) {
      file_->lock_file(LockKind::kShared, &granted);
      for (auto& ix : indexes_) ix->file().lock_file(LockKind::kShared, &granted);
    }
  };
  Status s = begin_change();
  if (!s.ok()) {
    back_to_shared();
    return s;
  }
  records_.reset(0);   // its memory goes to the sort; nothing kept survives the pack
  if (s.ok()) s = refresh_count();
  // The new data file: the header as it is, then the live records.
  std::string aside = path_ + ".new";
  std::unique_ptr<File> out;
  std::vector<std::string> made;
  if (s.ok()) s = fs_.open(aside, OpenMode::kCreate, &out);
  if (s.ok()) made.push_back(aside);
  bool granted = false;
  if (s.ok()) s = out->lock_file(LockKind::kExclusive, &granted);
  std::vector<uint8_t> head(header_.header_length);
  size_t got = 0;
  if (s.ok()) s = file_->read_at(0, head, &got);
  std::vector<KeyCollector> keys;
  for (auto& ix : indexes_)
    keys.emplace_back(int(ix->key_size()), ix->header().descending, kSortMemory / std::max<size_t>(1, indexes_.size()),
                      fs_, ix->path() + ".srt");
  const size_t rl = record_.size();
  const uint32_t per_read = uint32_t(std::max<size_t>(1, kScanBytes / rl));
  std::vector<uint8_t> buf(per_read * rl), kept;
  std::vector<uint8_t> key(256);
  uint32_t live = 0;
  uint64_t write_at = header_.header_length;
  for (uint32_t r = 1; s.ok() && r <= count_; r += per_read) {
    uint32_t n = std::min(per_read, count_ - r + 1);
    s = file_->read_at(record_offset(r), std::span<uint8_t>(buf.data(), n * rl), &got);
    if (s.ok() && got < n * rl) s = Status(kDamagedRecord, "records of " + path_ + " cut short");
    kept.clear();
    for (uint32_t k = 0; s.ok() && k < n; ++k) {
      const uint8_t* rec = buf.data() + k * rl;
      if (rec[0] == dbf::kDeleted) continue;
      // The new record number, which the keys must carry too. If 2 and 4 of five records are
      // deleted, old 3 becomes 2 and old 5 becomes 3.
      ++live;
      kept.insert(kept.end(), rec, rec + rl);
      for (size_t t = 0; s.ok() && t < indexes_.size(); ++t) {
        indexes_[t]->expression().make_key(rec, key.data());
        s = keys[t].add(key.data(), live);
      }
    }
    if (s.ok()) s = out->write_at(write_at, kept);
    write_at += kept.size();
  }
  if (s.ok()) {
    stamp_date(head.data() + dbf::kYearAt);
    put_le32(head.data() + dbf::kCountAt, live);
    s = out->write_at(0, head);
  }
  const uint8_t eof = dbf::kEndOfFile;
  if (s.ok()) s = out->write_at(write_at, std::span<const uint8_t>(&eof, 1));
  if (s.ok()) s = out->sync();
  // The new indexes, beside the old ones.
  std::vector<std::unique_ptr<File>> new_indexes;
  for (size_t t = 0; s.ok() && t < indexes_.size(); ++t) {
    s = keys[t].finish();
    if (!s.ok()) break;
    std::unique_ptr<File> f;
    // Listed before the build, so that a half-written file is removed as well.
    made.push_back(indexes_[t]->path() + ".new");
    s = build_aside(*indexes_[t], keys[t], &f);
    new_indexes.push_back(std::move(f));
  }
  // The journal names the renames, so a crash among them is finished later.
  JournalContents j;
  j.files = {absolute_path_, fs_.absolute(aside)};
  j.entries.push_back({JournalEntry::kRename, 1, 0, {}});
  for (size_t t = 0; t < indexes_.size(); ++t) {
    j.files.push_back(index_paths_[t]);
    j.files.push_back(index_paths_[t] + ".new");
    // Matches what undo() expects: the source's number in file, the target's in offset. The first
    // index has its path as file 2 and its new file as 3, so its entry is 3 to 2.
    j.entries.push_back({JournalEntry::kRename, uint8_t(j.files.size() - 1), uint64_t(j.files.size() - 2), {}});
  }
  if (s.ok()) s = journal_.commit(j);
  if (!s.ok()) {
    for (const std::string& m : made) fs_.remove(m);
    end_change();
    back_to_shared();
    return s;
  }
  s = fs_.rename(aside, path_);
  for (size_t t = 0; s.ok() && t < indexes_.size(); ++t) s = fs_.rename(indexes_[t]->path() + ".new", indexes_[t]->path());
  if (s.ok()) s = fs_.sync_directory(path_);
  // Nothing is rolled back here: some names may already refer to new files, and old indexes don't
  // fit the new record numbers. The journal stays so that the remaining renames can be made.
  if (!s.ok()) {
    end_change();
    return Status(kReplaceFile, s.reason() + "; the pack is finished at the next open");
  }
  // The directory was synced first, so the renames are on the disk before the journal that could
  // repeat them goes.
  journal_.clear(false);
  end_change();
  // Work on the new files from now on (their flocks are already held).
  file_ = std::move(out);
  s = load_header();
  for (size_t t = 0; s.ok() && t < indexes_.size(); ++t) {
    std::unique_ptr<Index> ix;
    // Attaches the handle that built the file instead of opening it by name, which keeps its lock
    // without a gap. Each index keeps its position, so numbers held by callers stay good.
    s = Index::attach(indexes_[t]->path(), std::move(new_indexes[t]), header_.fields, sharing_, &ix);
    if (s.ok()) indexes_[t] = std::move(ix);
  }
  back_to_shared();
  reset_caches();
  count_ = live;
  count_mismatch_ = false;
  // The old position means nothing after renumbering, so the table is left without a current
  // record.
  unload();
  recno_ = 0;
  at_end_ = false;
  return s;
}

// Each record has its own byte at dbf::kLockBase + r. The base byte itself is the header lock, so
// record 0 must be turned away before locking. The lock is asked for without waiting: kHeld means
// that someone else has it. In exclusive mode nobody else can have it, and kLocked is the answer
// without a lock being taken.
Status Table::lock_record(uint32_t r, LockResult* result) {
  *result = LockResult::kNoRecord;
  uint32_t count;
  Status s = record_count(&count);
  if (!s.ok()) return s;
  if (r == 0 || r > count) return Status();
  if (sharing_ == Sharing::kExclusive) {
    *result = LockResult::kLocked;
    return Status();
  }
  bool granted = false;
  s = file_->lock_range(dbf::kLockBase + r, 1, LockKind::kExclusive, false, &granted);
  if (!s.ok()) return s;
  *result = granted ? LockResult::kLocked : LockResult::kHeld;
  return Status();
}

// Releases the whole range in one call, so the table need not remember which records were locked,
// including those that write() locked on appending.
Status Table::unlock_all() {
  if (sharing_ == Sharing::kExclusive) return Status();
  return file_->unlock_range(dbf::kFileLockStart, dbf::kFileLockLength);
}

}  // namespace xbase
