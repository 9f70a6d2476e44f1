/*
 * Turns calls made with plain integers into calls on Table objects, and their Status results back
 * into integer answers. Calls other than opening, creating and selecting by handle act on the
 * table that current_ points at, so one of those must come first. Table handles are slots in
 * tables_ and index handles are positions in index_handles_, each of which names its table's slot.
 * A failure's Status is kept in last_, which success does not clear, so it means something only
 * after a failing answer.
 */
#include "xbase/table/kit.h"

#include <algorithm>

namespace xbase {
namespace {

// The numbers have meaning only per call: 1 is kBeginsWith here, but kOnFirst from skip_answer and
// kNoSuchRecord from go.
int seek_answer(SeekResult r) {
  switch (r) {
    case SeekResult::kEqual:
      return Kit::kEqual;
    case SeekResult::kPrefix:
      return Kit::kBeginsWith;
    case SeekResult::kAfter:
      return Kit::kNextGreater;
    case SeekResult::kNone:
      break;
  }
  return Kit::kNotFound;
}

int skip_answer(SkipResult r) {
  switch (r) {
    case SkipResult::kMoved:
      return Kit::kMoved;
    case SkipResult::kBeforeFirst:
      return Kit::kOnFirst;
    case SkipResult::kAfterLast:
      break;
  }
  return Kit::kPastEnd;
}

}  // namespace

Kit::Kit(FileSystem* fs, Sharing sharing, Durability durability) : fs_(fs), sharing_(sharing), durability_(durability) {}
// Tables still open are closed by Table's destructor, which drops the Status of that close. A
// caller that needs to know whether the close succeeded calls close() first.
Kit::~Kit() = default;

int Kit::fail(Status s) {
  last_ = std::move(s);
  return kFailed;
}

// ok_value need not mean success: first() passes kNoRecords through here for an empty table, and
// last_ then stays as it was.
int Kit::fail_if(const Status& s, int ok_value) {
  if (!s.ok()) return fail(s);
  return ok_value;
}

Table* Kit::current_table() {
  if (current_ < 0 || size_t(current_) >= tables_.size()) return nullptr;
  return tables_[size_t(current_)].get();
}

Table* Kit::table_or_fail() {
  Table* t = current_table();
  if (t == nullptr) fail(Status(kNoDataFile, "no open data file"));
  return t;
}

// Takes the lowest free slot, so a closed table's handle is given out again: with 0, 1 and 2 open,
// closing 1 makes the next open answer 1.
int Kit::adopt(std::unique_ptr<Table> table) {
  for (size_t i = 0; i < tables_.size(); ++i)
    if (!tables_[i]) {
      tables_[i] = std::move(table);
      current_ = int(i);
      return current_;
    }
  tables_.push_back(std::move(table));
  current_ = int(tables_.size()) - 1;
  return current_;
}

int Kit::open_data(const std::string& path) {
  std::unique_ptr<Table> t;
  // The null clock, and a null fs_, make Table use the platform's own.
  Status s = Table::open(path, TableOptions{sharing_, fs_, nullptr, durability_}, &t);
  if (!s.ok()) return fail(s);
  return adopt(std::move(t));
}

int Kit::create_data(const std::string& path, std::span<const FieldSpec> fields, bool replace, bool aside) {
  std::unique_ptr<Table> t;
  const TableOptions options{sharing_, fs_, nullptr, durability_};
  Status s = aside ? Table::create_aside(path, fields, replace, options, &t) : Table::create(path, fields, replace, options, &t);
  if (!s.ok()) return fail(s);
  return adopt(std::move(t));
}

int Kit::select_data(int handle) {
  if (handle < 0 || size_t(handle) >= tables_.size() || !tables_[size_t(handle)])
    return fail(Status(kNoDataFile, "no data file with handle " + std::to_string(handle)));
  current_ = handle;
  return kDone;
}

int Kit::close() {
  Table* t = table_or_fail();
  if (!t) return kFailed;
  return finish_close(t->close());
}

// Frees the slot even when the close failed, so the handle is gone either way and the close cannot
// be retried through it.
int Kit::finish_close(const Status& s) {
  tables_[size_t(current_)].reset();
  // Index handles must be cut loose along with the table, since adopt() may put another table in
  // this slot and an old index handle would then reach into it. The entries stay in the vector, so
  // index handles are not reused.
  for (IndexHandle& h : index_handles_)
    if (h.table == current_) h.table = -1;
  current_ = -1;
  return fail_if(s, kDone);
}

int Kit::install() {
  Table* t = table_or_fail();
  if (!t) return kFailed;
  // A table that was not made aside answers kBadArgument here, yet is still closed and forgotten
  // by finish_close().
  Status s = t->install();
  return finish_close(s);
}

int Kit::record_length() {
  Table* t = table_or_fail();
  return t ? t->record_length() : kFailed;
}

int Kit::field_by_number(int number) {
  Table* t = table_or_fail();
  if (!t) return kFailed;
  if (number < 1 || number > int(t->fields().size()))
    return fail(Status(kUnknownField, "no field number " + std::to_string(number)));
  // Callers count fields from 1, references from 0: of 5 fields, number 5 gives reference 4, and 0
  // or 6 fails.
  return number - 1;
}

const Field* Kit::field(int reference) {
  // Uses current_table(), so a missing table gives nullptr and leaves last_ alone.
  Table* t = current_table();
  if (!t || reference < 0 || reference >= int(t->fields().size())) return nullptr;
  return &t->fields()[size_t(reference)];
}

int Kit::create_index(const std::string& path, std::string_view expression, bool unique) {
  Table* t = table_or_fail();
  if (!t) return kFailed;
  int number;
  Status s = t->create_index(path, expression, unique, &number);
  if (!s.ok()) return fail(s);
  t->select_index(number);
  index_handles_.push_back({current_, number});
  return int(index_handles_.size()) - 1;
}

int Kit::open_index(const std::string& path) {
  Table* t = table_or_fail();
  if (!t) return kFailed;
  int number;
  Status s = t->open_index(path, &number);
  if (!s.ok()) return fail(s);
  index_handles_.push_back({current_, number});
  return int(index_handles_.size()) - 1;
}

int Kit::select_index(int handle) {
  if (handle < 0 || size_t(handle) >= index_handles_.size() || index_handles_[size_t(handle)].table < 0)
    return fail(Status(kNoIndex, "no index with handle " + std::to_string(handle)));
  const IndexHandle& h = index_handles_[size_t(handle)];
  // Switched before the table selects its index, so the data file stays current even if that
  // fails. The slot is filled, because finish_close() sets table to -1 for closed ones.
  current_ = h.table;
  return fail_if(tables_[size_t(h.table)]->select_index(h.number), kDone);
}

int Kit::first() {
  Table* t = table_or_fail();
  if (!t) return kFailed;
  bool found;
  Status s = t->first(&found);
  return fail_if(s, found ? kDone : kNoRecords);
}

int Kit::last() {
  Table* t = table_or_fail();
  if (!t) return kFailed;
  bool found;
  Status s = t->last(&found);
  return fail_if(s, found ? kDone : kNoRecords);
}

int Kit::seek(std::string_view text) {
  Table* t = table_or_fail();
  if (!t) return kFailed;
  SeekResult r;
  Status s = t->seek(text, &r);
  return fail_if(s, seek_answer(r));
}

int Kit::seek(double value) {
  Table* t = table_or_fail();
  if (!t) return kFailed;
  SeekResult r;
  Status s = t->seek(value, &r);
  return fail_if(s, seek_answer(r));
}

int Kit::skip(int direction) {
  Table* t = table_or_fail();
  if (!t) return kFailed;
  SkipResult r;
  Status s = t->skip(direction, &r);
  return fail_if(s, skip_answer(r));
}

long Kit::record_count() {
  Table* t = table_or_fail();
  if (!t) return kFailed;
  uint32_t n;
  Status s = t->record_count(&n);
  if (!s.ok()) return fail(s);
  return long(n);
}

long Kit::record_number() {
  Table* t = table_or_fail();
  return t ? long(t->record_number()) : kFailed;
}

int Kit::go(long record) {
  Table* t = table_or_fail();
  if (!t) return kFailed;
  if (record < 0 || record > 0xFFFFFFFFL) return fail(Status(kBadArgument, "record number " + std::to_string(record)));
  bool exists;
  Status s = t->go(uint32_t(record), &exists);
  return fail_if(s, exists ? kDone : kNoSuchRecord);
}

long Kit::look_at_run(long first, long most, const std::function<void(std::span<const uint8_t>)>& look) {
  Table* t = table_or_fail();
  if (!t) return kFailed;
  if (first < 1 || first > 0xFFFFFFFFL) return fail(Status(kBadArgument, "record number " + std::to_string(first)));
  uint32_t count = 0;
  // A negative limit becomes 0 and an oversized one the 32-bit maximum, whereas a bad first record
  // is refused above.
  Status s = t->look_at_run(uint32_t(first), uint32_t(std::clamp(most, 0L, 0xFFFFFFFFL)), look, &count);
  if (!s.ok()) return fail(s);
  return long(count);
}

uint8_t* Kit::record_buffer() {
  Table* t = current_table();
  return t ? t->record() : nullptr;
}

int Kit::write(long record) {
  Table* t = table_or_fail();
  if (!t) return kFailed;
  // Checked before narrowing to 32 bits: 4294967296 would wrap to 0, which asks for an append
  // instead of an overwrite.
  if (record < 0 || record > 0xFFFFFFFFL) return fail(Status(kBadArgument, "record number " + std::to_string(record)));
  bool not_unique;
  Status s = t->write(uint32_t(record), &not_unique);
  if (!s.ok()) return fail(s);
  // The table reports a duplicate key beside an ok Status, so last_ is filled in here.
  if (not_unique) {
    last_ = Status(kKeyNotUnique, "a unique index already holds the key");
    return kNotUnique;
  }
  return kDone;
}

int Kit::remove(long record) {
  Table* t = table_or_fail();
  if (!t) return kFailed;
  // Unlike go() and write(), an out-of-range number is answered as an absent record and leaves
  // last_ alone.
  if (record < 0 || record > 0xFFFFFFFFL) return kNoSuchRecord;
  bool exists;
  Status s = t->remove(uint32_t(record), &exists);
  return fail_if(s, exists ? kDone : kNoSuchRecord);
}

int Kit::pack() {
  Table* t = table_or_fail();
  return t ? fail_if(t->pack(), kDone) : kFailed;
}

int Kit::lock_record(long record) {
  Table* t = table_or_fail();
  if (!t) return kFailed;
  if (record <= 0 || record > 0xFFFFFFFFL) return kNoSuchRecord;
  LockResult r;
  Status s = t->lock_record(uint32_t(record), &r);
  if (!s.ok()) return fail(s);
  // A lock held elsewhere is not an error to Table, which tries without waiting, so its Status is
  // made here. A table opened exclusive answers kLocked for an existing record without taking a
  // file lock.
  if (r == LockResult::kHeld) {
    last_ = Status(kLock, "record " + std::to_string(record) + " is locked by another program");
    return kHeldByAnother;
  }
  return r == LockResult::kLocked ? kDone : kNoSuchRecord;
}

int Kit::unlock_all() {
  Table* t = table_or_fail();
  return t ? fail_if(t->unlock_all(), kDone) : kFailed;
}

}  // namespace xbase
