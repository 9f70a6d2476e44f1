// A bulk load: records appended in batches as one change, journalled once
// and flushed once, the open indexes built from the keys collected on the
// way instead of key by key.
#include "xbase/table/table.h"

#include "xbase/data_file/dbf_format.h"
#include "xbase/files/endian.h"

namespace xbase {

Status Table::begin_load() {
  if (load_) return Status(kBadArgument, "a bulk load of " + path_ + " is under way");
  for (auto& ix : indexes_)
    if (ix->header().unique)
      return Status(kBadArgument, "a bulk load keeps no unique index (" + ix->path() + "); append the records instead");
  Status s = begin_change();
  if (!s.ok()) return s;
  // The load's journal takes the file of the log: the log is emptied first.
  s = checkpoint_locked(false);
  if (!s.ok()) {
    end_change();
    return s;
  }
  auto load = std::make_unique<BulkLoad>();
  load->first = count_ + 1;
  for (auto& ix : indexes_) {
    load->targets.push_back(ix.get());
    load->keyed.push_back(target_of(*ix));
  }
  load->keys = key_collectors(load->keyed);
  s = journal_load(*load);
  // The records already there, read for the keys of every index: the data
  // file is the first of the load's files, its indexes follow.
  const int files = 1 + int(indexes_.size());
  const PassProgress records_read = progress_of_pass(progress_, {path_, "records", 1, files});
  if (s.ok()) s = add_keys_of_records(load->keyed, count_, load->keys, records_read);
  if (!s.ok()) {
    if (durable_) journal_.clear();
    end_change();
    return s;
  }
  load_ = std::move(load);
  return Status();
}

// What puts the table back: its header and size, and every open index
// rebuilt from the records then left.
Status Table::journal_load(BulkLoad& load) {
  JournalContents& j = load.journal;
  j.files.push_back(absolute_path_);
  uint8_t head[12];
  size_t got = 0;
  uint64_t size = 0;
  Status s = file_status(kReadFile, file_->read_at(0, head, &got));
  if (s.ok()) s = file_status(kReadFile, file_->size(&size));
  if (!s.ok()) return s;
  j.entries.push_back({JournalEntry::kBytes, 0, 0, std::vector<uint8_t>(head, head + got)});
  const uint64_t at = record_offset(load.first);
  if (size > at) {   // an end-of-file byte or a partial record the load covers
    std::vector<uint8_t> tail(size_t(std::min<uint64_t>(size - at, 1 << 20)));
    s = file_status(kReadFile, file_->read_at(at, tail, &got));
    if (!s.ok()) return s;
    tail.resize(got);
    j.entries.push_back({JournalEntry::kBytes, 0, at, std::move(tail)});
  }
  j.entries.push_back({JournalEntry::kSize, 0, size, {}});
  for (size_t i = 0; i < indexes_.size(); ++i) {
    j.files.push_back(index_paths_[i]);
    const std::span<const uint8_t> page = indexes_[i]->header_page();
    j.entries.push_back({JournalEntry::kRebuild, uint8_t(j.files.size() - 1), 0, {page.begin(), page.end()}});
  }
  return durable_ ? journal_.commit(j) : Status();   // a scratch table's stays in memory
}

Status Table::load_records(std::span<const uint8_t> records, uint32_t count) {
  if (!load_) return Status(kBadArgument, "no bulk load of " + path_ + " is under way");
  if (records.size() != size_t(count) * record_.size()) return Status(kBadArgument, "records do not fill their count");
  BulkLoad& load = *load_;
  const uint32_t first = load.first + load.loaded;
  Status s = file_status(kWriteFile, file_->write_at(record_offset(first), records));
  for (uint32_t k = 0; s.ok() && k < count; ++k)
    s = add_keys(load.keyed, records.data() + size_t(k) * record_.size(), first + k, load.keys);
  if (!s.ok()) return abandon_load(s);
  load.loaded += count;
  return Status();
}

Status Table::end_load() {
  if (!load_) return Status(kBadArgument, "no bulk load of " + path_ + " is under way");
  BulkLoad& load = *load_;
  const uint32_t new_count = load.first - 1 + load.loaded;
  uint8_t stamp[7];
  stamp_date(clock_, stamp);
  put_le32(stamp + 3, new_count);
  Status s = file_status(kWriteFile, file_->write_at(dbf::kYearAt, stamp));
  if (s.ok() && sharing_ == Sharing::kExclusive) s = end_file_after(new_count);
  if (s.ok()) s = flush_file(*file_);
  const int files = 1 + int(load.targets.size());
  for (size_t t = 0; s.ok() && t < load.targets.size(); ++t) {
    Index& ix = *load.targets[t];
    s = ix.begin_write();
    if (!s.ok()) break;
    const PassProgress keys_written = progress_of_pass(progress_, {ix.path(), "keys", 2 + int(t), files});
    s = finish_keys(load.keys[t], keys_written);
    if (s.ok()) s = install_keys(ix, load.keys[t], keys_written);
    ix.end_write();
  }
  if (s.ok() && durable_) s = journal_.clear();
  if (!s.ok()) return abandon_load(s);
  count_ = new_count;
  wrote_ = true;
  count_mismatch_ = false;
  load_.reset();
  end_change();
  return Status();
}

Status Table::cancel_load() {
  if (!load_) return Status(kBadArgument, "no bulk load of " + path_ + " is under way");
  return abandon_load(Status());
}

// Alone with the file: the end-of-file byte follows the last record, and
// whatever lay beyond goes.
Status Table::end_file_after(uint32_t count) {
  const uint64_t end = record_offset(count + 1);
  const uint8_t eof = dbf::kEndOfFile;
  Status s = file_status(kWriteFile, file_->write_at(end, std::span<const uint8_t>(&eof, 1)));
  if (s.ok()) s = file_status(kWriteFile, file_->truncate(end + 1));
  return s;
}

Status Table::abandon_load(Status why) {
  if (undo(load_->journal).ok() && durable_) journal_.clear();
  for (Index* ix : load_->targets) ix->reload();
  load_.reset();
  refresh_count();
  end_change();
  return why;
}

}  // namespace xbase
