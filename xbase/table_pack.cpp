// Packing a table: new data and index files built beside the old ones
// without the deleted records, then renamed over them under the journal.
#include "xbase/table.h"

#include <algorithm>

#include "xbase/dbf_format.h"
#include "xbase/endian.h"

namespace xbase {

// Builds the tree in a new file, then writes page 0, since the root is known only then. The free
// list starts empty and the version moves one on from the old index's, 65535 wrapping to 0. *out
// is set only after the sync; on failure the caller removes the file by its name.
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
  h.root = root;
  std::vector<uint8_t> page(ntx::kPageSize, 0);
  encode_index_header(h, page.data());
  if (s.ok()) s = file->write_at(0, page);
  if (s.ok()) s = file->sync();
  if (s.ok()) *out = std::move(file);
  return s;
}

// Until the journal is committed the old files are untouched and any failure just removes the new
// ones; after it, the pack can only go forward. The new files stay open through the renames and
// become the table's own.
Status Table::pack() {
  if (sharing_ == Sharing::kShared) {
    bool alone = false;
    Status s = file_->lock_file(LockKind::kExclusive, &alone);
    if (!s.ok()) return s;
    if (!alone) {
      bool again;
      // Asking for the exclusive lock can cost a flock the shared one it held, so that is taken
      // again before giving up.
      file_->lock_file(LockKind::kShared, &again);
      return Status(kLock, "pack of " + path_ + " needs the table alone; another program has it open");
    }
  }
  // Works on whatever file_ and indexes_ are when it is called: the old files after an early
  // failure, the new ones, created under exclusive locks, at the end.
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
  // The whole header is copied, field descriptions included; later only the date and the record
  // count are changed.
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
      // Skipped records close the gap: of records 1 to 5 with 2 and 4 deleted, 1, 3 and 5 become
      // 1, 2 and 3, and the keys are added under these new numbers.
      if (rec[0] == dbf::kDeleted) continue;
      ++live;
      kept.insert(kept.end(), rec, rec + rl);
      for (size_t t = 0; s.ok() && t < indexes_.size(); ++t) {
        indexes_[t]->expression().make_key(rec, key.data());
        s = keys[t].add(key.data(), live);
      }
    }
    if (s.ok()) s = out->write_at(write_at, kept);
    // Moves on by what was kept, not by what was read: 3 of 5 records of 22 bytes move it 66
    // bytes.
    write_at += kept.size();
  }
  // Written after the records, as the live count is known only now.
  if (s.ok()) {
    stamp_date(head.data() + dbf::kYearAt);
    put_le32(head.data() + dbf::kCountAt, live);
    s = out->write_at(0, head);
  }
  const uint8_t eof = dbf::kEndOfFile;
  if (s.ok()) s = out->write_at(write_at, std::span<const uint8_t>(&eof, 1));
  // The new files must be on the disk before the journal is, for a committed journal leads to
  // their being renamed over the old ones.
  if (s.ok()) s = out->sync();
  // The new indexes, beside the old ones.
  std::vector<std::unique_ptr<File>> new_indexes;
  for (size_t t = 0; s.ok() && t < indexes_.size(); ++t) {
    s = keys[t].finish();
    if (!s.ok()) break;
    std::unique_ptr<File> f;
    // Noted before the build, because build_aside can fail after it has created the file.
    made.push_back(indexes_[t]->path() + ".new");
    s = build_aside(*indexes_[t], keys[t], &f);
    new_indexes.push_back(std::move(f));
  }
  // The journal names the renames, so a crash among them is finished later.
  JournalContents j;
  // A rename entry gives the number of the new file, then that of the name it takes. The data file
  // uses 1 and 0; the first index is listed as 2 and 3, so its entry is 3 and 2.
  j.files = {absolute_path_, fs_.absolute(aside)};
  j.entries.push_back({JournalEntry::kRename, 1, 0, {}});
  for (size_t t = 0; t < indexes_.size(); ++t) {
    j.files.push_back(index_paths_[t]);
    j.files.push_back(index_paths_[t] + ".new");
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
  // The new names are flushed before the journal is cleared; otherwise a power cut could undo a
  // rename that nothing would repeat.
  if (s.ok()) s = fs_.sync_directory(path_);
  // The new files are not removed here: the journal still names them, and finishing the renames
  // needs them.
  if (!s.ok()) {
    end_change();
    return Status(kReplaceFile, s.reason() + "; the pack is finished at the next open");
  }
  journal_.clear(false);
  end_change();
  // Work on the new files from now on (their flocks are already held).
  file_ = std::move(out);
  // Comes before the indexes are attached, since they are given header_.fields.
  s = load_header();
  for (size_t t = 0; s.ok() && t < indexes_.size(); ++t) {
    std::unique_ptr<Index> ix;
    s = Index::attach(indexes_[t]->path(), std::move(new_indexes[t]), header_.fields, sharing_, &ix);
    if (s.ok()) indexes_[t] = std::move(ix);
  }
  back_to_shared();
  reset_caches();
  count_ = live;
  count_mismatch_ = false;
  unload();
  // The old record numbers now mean other records, so no position is carried over.
  recno_ = 0;
  at_end_ = false;
  return s;
}

}  // namespace xbase
