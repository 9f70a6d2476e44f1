// The indexes of a table: creating, opening (with its check that the index
// agrees with the data file) and rebuilding them from the records.
#include "xbase/table/table.h"

#include <algorithm>

#include "xbase/data_file/dbf_format.h"
#include "xbase/files/endian.h"
#include "xbase/files/replaced_mark.h"

namespace xbase {

// Two routes lead from records to a tree: one index rebuilt from the data file, or keys collected
// while records pass by and installed later. Both turn indexes into KeyTargets, give each target a
// KeyCollector, feed the collectors record by record, finish the sort and write the index pages.
// Target t and collector t belong together throughout. Rebuilds of open indexes run inside
// begin_change and end_change, with the log emptied and, on a durable table, a journal committed
// before the first tree is touched.
Table::KeyTarget Table::target_of(const Index& ix) {
  return KeyTarget{&ix.expression(), ix.header().descending, ix.path() + ".srt"};
}

std::vector<KeyCollector> Table::key_collectors(const std::vector<KeyTarget>& targets) {
  std::vector<KeyCollector> collectors;
  // The sort memory is shared out evenly: with two targets each collector gets half. An empty list
  // never reaches the division.
  for (const KeyTarget& t : targets)
    collectors.emplace_back(int(t.expression->size()), t.descending, kSortMemory / targets.size(), fs_, t.spill_path);
  return collectors;
}

// The caller's buffer must already hold n records, since it is filled but never resized.
Status Table::read_records(uint32_t first, uint32_t n, std::vector<uint8_t>* buf) {
  const size_t bytes = size_t(n) * record_.size();
  size_t got = 0;
  Status s = file_status(kReadFile, file_->read_at(record_offset(first), std::span<uint8_t>(buf->data(), bytes), &got));
  // A read that succeeds but returns too few bytes counts as damage, so no keys are made from
  // stale buffer contents.
  if (s.ok() && got < bytes) s = Status(kDamagedRecord, "records of " + path_ + " cut short");
  return s;
}

Status Table::add_keys(const std::vector<KeyTarget>& targets, const uint8_t* record, uint32_t recno,
                       std::vector<KeyCollector>& keys) {
  // Room for one key of any target, so no expression may make a key longer than 256 bytes.
  uint8_t key[256];
  for (size_t t = 0; t < targets.size(); ++t) {
    targets[t].expression->make_key(record, key);
    Status s = keys[t].add(key, recno);
    if (!s.ok()) return s;
  }
  return Status();
}

Status Table::add_keys_of_records(const std::vector<KeyTarget>& targets, uint32_t last,
                                  std::vector<KeyCollector>& keys, const PassProgress& progress) {
  // An empty record would make the division by its length below a division by zero.
  if (record_.empty()) return Status(kInternal, "keys of " + path_ + " collected before its record length is known");
  const size_t rl = record_.size();
  // A record longer than kScanBytes gives a quotient of 0; the maximum keeps the step at one
  // record, so the loop still advances.
  const uint32_t per_read = uint32_t(std::max<size_t>(1, kScanBytes / rl));
  std::vector<uint8_t> buf(per_read * rl);
  tell(progress, 0, last);
  for (uint32_t r = 1; r <= last; r += per_read) {
    // The last batch is cut to what is left: with last 250 and 100 per read, the batches start at
    // 1, 101 and 201, and the third takes min(100, 50) = 50 records.
    const uint32_t n = std::min(per_read, last - r + 1);
    Status s = read_records(r, n, &buf);
    for (uint32_t k = 0; s.ok() && k < n; ++k) s = add_keys(targets, buf.data() + k * rl, r + k, keys);
    if (!s.ok()) return s;
    tell(progress, r + n - 1, last);
  }
  return Status();
}

Status Table::finish_keys(KeyCollector& keys, const PassProgress& progress) {
  tell(progress, 0, keys.size());   // the pass starts with the sort of the last keys
  return keys.finish();
}

// The collector must have been finished and the index must be held for writing. The pages are
// flushed before the reload, and so before a caller clears its journal.
Status Table::install_keys(Index& ix, KeyCollector& keys, const PassProgress& progress) {
  IndexHeader h = ix.header();
  ++h.version;   // readers holding pages of the old tree read again
  const std::vector<uint8_t> page(ix.header_page().begin(), ix.header_page().end());
  Status s = write_index_pages(ix.file(), page, h, keys, progress, durable_);
  if (s.ok()) s = flush_file(ix.file());
  if (s.ok()) s = ix.reload();
  return s;
}

// Works from the header page handed in, not from the one in the file, which may be half rewritten;
// only the update counter is read from the file.
Status Table::rebuild_file(File& file, std::span<const uint8_t> header_page, const std::string& name, int number,
                           int count) {
  IndexHeader h;
  Status s = parse_index_header(header_page, UINT64_MAX, &h);
  KeyExpression expr;
  if (s.ok()) s = KeyExpression::parse(h.expression, header_.fields, &expr);
  if (!s.ok()) return Status(s.number(), "rebuilding " + name + ": " + s.reason());
  // Readers compare the update counter: the new tree gets one that neither
  // the old tree nor a half-done one had.
  uint8_t counter[2];
  size_t got = 0;
  s = file_status(kReadFile, file.read_at(ntx::kVersionAt, counter, &got));
  if (!s.ok()) return s;
  // A stored counter of 7 gives 8, and 65535 wraps to 0. If the file is too short to hold one, the
  // counter of the given header page is raised instead.
  h.version = uint16_t((got == 2 ? get_le16(counter) : h.version) + 1);
  const std::vector<KeyTarget> targets = {KeyTarget{&expr, h.descending, name + ".srt"}};
  std::vector<KeyCollector> keys = key_collectors(targets);
  const PassProgress keys_written = progress_of_pass(progress_, {name, "keys", number, count});
  s = add_keys_of_records(targets, count_, keys, progress_of_pass(progress_, {name, "records", number, count}));
  if (s.ok()) s = finish_keys(keys[0], keys_written);
  if (s.ok()) s = write_index_pages(file, header_page, h, keys[0], keys_written, durable_);
  if (s.ok()) s = flush_file(file);
  return s;
}

Status Table::rebuild_index(Index& ix, int number, int count) {
  Status s = ix.begin_write();
  if (!s.ok()) return s;
  const std::vector<uint8_t> page(ix.header_page().begin(), ix.header_page().end());
  s = rebuild_file(ix.file(), page, ix.path(), number, count);
  if (s.ok()) s = ix.reload();
  // Reached on success and failure alike once begin_write has succeeded, so a failed rebuild
  // doesn't keep the index held.
  ix.end_write();
  return s;
}

// The three lists run in parallel and must grow and shrink together. The number returned is the
// position in them, 0 for the first index.
int Table::adopt_index(std::unique_ptr<Index> ix, const std::string& path) {
  indexes_.push_back(std::move(ix));
  index_paths_.push_back(fs_.absolute(path));
  rebuilt_.push_back(false);
  return int(indexes_.size()) - 1;
}

void Table::drop_newest_index() {
  indexes_.pop_back();
  index_paths_.pop_back();
  rebuilt_.pop_back();
}

// To be called inside a change. If a rebuild fails, the remaining ones are skipped and the journal
// is left uncleared, still naming every index of the list.
Status Table::rebuild_journalled(const std::vector<size_t>& which) {
  JournalContents j;
  j.files.push_back(absolute_path_);
  for (size_t i : which) {
    j.files.push_back(index_paths_[i]);
    const std::span<const uint8_t> page = indexes_[i]->header_page();
    // The file number is the place in j.files, where 0 is the data file: for which = {2, 0}, index
    // 2 becomes file 1 and index 0 file 2.
    j.entries.push_back({JournalEntry::kRebuild, uint8_t(j.files.size() - 1), 0, {page.begin(), page.end()}});
  }
  // The rebuild's journal takes the file of the log: the log is emptied first.
  Status s = checkpoint_locked(false);
  // Committed after the checkpoint, which needs the same file, and before the first tree is
  // overwritten.
  if (s.ok() && durable_) s = journal_.commit(j);
  for (size_t k = 0; s.ok() && k < which.size(); ++k)
    s = rebuild_index(*indexes_[which[k]], int(k) + 1, int(which.size()));
  if (s.ok() && durable_) s = journal_.clear(false);
  return s;
}

Status Table::create_index(const std::string& path, std::string_view expression, bool unique, int* number) {
  KeyExpression expr;
  Status s = KeyExpression::parse(expression, header_.fields, &expr);
  std::unique_ptr<File> old;
  if (s.ok()) s = claim_name(fs_, path, &old);
  if (s.ok() && old) s = mark_replaced(fs_, *old, kIndexMarkAt);   // its holders learn it, by any path
  if (!s.ok()) return s;
  // Built beside its name: a crash or a failure leaves the old file as it was.
  const std::string beside = aside_name(path);
  std::unique_ptr<Index> ix;
  s = Index::create(fs_, path, beside, expr, unique, sharing_, &ix);
  if (s.ok()) s = begin_change();
  if (s.ok()) {
    // An old index of that name may have changes in the log, which must
    // never be applied to the new one.
    s = checkpoint_locked(false);
    // With no records there are no keys to add, and the tree stays as Index::create made it.
    if (s.ok() && count_ > 0) s = rebuild_index(*ix, 1, 1);
    end_change();
  }
  if (s.ok() && !aside_) {
    // Flushed before the rename, so the name doesn't pass to a file whose contents are still
    // unwritten.
    s = flush_file(ix->file());
    if (s.ok()) s = file_status(kReplaceFile, fs_.rename(beside, path));
    if (s.ok()) s = flush_directory(path);
    bool granted = true;
    if (s.ok() && sharing_ == Sharing::kShared) s = file_status(kLock, ix->file().lock_file(LockKind::kShared, &granted));
    if (s.ok() && !granted) s = Status(kLock, "index " + path + " taken by another program as it was made");
  }
  if (!s.ok()) {
    if (ix) fs_.remove(beside);
    if (old) clear_replaced_mark(*old, kIndexMarkAt);
    return s;
  }
  // A table made aside skips the rename: the new index stays under its aside name, and the claim
  // on the final name is kept with the old file.
  if (aside_) claims_.emplace_back(path, std::move(old));
  *number = adopt_index(std::move(ix), path);
  reset_caches();
  return s;
}

// A sample, not a full comparison: only the keys of the first and last records are looked up, and
// an index of an empty table must itself be empty.
Status Table::agrees(Index& ix, bool* result) {
  *result = true;
  Status s = ix.begin_read();
  if (!s.ok()) return s;
  if (count_ == 0) {
    s = ix.first();
    *result = ix.where() == Index::Where::kAfterLast;
  }
  std::vector<uint8_t> rec(record_.size()), key(ix.key_size());
  // With 3 records this tries 1 and 3; with a single record it tries that one twice, harmlessly.
  for (uint32_t r : {uint32_t(1), count_}) {
    if (!s.ok() || !*result || count_ == 0) break;
    size_t got = 0;
    s = file_status(kReadFile, file_->read_at(record_offset(r), rec, &got));
    if (!s.ok() || got < rec.size()) break;
    ix.expression().make_key(rec.data(), key.data());
    bool found = false;
    // A unique index may hold an equal key under another record's number, so only the key's
    // presence is asked for.
    if (ix.header().unique) s = ix.seek(key.data(), key.size(), &found);
    else if (r == count_) s = ix.locate_from_end(key.data(), r, &found);   // the last of its equals, as a rule
    else s = ix.locate(key.data(), r, &found);
    *result = found;
  }
  ix.end_read();
  return s;
}

// Compares the count stored in the header with count_: 10 stored against 8 present gives false, 8
// against 8 gives true. A header that can't be read gives true, along with any error status.
Status Table::counts_lost_records(bool* none) {
  uint8_t stored[4];
  size_t got = 0;
  Status s = file_status(kReadFile, file_->read_at(dbf::kCountAt, stored, &got));
  *none = !s.ok() || got < sizeof stored || get_le32(stored) <= count_;
  return s;
}

Status Table::open_index(const std::string& path, int* number) {
  if (aside_) return Status(kBadArgument, "indexes of " + path_ + ", made aside, are created, not opened");
  std::unique_ptr<Index> ix;
  Status s = Index::open(fs_, path, header_.fields, sharing_, &ix);
  if (!s.ok()) return s;
  remove_leftover(fs_, path, kIndexMarkAt);
  *number = adopt_index(std::move(ix), path);
  // Under the header lock: no writer is between a record and its keys.
  bool ok = true;
  s = begin_change();
  // Remembered separately because s is overwritten by the checks below, while end_change must run
  // exactly when begin_change succeeded.
  const bool changing = s.ok();
  if (s.ok() && sharing_ == Sharing::kExclusive) s = refresh_count();
  if (s.ok()) s = agrees(*indexes_.back(), &ok);
  // A data file cut short behind its indexes: the header still counts the
  // records lost, which the indexes may name.
  if (s.ok() && ok && writable_) s = counts_lost_records(&ok);
  if (s.ok() && !ok) {
    // The index was adopted before the checks, so it is the last in the lists and can be rebuilt
    // by its position.
    s = rebuild_journalled({indexes_.size() - 1});
    rebuilt_.back() = true;
  }
  if (changing) end_change();
  // Nothing else has been adopted since, so the newest entry is the one that failed.
  if (!s.ok()) drop_newest_index();
  reset_caches();
  return s;
}

Status Table::reindex() {
  if (indexes_.empty()) return Status();
  Status s = begin_change();
  if (!s.ok()) return s;
  std::vector<size_t> all(indexes_.size());
  for (size_t i = 0; i < all.size(); ++i) all[i] = i;
  // All indexes go into one journal, so an interruption between two rebuilds leaves every one of
  // them listed.
  s = rebuild_journalled(all);
  end_change();
  return s;
}

}  // namespace xbase
