// The indexes of a table: creating, opening (with its check that the index
// agrees with the data file) and rebuilding them from the records.
#include "xbase/table.h"

#include <algorithm>

namespace xbase {

// Splits kSortMemory evenly, so that four indexes built together get a quarter each and the sort
// as a whole keeps to one budget. With no targets the loop never runs, so nothing is divided by
// zero. The collectors come in the order of the targets, which add_keys relies on.
std::vector<KeyCollector> Table::key_collectors(const std::vector<Index*>& targets) {
  std::vector<KeyCollector> collectors;
  for (Index* ix : targets)
    collectors.emplace_back(int(ix->key_size()), ix->header().descending, kSortMemory / targets.size(), fs_,
                            ix->path() + ".srt");
  return collectors;
}

// The buffer must already hold n records, as it is not grown here. A read that ends early is
// reported as kDamagedRecord, for then the file holds fewer records than were asked of it.
Status Table::read_records(uint32_t first, uint32_t n, std::vector<uint8_t>* buf) {
  const size_t bytes = size_t(n) * record_.size();
  size_t got = 0;
  Status s = file_status(kReadFile, file_->read_at(record_offset(first), std::span<uint8_t>(buf->data(), bytes), &got));
  if (s.ok() && got < bytes) s = Status(kDamagedRecord, "records of " + path_ + " cut short");
  return s;
}

// Pairs targets[t] with keys[t] by position. Deleted records get keys too, since the deletion flag
// is not looked at; only pack leaves them out. A failure may leave the record in some collectors
// and not in others, so the callers give up the whole build.
Status Table::add_keys(const std::vector<Index*>& targets, const uint8_t* record, uint32_t recno,
                       std::vector<KeyCollector>& keys) {
  uint8_t key[256];
  for (size_t t = 0; t < targets.size(); ++t) {
    targets[t]->expression().make_key(record, key);
    Status s = keys[t].add(key, recno);
    if (!s.ok()) return s;
  }
  return Status();
}

Status Table::add_keys_of_records(const std::vector<Index*>& targets, uint32_t last, std::vector<KeyCollector>& keys) {
  const size_t rl = record_.size();
  // At least one record a time, even where a single record is longer than kScanBytes.
  const uint32_t per_read = uint32_t(std::max<size_t>(1, kScanBytes / rl));
  std::vector<uint8_t> buf(per_read * rl);
  for (uint32_t r = 1; r <= last; r += per_read) {
    // The last read is cut to what remains: with 250 records and 100 a read, the runs start at 1,
    // 101 and 201, and the last has 250 - 201 + 1 = 50.
    const uint32_t n = std::min(per_read, last - r + 1);
    Status s = read_records(r, n, &buf);
    for (uint32_t k = 0; s.ok() && k < n; ++k) s = add_keys(targets, buf.data() + k * rl, r + k, keys);
    if (!s.ok()) return s;
  }
  return Status();
}

// Every collector has to be finished before install_keys can build a tree from it. After the first
// failure the rest are left unfinished, and the caller must not use any of them.
Status Table::collect_keys(const std::vector<Index*>& targets, std::vector<KeyCollector>* out) {
  *out = key_collectors(targets);
  Status s = add_keys_of_records(targets, count_, *out);
  for (KeyCollector& c : *out)
    if (s.ok()) s = c.finish();
  return s;
}

// The sync comes last and inside this step because the callers clear the journal afterwards:
// cleared sooner, a power cut could lose the tree with nothing left to ask for a rebuild.
Status Table::install_keys(Index& ix, KeyCollector& keys) {
  uint32_t root = 0;
  uint64_t end = 0;
  Status s = build_tree(ix.file(), ix.header(), keys, &root, &end);
  if (s.ok()) s = ix.install_tree(root, end);
  if (s.ok()) s = ix.sync();
  return s;
}

// Expects the caller to have committed a kRebuild entry for this index. Once begin_write has
// succeeded, end_write runs whether the rebuild worked or not.
Status Table::rebuild_index(Index& ix) {
  Status s = ix.begin_write();
  if (!s.ok()) return s;
  std::vector<KeyCollector> keys;
  s = collect_keys({&ix}, &keys);
  if (s.ok()) s = install_keys(ix, keys[0]);
  ix.end_write();
  return s;
}

// The three lists run in parallel and must grow and shrink together. Paths are kept absolute
// because the journal names its files by them. The number returned counts from 0.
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

// Entry file number 1 is the index, number 0 the data file. The journal is committed before the
// index is touched and cleared only after success, so a rebuild that fails or is cut off stays on
// record to be done again.
Status Table::rebuild_newest_index() {
  JournalContents j;
  j.files = {absolute_path_, index_paths_.back()};
  j.entries.push_back({JournalEntry::kRebuild, 1, 0, {}});
  Status s = journal_.commit(j);
  if (s.ok()) s = rebuild_index(*indexes_.back());
  if (s.ok()) s = journal_.clear(false);
  return s;
}

Status Table::create_index(const std::string& path, std::string_view expression, bool unique, int* number) {
  KeyExpression expr;
  // Parsed before any file is made, so a bad expression leaves nothing on the disk.
  Status s = KeyExpression::parse(expression, header_.fields, &expr);
  if (!s.ok()) return s;
  std::unique_ptr<Index> ix;
  s = Index::create(fs_, path, expr, unique, sharing_, &ix);
  if (!s.ok()) return s;
  *number = adopt_index(std::move(ix), path);
  s = begin_change();
  if (!s.ok()) return s;
  // An empty table has no keys to collect, and the index stays as Index::create made it.
  if (count_ > 0) s = rebuild_newest_index();
  end_change();
  if (!s.ok()) drop_newest_index();
  reset_caches();
  return s;
}

// A quick test and no full check: only the first and the last record are looked up, or, in an
// empty table, that the index is empty too. If another program appended record 51 without this
// index, looking up 51 fails and *result is false. *result means something only when the status is
// ok.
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
    s = file_status(kReadFile, file_->read_at(record_offset(r), rec, &got));
    if (!s.ok() || got < rec.size()) break;
    ix.expression().make_key(rec.data(), key.data());
    bool found = false;
    // In a unique index the key may stand there under another record with the same value, so the
    // key alone is sought and not the record number.
    if (ix.header().unique) s = ix.seek(key.data(), key.size(), &found);
    else if (r == count_) s = ix.locate_from_end(key.data(), r, &found);   // the last of its equals, as a rule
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
  // pack builds its replacement index under this name, and one stopped before its renames can
  // leave it behind.
  if (fs_.exists(path + ".new")) fs_.remove(path + ".new");
  *number = adopt_index(std::move(ix), path);
  // Under the header lock: no writer is between a record and its keys.
  bool ok = true;
  s = begin_change();
  // Kept apart because s is overwritten below, while end_change must run exactly when begin_change
  // succeeded.
  const bool changing = s.ok();
  if (s.ok() && sharing_ == Sharing::kExclusive) s = refresh_count();
  if (s.ok()) s = agrees(*indexes_.back(), &ok);
  if (s.ok() && !ok) {
    s = rebuild_newest_index();
    rebuilt_.back() = true;
  }
  if (changing) end_change();
  if (!s.ok()) drop_newest_index();
  reset_caches();
  return s;
}

// One journal covers all the indexes: with two of them the files are data, first, second, and the
// entries name 1 and 2. It is cleared only when every rebuild has succeeded, so a failure at the
// second still leaves both named.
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

}  // namespace xbase
