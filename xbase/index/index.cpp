// Opening and creating an index, its reader and writer sessions, the pages
// it reads, allocates and frees, and writing its changes out.
#include "xbase/index/index.h"

#include <algorithm>
#include <cstring>

#include "xbase/files/endian.h"
#include "xbase/files/replaced_mark.h"

namespace xbase {

// Gives a failure in every case; the test for the mark is up to the caller.
Status Index::replaced() const {
  return Status(kLock, "index " + path_ + " was replaced by another program while this one had it open;"
                       " close the table and open it again");
}

// Looks for the mark through the header view when that can be read, otherwise in the file. A
// failed file read returns its own error, so a success means that the bytes were read and carry no
// mark.
Status Index::still_in_place() {
  uint8_t mark[kMarkSize];
  if (header_view_ && header_view_->read(kIndexMarkAt, mark).ok()) return is_replaced_mark(mark) ? replaced() : Status();
  uint8_t bytes[kMarkSize];
  Status s = read_mark_bytes(*file_, kIndexMarkAt, bytes);
  return s.ok() && is_replaced_mark(bytes) ? replaced() : s;
}

Status Index::damaged(const std::string& why) const {
  return Status(kDamagedIndex, "index " + path_ + " damaged: " + why);
}

Index::Index(std::string path, std::unique_ptr<File> file, Sharing sharing)
    : path_(std::move(path)), file_(std::move(file)), sharing_(sharing), cache_(1024) {}

// Only a shared index can have its header changed by others while open. The view may be missing,
// so its users test the pointer first and fall back to the file or the lock.
void Index::view_header() {
  if (sharing_ == Sharing::kShared) header_view_ = file_->view(ntx::kPageSize);
}

// Callers search in one direction only; for a descending index the sign is turned here. With n
// below the key size only the leading bytes count.
int Index::compare(const uint8_t* a, const uint8_t* b, size_t n) const {
  int c = std::memcmp(a, b, n);
  return header_.descending ? -c : c;
}

// The file is created under file_path, while path is the name the index keeps for itself and its
// messages, so the two may differ. The file gets a header page and an empty root page; sync is a
// separate call.
Status Index::create(FileSystem& fs, const std::string& path, const std::string& file_path,
                     const KeyExpression& expression, bool unique, Sharing sharing, std::unique_ptr<Index>* out) {
  std::unique_ptr<File> file;
  Status s = open_new_file(fs, file_path, &file);
  if (!s.ok()) return s;
  IndexHeader h;
  h.signature = ntx::kSignature;
  h.version = 1;
  h.root = ntx::kPageSize;
  h.key_size = expression.size();
  h.key_decimals = expression.decimals();
  h.max_items = uint16_t(ntx::max_items_for(expression.size()));
  h.half_page = uint16_t(h.max_items / 2);
  h.expression = expression.text();
  h.unique = unique;
  std::vector<uint8_t> bytes(2 * ntx::kPageSize, 0);
  encode_index_header(h, bytes.data());
  page::init(bytes.data() + ntx::kPageSize, h.geometry());
  s = file_status(kWriteFile, file->write_at(0, bytes));
  if (!s.ok()) return s;
  std::unique_ptr<Index> index(new Index(path, std::move(file), sharing));
  index->view_header();
  index->header_ = h;
  std::memcpy(index->header_page_, bytes.data(), ntx::kPageSize);
  index->expression_ = expression;
  index->file_size_ = 2 * ntx::kPageSize;
  *out = std::move(index);
  return Status();
}

Status Index::open(FileSystem& fs, const std::string& path, const std::vector<Field>& fields, Sharing sharing,
                   std::unique_ptr<Index>* out) {
  std::unique_ptr<File> file;
  bool writable;
  Status s = open_locked(fs, path, sharing == Sharing::kShared ? LockKind::kShared : LockKind::kExclusive, &file, &writable);
  if (!s.ok()) return s;
  bool in_progress = false;
  // Only a file opened for writing has its mark settled here. A read-only one goes straight to
  // attach, where read_header still refuses a file that carries the mark.
  if (writable) s = settle_mark_at_open(fs, *file, kIndexMarkAt, &in_progress);
  if (s.ok() && in_progress) s = Status(kLock, "index " + path + " is being replaced by another program; open it again");
  if (!s.ok()) return s;
  return attach(path, std::move(file), fields, sharing, out);
}

Status Index::attach(const std::string& path, std::unique_ptr<File> file,
                     const std::vector<Field>& fields, Sharing sharing, std::unique_ptr<Index>* out) {
  Status s;
  bool granted = false;
  std::unique_ptr<Index> index(new Index(path, std::move(file), sharing));
  if (sharing == Sharing::kShared) {
    s = file_status(kLock, index->file_->lock_range(ntx::kLockByte, 1, LockKind::kShared, true, &granted));
    if (!s.ok()) return s;
  }
  bool changed;
  s = index->read_header(&changed);
  // Unlocked before the status is tested, so a refused header does not leave the byte locked.
  if (sharing == Sharing::kShared) index->file_->unlock_range(ntx::kLockByte, 1);
  if (!s.ok()) return s;
  // Made after the first header read, which therefore goes through the file itself.
  index->view_header();
  const IndexHeader& h = index->header_;
  if (sharing == Sharing::kShared && (h.signature & ntx::kExtendedLocks))
    return Status(kUnsupportedIndex, "index " + path + " uses the extended lock scheme; open it exclusive");
  s = KeyExpression::parse(h.expression, fields, &index->expression_);
  if (!s.ok()) return s;
  if (index->expression_.size() != h.key_size)
    return Status(kKeyLengthMismatch, "index " + path + ": key length " + std::to_string(h.key_size) +
                                          " does not match " + index->expression_.text() + " (" +
                                          std::to_string(index->expression_.size()) + "); rebuild it");
  *out = std::move(index);
  return Status();
}

// A view that cannot be read is no error, as the file is tried next. Only the file path can give a
// short count, which read_header turns into its own message.
Status Index::read_header_page(uint8_t (&buf)[ntx::kPageSize], size_t* got) {
  if (header_view_ && header_view_->read(0, buf).ok()) {
    *got = sizeof buf;
    return Status();
  }
  return file_status(kReadFile, file_->read_at(0, buf, got));
}

// Adopts the header only when it differs from the saved copy or none was parsed yet. Clearing the
// cache and raising tree_epoch_ is left to the caller.
Status Index::read_header(bool* changed) {
  uint8_t buf[ntx::kPageSize];
  size_t got = 0;
  Status s = read_header_page(buf, &got);
  if (!s.ok()) return s;
  if (got < sizeof buf) return Status(kNotIndexFile, "not an index file: " + path_ + " shorter than a header page");
  // Tested before the comparison, because a replaced file can still carry the same header fields.
  // On this return *changed keeps the value the caller gave it.
  if (is_replaced_mark(std::span<const uint8_t>(buf + kIndexMarkAt, kMarkSize))) return replaced();
  *changed = std::memcmp(buf, header_page_, ntx::kHeaderFieldsEnd) != 0;
  if (!*changed && header_.root != 0) return Status();
  uint64_t size = 0;
  s = file_status(kReadFile, file_->size(&size));
  if (!s.ok()) return s;
  IndexHeader h;
  s = parse_index_header(buf, size, &h);
  if (!s.ok()) return Status(s.number(), s.reason() + " (" + path_ + ")");
  header_ = h;
  std::memcpy(header_page_, buf, sizeof buf);
  file_size_ = size;
  // A different header can bring a different free chain, so an earlier check no longer counts.
  free_chain_checked_ = false;
  return Status();
}

Status Index::reload() {
  // A version raised for a flush belongs to the header that is thrown away here.
  counter_moved_ = false;
  std::memset(header_page_, 0, sizeof header_page_);
  cache_.clear();
  ++tree_epoch_;
  where_ = Where::kBeforeFirst;
  bool changed;
  return read_header(&changed);
}

// A session without the lock needs the header view: the fields and the mark are compared there
// without a file read. A difference, a failed view or a mark leads to lock_for_reading, whose
// read_header gives the exact error.
Status Index::begin_read(bool optimistic) {
  optimistic_ = false;
  read_locked_ = false;
  if (sharing_ == Sharing::kExclusive) return Status();
  if (optimistic && header_.root != 0 && header_view_) {
    uint8_t head[ntx::kHeaderFieldsEnd], mark[kMarkSize];
    if (header_view_->read(0, head).ok() && std::memcmp(head, header_page_, sizeof head) == 0 &&
        header_view_->read(kIndexMarkAt, mark).ok() && !is_replaced_mark(mark)) {
      optimistic_ = true;
      return Status();
    }
  }
  return lock_for_reading();
}

Status Index::lock_for_reading() {
  bool granted;
  Status s;
  // A writer that died leaves pages of its change: they are undone first,
  // with the lock byte free so that no live writer waits for this reader.
  for (int round = 0;; ++round) {
    s = file_status(kLock, file_->lock_range(ntx::kLockByte, 1, LockKind::kShared, true, &granted));
    if (!s.ok()) return s;
    // The guard is asked while the shared lock is held, when no live writer can be inside its
    // session, so a pending change is one left behind. Rounds 0 to 2 may settle it; round 3 keeps
    // the lock in any case, which ends the loop.
    if (guard_ == nullptr || round == 3 || !guard_->change_pending()) break;
    file_->unlock_range(ntx::kLockByte, 1);
    s = guard_->settle_change();
    // The byte is unlocked at this point and read_locked_ is still false, so end_read does not
    // unlock it a second time.
    if (!s.ok()) return s;
  }
  read_locked_ = true;
  bool changed = false;
  s = read_header(&changed);
  if (changed) {
    cache_.clear();
    ++tree_epoch_;
  }
  return s;
}

void Index::end_read() {
  if (read_locked_) file_->unlock_range(ntx::kLockByte, 1);
  read_locked_ = false;
  optimistic_ = false;
  cache_.trim();
}

// The header page and the file size saved here are what collect_undo and drop_changes go back to.
// After a failure the byte is already free, so end_write must not follow.
Status Index::begin_write() {
  Status s;
  bool granted;
  if (sharing_ == Sharing::kShared) {
    s = file_status(kLock, file_->lock_range(ntx::kLockByte, 1, LockKind::kExclusive, true, &granted));
    if (!s.ok()) return s;
    bool changed = false;
    s = read_header(&changed);
    if (changed) {
      cache_.clear();
      ++tree_epoch_;
    }
  }
  // Asked for even when the header is unchanged, because read_header then returns without looking
  // at the size.
  if (s.ok()) s = file_status(kReadFile, file_->size(&file_size_));
  if (!s.ok()) {
    if (sharing_ == Sharing::kShared) file_->unlock_range(ntx::kLockByte, 1);
    return s;
  }
  old_file_size_ = file_size_;
  std::memcpy(header_original_, header_page_, ntx::kPageSize);
  writing_ = true;
  return Status();
}

void Index::end_write() {
  writing_ = false;
  if (sharing_ == Sharing::kShared) file_->unlock_range(ntx::kLockByte, 1);
  cache_.trim();
}

// May return kRetryLocked in an optimistic session; the walk then has to start again from the
// root, with the lock now held.
Status Index::fetch(uint32_t offset, PageCache::Entry** entry) {
  if (offset < uint32_t(ntx::kPageSize) || offset % ntx::kPageSize != 0)
    return damaged("page offset " + std::to_string(offset) + " is not a page");
  if (PageCache::Entry* e = cache_.find(offset)) {
    *entry = e;
    return Status();
  }
  if (optimistic_) {
    // A page from the file needs the lock; a header that moved meanwhile
    // makes the pages used so far stale.
    optimistic_ = false;
    uint64_t epoch = tree_epoch_;
    Status s = lock_for_reading();
    if (!s.ok()) return s;
    if (epoch != tree_epoch_) return Status(kRetryLocked, "index changed during an unlocked read");
  }
  PageCache::Entry* e = cache_.add(offset);
  Status s = read_page(offset, e->data);
  if (s.ok()) {
    s = page::check(e->data.data(), header_.geometry(), UINT64_MAX, offset);
    if (!s.ok()) s = Status(s.number(), "index " + path_ + ": " + s.reason());
  }
  if (!s.ok()) {
    // The page was read straight into its cache entry, so after a failed read or check the entry
    // has to go; otherwise the next find would return it as a good page.
    cache_.forget(e);
    return s;
  }
  *entry = e;
  return Status();
}

// Uses the view of the file when it reaches past this page. If that read fails, the view is
// dropped and the file itself decides whether the page is there.
Status Index::read_page(uint32_t offset, PageCache::Bytes& buf) {
  if (pages_view_covers(uint64_t(offset) + buf.size())) {
    if (pages_view_->read(offset, buf).ok()) return Status();
    pages_view_.reset();   // the file was cut short under the view
  }
  size_t got = 0;
  Status s = file_status(kReadFile, file_->read_at(offset, buf, &got));
  if (!s.ok()) return s;
  if (got < buf.size()) return damaged("page " + std::to_string(offset) + " outside the file");
  return Status();
}

// Keeps the present view while it is long enough and otherwise makes a new one of the whole file:
// with a view of 8192 bytes and a file grown to 12288, a page ending at 9216 brings a view of
// 12288. Once the file returns no view, views_offered_ stays false and it is not asked again.
bool Index::pages_view_covers(uint64_t end) {
  if (pages_view_ && pages_view_->length() >= end) return true;
  uint64_t size = 0;
  if (!views_offered_ || !file_->size(&size).ok() || size < end) return false;
  pages_view_ = file_->view(size);
  views_offered_ = pages_view_ != nullptr;
  return views_offered_;
}

// The page joins the dirty list before its bytes can be changed, so collect_undo, collect_redo and
// flush all include it.
Status Index::fetch_dirty(uint32_t offset, uint8_t** p) {
  PageCache::Entry* e;
  Status s = fetch(offset, &e);
  if (!s.ok()) return s;
  cache_.make_dirty(e);
  *p = e->data.data();
  return Status();
}

// Has to run before flush, which marks the pages clean. The header image is the one saved by
// begin_write, not the present one.
void Index::collect_undo(std::vector<Undo>* undo, uint64_t* old_size) {
  for (PageCache::Entry* e : cache_.dirty_pages())
    if (e->original) undo->push_back(Undo{e->offset, std::vector<uint8_t>(e->original->begin(), e->original->end())});
  undo->push_back(Undo{0, std::vector<uint8_t>(header_original_, header_original_ + ntx::kPageSize)});
  *old_size = old_file_size_;
}

// Both collect_redo and flush call this, and the header handed out by the first must be the one
// written by the second, so the version goes up only once. header_ must not change between the two
// calls, as the second encodes nothing.
void Index::move_counter_for_flush() {
  if (counter_moved_) return;
  header_.version = uint16_t(header_.version + 1);
  encode_index_header(header_, header_page_);
  counter_moved_ = true;
}

// Lists the new bytes in the order in which flush writes them, the header last. The pages stay
// dirty, so flush still has to follow.
void Index::collect_redo(std::vector<Undo>* writes) {
  move_counter_for_flush();
  for (PageCache::Entry* e : cache_.dirty_pages()) writes->push_back(Undo{e->offset, std::vector<uint8_t>(e->data.begin(), e->data.end())});
  writes->push_back(Undo{0, std::vector<uint8_t>(header_page_, header_page_ + ntx::kPageSize)});
}

// After a failure the pages stay dirty and a version already raised is kept, so a second attempt
// writes the same header. The header goes last, after the pages it describes.
Status Index::flush() {
  for (PageCache::Entry* e : cache_.dirty_pages()) {
    Status s = file_status(kWriteFile, file_->write_at(e->offset, e->data));
    if (!s.ok()) return s;
  }
  move_counter_for_flush();
  Status s = file_status(kWriteFile, file_->write_at(0, std::span<const uint8_t>(header_page_, ntx::kPageSize)));
  if (!s.ok()) return s;
  cache_.mark_clean();
  header_changed_ = false;
  counter_moved_ = false;
  return Status();
}

// Works on memory only; bytes already written by flush are not taken back. The saved header is
// parsed without a real file size, so its offsets are not held against the file's present length.
void Index::drop_changes() {
  cache_.clear();
  std::memcpy(header_page_, header_original_, ntx::kPageSize);
  IndexHeader h;
  if (parse_index_header(std::span<const uint8_t>(header_page_, ntx::kPageSize), UINT64_MAX, &h).ok()) header_ = h;
  header_changed_ = false;
  counter_moved_ = false;
  file_size_ = old_file_size_;
  free_chain_checked_ = false;
  ++tree_epoch_;
  where_ = Where::kBeforeFirst;
}

Status Index::sync() { return file_status(kReplaceFile, file_->sync()); }

}  // namespace xbase
