// Packing a table: new data and index files built beside the old ones
// without the deleted records, then renamed over them under the journal.
#include "xbase/table/table.h"

#include <algorithm>

#include "xbase/data_file/dbf_format.h"
#include "xbase/files/endian.h"
#include "xbase/files/replaced_mark.h"

namespace xbase {

Status Table::build_aside(Index& ix, KeyCollector& keys, std::unique_ptr<File>* out,
                          const PassProgress& progress) {
  std::unique_ptr<File> file;
  Status s = open_new_file(fs_, aside_name(ix.path()), &file);
  if (!s.ok()) return s;
  IndexHeader h = ix.header();
  h.version = uint16_t(h.version + 1);
  s = write_index_pages(*file, ix.header_page(), h, keys, progress, durable_);
  if (s.ok()) *out = std::move(file);
  return s;
}

// What a pack builds beside the table: the new data file and the new index
// files (in the order of indexes_), and the name of every file made so far,
// removed again when the pack fails.
struct Table::PackedFiles {
  std::string aside;                  // the new data file's name
  std::unique_ptr<File> data;
  std::vector<std::unique_ptr<File>> indexes;
  std::vector<std::string> made;
  uint32_t live = 0;                  // records in the new data file
  bool marked = false;                // the old files carry the replaced mark
};

Status Table::pack() {
  if (aside_) return Status(kBadArgument, path_ + " is made aside: install it before packing");
  Status s = take_table_alone();
  if (!s.ok()) return s;
  s = begin_change();
  if (!s.ok()) {
    back_to_shared();
    return s;
  }
  PackedFiles packed;
  packed.aside = aside_name(path_);
  // The files replaced must hold every logged change first: the log names
  // them by their names, which the new files take.
  s = checkpoint_locked(false);
  if (s.ok()) s = refresh_count();
  if (s.ok()) s = build_packed_files(&packed);
  std::vector<Swap> swaps;
  if (s.ok()) swaps = aside_swaps();
  if (s.ok() && durable_) s = journal_.commit(swap_journal(swaps));
  if (!s.ok()) {
    if (packed.marked) mark_table_replaced(false);
    for (const std::string& m : packed.made) fs_.remove(m);
    end_change();
    back_to_shared();
    return s;
  }
  s = rename_swaps(fs_, swaps, durable_);
  if (!s.ok()) {
    end_change();
    return Status(kReplaceFile, s.reason() + "; the pack is finished at the next open");
  }
  if (durable_) journal_.clear(false);
  end_change();
  return use_packed_files(packed);
}

Status Table::take_table_alone() {
  if (sharing_ != Sharing::kShared) return Status();
  bool alone = false;
  Status s = file_status(kLock, file_->lock_file(LockKind::kExclusive, &alone));
  if (s.ok() && alone) return s;
  // The system let go of the shared lock before it refused the exclusive
  // one: it is taken again. Meanwhile another program may have taken the
  // table alone, or even packed it; then this one has lost it.
  bool again = false;
  Status retaken = file_status(kLock, file_->lock_file(LockKind::kShared, &again));
  if (!retaken.ok() || !again || !file_->named_by(absolute_path_)) {
    lost_ = true;
    return lost_status();
  }
  if (!s.ok()) return s;
  return Status(kLock, "pack of " + path_ + " needs the table alone; another program has it open");
}

void Table::back_to_shared() {
  if (sharing_ != Sharing::kShared) return;
  bool granted = false;
  if (!file_->lock_file(LockKind::kShared, &granted).ok() || !granted) lost_ = true;
  for (auto& ix : indexes_)
    if (!ix->file().lock_file(LockKind::kShared, &granted).ok() || !granted) lost_ = true;
}

Status Table::build_packed_files(PackedFiles* packed) {
  std::vector<KeyTarget> targets;
  for (auto& ix : indexes_) targets.push_back(target_of(*ix));
  std::vector<KeyCollector> keys = key_collectors(targets);
  // The data file is the first of the pack's files, its indexes follow.
  const int files = 1 + int(indexes_.size());
  Status s = write_live_records(packed, targets, keys, progress_of_pass(progress_, {path_, "records", 1, files}));
  for (size_t t = 0; s.ok() && t < indexes_.size(); ++t) {
    const PassProgress keys_written = progress_of_pass(progress_, {indexes_[t]->path(), "keys", 2 + int(t), files});
    s = finish_keys(keys[t], keys_written);
    if (!s.ok()) break;
    std::unique_ptr<File> f;
    packed->made.push_back(aside_name(indexes_[t]->path()));
    s = build_aside(*indexes_[t], keys[t], &f, keys_written);
    packed->indexes.push_back(std::move(f));
  }
  // Every new file on the disk before the journal names them; their
  // writing started as they were written, so this waits for what is left,
  // the data file's (the longest) first.
  if (s.ok()) s = flush_file(*packed->data);
  for (size_t t = 0; s.ok() && t < packed->indexes.size(); ++t) s = flush_file(*packed->indexes[t]);
  return s;
}

Status Table::write_live_records(PackedFiles* packed, const std::vector<KeyTarget>& targets,
                                 std::vector<KeyCollector>& keys, const PassProgress& progress) {
  // Before a new file is begun and a record read: a program that reaches
  // the old files through another path, past the locks, and writes after
  // this learns of it before its write is acknowledged; whatever it wrote
  // before is read.
  Status s = mark_table_replaced(true);
  packed->marked = s.ok();
  if (s.ok()) s = open_new_file(fs_, packed->aside, &packed->data);
  if (!s.ok()) return s;
  packed->made.push_back(packed->aside);
  File& out = *packed->data;
  std::vector<uint8_t> head(header_.header_length);
  size_t got = 0;
  if (s.ok()) s = file_status(kReadFile, file_->read_at(0, head, &got));
  const size_t rl = record_.size();
  const uint32_t per_read = uint32_t(std::max<size_t>(1, kScanBytes / rl));
  std::vector<uint8_t> buf(per_read * rl), kept;
  uint64_t write_at = header_.header_length;
  uint64_t unstarted = 0;   // bytes written since the disk was last set to work
  tell(progress, 0, count_);
  for (uint32_t r = 1; s.ok() && r <= count_; r += per_read) {
    const uint32_t n = std::min(per_read, count_ - r + 1);
    s = read_records(r, n, &buf);
    kept.clear();
    for (uint32_t k = 0; s.ok() && k < n; ++k) {
      const uint8_t* rec = buf.data() + k * rl;
      if (rec[0] == dbf::kDeleted) continue;
      kept.insert(kept.end(), rec, rec + rl);
      kept[kept.size() - rl] = dbf::kLive;   // a stray flag is read as live, and so written
      s = add_keys(targets, rec, ++packed->live, keys);
    }
    if (s.ok()) s = file_status(kWriteFile, out.write_at(write_at, kept));
    write_at += kept.size();
    tell(progress, r + n - 1, count_);
    // The disk writes the new file while the records are still read and
    // the indexes built.
    unstarted += kept.size();
    if (durable_ && unstarted >= kStartSyncBytes) {
      out.start_sync();
      unstarted = 0;
    }
  }
  if (s.ok()) {
    std::fill_n(head.begin() + kDataMarkAt, kMarkSize, 0);   // the old file's mark is not the new file's
    stamp_date(clock_, head.data() + dbf::kYearAt);
    put_le32(head.data() + dbf::kCountAt, packed->live);
    s = file_status(kWriteFile, out.write_at(0, head));
  }
  const uint8_t eof = dbf::kEndOfFile;
  if (s.ok()) s = file_status(kWriteFile, out.write_at(write_at, std::span<const uint8_t>(&eof, 1)));
  if (s.ok() && durable_) out.start_sync();
  return s;
}

std::vector<Swap> Table::aside_swaps() {
  std::vector<Swap> swaps = {swap_for(fs_, path_)};
  for (auto& ix : indexes_) swaps.push_back(swap_for(fs_, ix->path()));
  return swaps;
}

Status Table::use_packed_files(PackedFiles& packed) {
  // Their flocks are already held.
  file_ = std::move(packed.data);
  Status s = load_header();
  for (size_t t = 0; s.ok() && t < indexes_.size(); ++t) {
    std::unique_ptr<Index> ix;
    s = Index::attach(indexes_[t]->path(), std::move(packed.indexes[t]), header_.fields, sharing_, &ix);
    if (s.ok()) indexes_[t] = std::move(ix);
  }
  back_to_shared();
  reset_caches();
  count_ = packed.live;
  count_mismatch_ = false;
  unload();
  recno_ = 0;
  at_end_ = false;
  return s;
}

}  // namespace xbase
