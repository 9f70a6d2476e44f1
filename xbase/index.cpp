/*
 * Searches and changes a B-tree of fixed-size pages that sits behind one header page. Read and
 * write sessions bracket the tree work: on a shared index they lock one byte and compare the
 * header with the copy last read, dropping the cached pages when it differs. Tree code reaches
 * pages through fetch, fetch_dirty and allocate, and changes stay in the cache until flush writes
 * the dirty pages and then the header. The cursor is a path of page and index steps down from the
 * root, and tree_epoch_ tells whether that path still fits the tree. For a rollback, collect_undo
 * has to run before flush, while drop_changes resets only the state in memory.
 */
#include "xbase/index.h"

#include <algorithm>
#include <cstring>

#include "xbase/endian.h"

namespace xbase {
namespace {

Status damaged(const std::string& path, const std::string& why) {
  return Status(kDamagedIndex, "index " + path + " damaged: " + why);
}

}  // namespace

Index::Index(std::string path, std::unique_ptr<File> file, Sharing sharing)
    : path_(std::move(path)), file_(std::move(file)), sharing_(sharing), cache_(1024) {}

// Bytes compare as unsigned values, and a descending index flips the sign, so the searches below
// can treat smaller as nearer the front in both orders. An n below the key size compares prefixes,
// which seek uses.
int Index::compare(const uint8_t* a, const uint8_t* b, size_t n) const {
  int c = std::memcmp(a, b, n);
  return header_.descending ? -c : c;
}

// Builds an empty index: the header page, then one empty root page, written and synced together.
// An existing file is cut to zero only after the exclusive lock is granted, so a file in use
// elsewhere keeps its content.
Status Index::create(FileSystem& fs, const std::string& path, const KeyExpression& expression, bool unique,
                     Sharing sharing, std::unique_ptr<Index>* out) {
  std::unique_ptr<File> file;
  if (fs.exists(path)) {
    Status s = fs.open(path, OpenMode::kReadWrite, &file);
    if (!s.ok()) return Status(kCreateFile, s.reason());
    bool granted = false;
    s = file->lock_file(LockKind::kExclusive, &granted);
    if (!s.ok()) return s;
    if (!granted) return Status(kCreateFile, "creating " + path + ": in use by another program");
    s = file->truncate(0);
    if (!s.ok()) return s;
  } else {
    Status s = fs.open(path, OpenMode::kCreate, &file);
    if (!s.ok()) return s;
    bool granted = false;
    s = file->lock_file(LockKind::kExclusive, &granted);
    if (!s.ok()) return s;
    if (!granted) return Status(kCreateFile, "creating " + path + ": in use by another program");
  }
  IndexHeader h;
  h.signature = ntx::kSignature;
  h.version = 1;
  h.root = ntx::kPageSize;
  h.key_size = expression.size();
  h.key_decimals = expression.decimals();
  // The key size fixes how many keys a page holds; half_page rounds down, so 15 keys give 7.
  h.max_items = uint16_t(ntx::max_items_for(expression.size()));
  h.half_page = uint16_t(h.max_items / 2);
  h.expression = expression.text();
  h.unique = unique;
  std::vector<uint8_t> bytes(2 * ntx::kPageSize, 0);
  encode_index_header(h, bytes.data());
  page::init(bytes.data() + ntx::kPageSize, h.geometry());
  Status s = file->write_at(0, bytes);
  if (s.ok()) s = file->sync();
  if (!s.ok()) return s;
  // The pages were written under the exclusive lock; a shared index asks for the shared kind only
  // once they are synced.
  if (sharing == Sharing::kShared) {
    bool granted = false;
    s = file->lock_file(LockKind::kShared, &granted);
    if (!s.ok()) return s;
  }
  std::unique_ptr<Index> index(new Index(path, std::move(file), sharing));
  index->header_ = h;
  // The raw page and the parsed header must describe the same bytes, because read_header compares
  // the file with this copy to notice changes by others.
  std::memcpy(index->header_page_, bytes.data(), ntx::kPageSize);
  index->expression_ = expression;
  index->file_size_ = 2 * ntx::kPageSize;
  *out = std::move(index);
  return Status();
}

// Falls back to read-only when the file cannot be opened for writing. The whole-file lock comes
// before any byte is read, and a refused lock is reported as the file being in use.
Status Index::open(FileSystem& fs, const std::string& path, const std::vector<Field>& fields, Sharing sharing,
                   std::unique_ptr<Index>* out) {
  std::unique_ptr<File> file;
  Status s = fs.open(path, OpenMode::kReadWrite, &file);
  if (!s.ok()) s = fs.open(path, OpenMode::kReadOnly, &file);
  if (!s.ok()) return s;
  bool granted = false;
  s = file->lock_file(sharing == Sharing::kShared ? LockKind::kShared : LockKind::kExclusive, &granted);
  if (!s.ok()) return s;
  if (!granted) return Status(kOpenFile, "opening " + path + ": in use by another program");
  return attach(path, std::move(file), fields, sharing, out);
}

// Takes over an open file and sets *out only when the header, the lock scheme and the key
// expression have all been accepted. On any other return the file object goes away with the local
// index.
Status Index::attach(const std::string& path, std::unique_ptr<File> file,
                     const std::vector<Field>& fields, Sharing sharing, std::unique_ptr<Index>* out) {
  Status s;
  bool granted = false;
  std::unique_ptr<Index> index(new Index(path, std::move(file), sharing));
  if (sharing == Sharing::kShared) {
    // This is the byte begin_write locks exclusively, so the header is not read in the middle of
    // another program's write session.
    s = index->file_->lock_range(ntx::kLockByte, 1, LockKind::kShared, true, &granted);
    if (!s.ok()) return s;
  }
  bool changed;
  s = index->read_header(&changed);
  // The byte is unlocked before the status is tested, so a header that is refused does not leave
  // it locked.
  if (sharing == Sharing::kShared) index->file_->unlock_range(ntx::kLockByte, 1);
  if (!s.ok()) return s;
  const IndexHeader& h = index->header_;
  if (sharing == Sharing::kShared && (h.signature & ntx::kExtendedLocks))
    return Status(kUnsupportedIndex, "index " + path + " uses the extended lock scheme; open it exclusive");
  s = KeyExpression::parse(h.expression, fields, &index->expression_);
  if (!s.ok()) return s;
  // Pages are laid out and compared by the key size in the header, while keys are built by the
  // expression. If a field went from 10 to 12 characters after the index was built, the two no
  // longer agree and the index cannot be used.
  if (index->expression_.size() != h.key_size)
    return Status(kKeyLengthMismatch, "index " + path + ": key length " + std::to_string(h.key_size) +
                                          " does not match " + index->expression_.text() + " (" +
                                          std::to_string(index->expression_.size()) + "); rebuild it");
  *out = std::move(index);
  return Status();
}

// Loads page 0 and tells through *changed whether its fields differ from the copy in header_page_.
// If nothing differs and a header was parsed before, it returns without parsing again. A new
// header is adopted here, but the cached pages are not touched: the caller must clear them and
// raise tree_epoch_, as lock_for_reading and begin_write do.
Status Index::read_header(bool* changed) {
  uint8_t buf[ntx::kPageSize];
  size_t got = 0;
  Status s = file_->read_at(0, buf, &got);
  if (!s.ok()) return s;
  if (got < sizeof buf) return Status(kNotIndexFile, "not an index file: " + path_ + " shorter than a header page");
  *changed = std::memcmp(buf, header_page_, ntx::kHeaderFieldsEnd) != 0;
  if (!*changed && header_.root != 0) {
    // Only a watched file lets the header count as current beyond this moment; otherwise
    // begin_read has to compare the bytes again.
    header_current_ = watched_;
    return Status();
  }
  uint64_t size = 0;
  s = file_->size(&size);
  if (!s.ok()) return s;
  IndexHeader h;
  s = parse_index_header(buf, size, &h);
  if (!s.ok()) return Status(s.number(), s.reason() + " (" + path_ + ")");
  header_ = h;
  std::memcpy(header_page_, buf, sizeof buf);
  file_size_ = size;
  header_current_ = watched_;
  return Status();
}

// Clearing the saved page makes read_header see a difference from any header with a nonzero field,
// so it parses the file afresh. The cursor goes before the first key, and no lock is taken here.
Status Index::reload() {
  header_current_ = false;
  std::memset(header_page_, 0, sizeof header_page_);
  cache_.clear();
  ++tree_epoch_;
  where_ = Where::kBeforeFirst;
  bool changed;
  return read_header(&changed);
}

// An exclusive index needs no lock. An optimistic session starts without one when the header is
// known or found to be unchanged; cached pages can then be used, and fetch takes the lock once a
// page has to come from the file. The caller must be ready for kRetryLocked from any move and must
// close the session with end_read.
Status Index::begin_read(bool optimistic) {
  optimistic_ = false;
  read_locked_ = false;
  if (sharing_ == Sharing::kExclusive) return Status();
  if (optimistic && header_.root != 0) {
    if (header_current_) {   // the watch saw no write since the header was read
      optimistic_ = true;
      return Status();
    }
    uint8_t head[ntx::kHeaderFieldsEnd];
    size_t got = 0;
    Status s = file_->read_at(0, head, &got);
    if (!s.ok()) return s;
    // A short read counts as a mismatch and goes on to the lock, where read_header reports the
    // file as too short.
    if (got == sizeof head && std::memcmp(head, header_page_, sizeof head) == 0) {
      optimistic_ = true;
      header_current_ = watched_;
      return Status();
    }
  }
  return lock_for_reading();
}

Status Index::lock_for_reading() {
  bool granted;
  Status s = file_->lock_range(ntx::kLockByte, 1, LockKind::kShared, true, &granted);
  if (!s.ok()) return s;
  // Set before the header is read, so that end_read gives the byte back even when that read fails.
  read_locked_ = true;
  bool changed = false;
  s = read_header(&changed);
  if (changed) {
    // Pages cached under the old header may have been rewritten. The raised epoch also marks the
    // cursor's path as stale and lets fetch notice the change.
    cache_.clear();
    ++tree_epoch_;
  }
  return s;
}

void Index::end_read() {
  if (read_locked_) file_->unlock_range(ntx::kLockByte, 1);
  read_locked_ = false;
  optimistic_ = false;
  // Tree code keeps page pointers across further fetches, so the cache is trimmed at the end of a
  // session and not in fetch.
  cache_.trim();
}

// Takes the byte exclusively on a shared index, brings the header up to date, then saves the
// header page and the file size for collect_undo and drop_changes. On failure the byte is unlocked
// here, so end_write belongs only after a success.
Status Index::begin_write() {
  Status s;
  bool granted;
  if (sharing_ == Sharing::kShared) {
    s = file_->lock_range(ntx::kLockByte, 1, LockKind::kExclusive, true, &granted);
    if (!s.ok()) return s;
    bool changed = false;
    s = read_header(&changed);
    if (changed) {
      cache_.clear();
      ++tree_epoch_;
    }
  }
  // read_header skips the size when the header is unchanged, but allocate places new pages by it,
  // so it is asked for each time.
  if (s.ok()) s = file_->size(&file_size_);
  if (!s.ok()) {
    if (sharing_ == Sharing::kShared) file_->unlock_range(ntx::kLockByte, 1);
    return s;
  }
  old_file_size_ = file_size_;
  std::memcpy(header_original_, header_page_, ntx::kPageSize);
  writing_ = true;
  return Status();
}

// Writes nothing itself: flush or drop_changes has to come first, since other programs can read
// the file once the byte is free.
void Index::end_write() {
  writing_ = false;
  if (sharing_ == Sharing::kShared) file_->unlock_range(ntx::kLockByte, 1);
  cache_.trim();
}

// Gives the cached page, or reads and checks it on a miss; only a page that passes the check
// enters the cache. Offset 0 is the header, so a zero or misaligned child pointer is refused as
// damage before any read.
Status Index::fetch(uint32_t offset, PageCache::Entry** entry) {
  if (offset < uint32_t(ntx::kPageSize) || offset % ntx::kPageSize != 0)
    return damaged(path_, "page offset " + std::to_string(offset) + " is not a page");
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
    // The raised epoch means the pages walked so far belong to an older tree, so the caller has to
    // start again from the root. The lock stays held for that second try, until end_read.
    if (epoch != tree_epoch_) return Status(kRetryLocked, "index changed during an unlocked read");
  }
  PageCache::Bytes buf;
  size_t got = 0;
  Status s = file_->read_at(offset, buf, &got);
  if (!s.ok()) return s;
  if (got < buf.size()) return damaged(path_, "page " + std::to_string(offset) + " outside the file");
  s = page::check(buf.data(), header_.geometry(), UINT64_MAX, offset);
  if (!s.ok()) return Status(s.number(), "index " + path_ + ": " + s.reason());
  PageCache::Entry* e = cache_.add(offset);
  e->data = buf;
  *entry = e;
  return Status();
}

// The page is marked dirty before the caller gets a pointer to change it; flush and collect_undo
// see only pages on the dirty list.
Status Index::fetch_dirty(uint32_t offset, uint8_t** p) {
  PageCache::Entry* e;
  Status s = fetch(offset, &e);
  if (!s.ok()) return s;
  cache_.make_dirty(e);
  *p = e->data.data();
  return Status();
}

// Hands out an empty, dirty page: the head of the free chain if there is one, otherwise a page
// past the end of the file. A page of the second kind exists only in the cache until flush writes
// it.
Status Index::allocate(uint32_t* offset, uint8_t** p) {
  const PageGeometry g = header_.geometry();
  if (header_.free_head != 0) {
    uint32_t off = header_.free_head;
    if (off % ntx::kPageSize != 0 || off >= file_size_) return damaged(path_, "free page outside the file");
    PageCache::Entry* e = cache_.find(off);
    // A free page is not run through page::check; only the link to the next free page is taken
    // from it, and that link is tested below.
    if (e == nullptr) {
      PageCache::Bytes buf;
      size_t got = 0;
      Status s = file_->read_at(off, buf, &got);
      if (!s.ok()) return s;
      if (got < buf.size()) return damaged(path_, "free page outside the file");
      e = cache_.add(off);
      e->data = buf;
    }
    cache_.make_dirty(e);
    const uint8_t* d = e->data.data();
    int slot = get_le16(d + 2);
    // release stores the link as child 0, which sits in the first four bytes of the item that the
    // 16-bit value at byte 2 points to. A position outside the page counts as the end of the
    // chain.
    uint32_t next = (slot >= 2 && slot + 4 <= ntx::kPageSize) ? get_le32(d + slot) : 0;
    // Zero passes this test and leaves the chain empty. A page that names itself is refused,
    // because it would be handed out again while in use.
    if (next % ntx::kPageSize != 0 || next >= file_size_ || next == off)
      return damaged(path_, "free page chain leaves the file");
    header_.free_head = next;
    header_changed_ = true;
    page::init(e->data.data(), g);
    *offset = off;
    *p = e->data.data();
    return Status();
  }
  // Rounds the size up to a page boundary: with pages of 1024 bytes, a file of 5000 bytes gets its
  // new page at 5120. Page offsets have 32 bits, hence the limit that follows.
  uint64_t end = (file_size_ + ntx::kPageSize - 1) / ntx::kPageSize * ntx::kPageSize;
  if (end + ntx::kPageSize > 0xFFFFFFFFull) return Status(kWriteFile, "index " + path_ + " is full (4 GiB)");
  file_size_ = end + ntx::kPageSize;
  PageCache::Entry* e = cache_.add(uint32_t(end));
  e->is_new = true;
  cache_.make_dirty(e);
  page::init(e->data.data(), g);
  *offset = uint32_t(end);
  *p = e->data.data();
  return Status();
}

// Puts the page at the front of the free chain. With the head at 3072, releasing 7168 stores 3072
// as child 0 of page 7168 and makes 7168 the head, so the next allocate reuses it first.
Status Index::release(uint32_t offset) {
  uint8_t* p;
  Status s = fetch_dirty(offset, &p);
  if (!s.ok()) return s;
  page::init(p, header_.geometry());
  page::set_child(p, 0, header_.free_head);
  header_.free_head = offset;
  header_changed_ = true;
  return Status();
}

// Copies the entry out of the page, so that next_step and prev_step can find it again by key and
// record number after the tree has changed. The path must not be empty and its top index must name
// a key.
Status Index::load_cursor() {
  PageCache::Entry* e;
  const Step& top = path_steps_.back();
  Status s = fetch(top.page, &e);
  if (!s.ok()) return s;
  cursor_recno_ = page::recno(e->data.data(), top.index);
  cursor_key_.assign(page::key(e->data.data(), top.index), page::key(e->data.data(), top.index) + header_.key_size);
  where_ = Where::kOn;
  cursor_epoch_ = tree_epoch_;
  return Status();
}

// Adds to path_steps_ without clearing it, so next_step can use it below a key it is leaving.
// Index 0 on an interior page means that its key 0 follows the subtree being entered. An empty
// leaf, such as the root of an empty index, is left to settle_forward.
Status Index::descend_leftmost(uint32_t offset) {
  for (;;) {
    // Child pointers come from the file; without this bound, pages that point back at each other
    // would be followed without end.
    if (path_steps_.size() >= size_t(ntx::kMaxDepth)) return damaged(path_, "pages linked in a loop");
    PageCache::Entry* e;
    Status s = fetch(offset, &e);
    if (!s.ok()) return s;
    path_steps_.push_back({offset, 0});
    if (page::is_leaf(e->data.data())) return settle_forward();
    offset = page::child(e->data.data(), 0);
  }
}

// A page with n keys has n + 1 children, so an interior step gets index n, the child after the
// last key, while the leaf step gets n - 1, the last key itself. An empty leaf gives -1, which
// settle_backward resolves.
Status Index::descend_rightmost(uint32_t offset) {
  for (;;) {
    if (path_steps_.size() >= size_t(ntx::kMaxDepth)) return damaged(path_, "pages linked in a loop");
    PageCache::Entry* e;
    Status s = fetch(offset, &e);
    if (!s.ok()) return s;
    int n = page::count(e->data.data());
    if (page::is_leaf(e->data.data())) {
      path_steps_.push_back({offset, n - 1});
      return settle_backward();
    }
    path_steps_.push_back({offset, n});
    offset = page::child(e->data.data(), n);
  }
}

// Climbs while the top step is past its page's last key. A parent's index already names the key
// that follows the child just left: a leaf of 3 keys at index 3 below a parent step of 1 puts the
// cursor on the parent's key 1. An empty path means there is no further key.
Status Index::settle_forward() {
  while (!path_steps_.empty()) {
    PageCache::Entry* e;
    Status s = fetch(path_steps_.back().page, &e);
    if (!s.ok()) return s;
    if (path_steps_.back().index < page::count(e->data.data())) return load_cursor();
    path_steps_.pop_back();
  }
  where_ = Where::kAfterLast;
  return Status();
}

// The key before child k is key k - 1, so the parent's index drops by one after each pop. Index -1
// in a leaf below a parent step of 2 leads to the parent's key 1; below a step of 0 it leads to -1
// again, and the climb goes on.
Status Index::settle_backward() {
  while (!path_steps_.empty()) {
    if (path_steps_.back().index >= 0) return load_cursor();
    path_steps_.pop_back();
    if (!path_steps_.empty()) path_steps_.back().index -= 1;
  }
  where_ = Where::kBeforeFirst;
  return Status();
}

// A move that fails may leave the path half changed: the cursor then counts
// as stale, and the next step finds its entry again by key.
Status Index::keep_cursor(Status s) {
  // tree_epoch_ counts up by one per change and does not reach this value in practice, so the
  // epochs differ and the next step locates the entry anew.
  if (!s.ok()) cursor_epoch_ = UINT64_MAX;
  return s;
}

// The moves are wrapped here so that a failure at any point inside a step passes through
// keep_cursor.
Status Index::first() { return keep_cursor(first_step()); }
Status Index::last() { return keep_cursor(last_step()); }
Status Index::next() { return keep_cursor(next_step()); }
Status Index::prev() { return keep_cursor(prev_step()); }
Status Index::seek(const uint8_t* key, size_t length, bool* equal) { return keep_cursor(seek_step(key, length, equal)); }
Status Index::locate(const uint8_t* key, uint32_t recno, bool* found) {
  return keep_cursor(locate_step(key, recno, found));
}

Status Index::first_step() {
  path_steps_.clear();
  return descend_leftmost(header_.root);
}

Status Index::last_step() {
  path_steps_.clear();
  return descend_rightmost(header_.root);
}

// Stops at the first entry whose leading bytes are not below the key given; with a short key this
// is a prefix search. The walk goes down to a leaf even when an interior key matches, because
// equal keys may lie earlier in its left subtree; if none do, settle_forward climbs back to the
// interior key. With no such entry the cursor is after the last key and *equal is false.
Status Index::seek_step(const uint8_t* key, size_t length, bool* equal) {
  length = std::min(length, size_t(header_.key_size));
  path_steps_.clear();
  uint32_t offset = header_.root;
  for (;;) {
    if (path_steps_.size() >= size_t(ntx::kMaxDepth)) return damaged(path_, "pages linked in a loop");
    PageCache::Entry* e;
    Status s = fetch(offset, &e);
    if (!s.ok()) return s;
    const uint8_t* p = e->data.data();
    // Finds the first key not below the one sought: among 10 20 20 30, a search for 20 ends with
    // lo = 1, and child 1 holds what lies before that key.
    int lo = 0, hi = page::count(p);
    while (lo < hi) {
      int mid = (lo + hi) / 2;
      if (compare(page::key(p, mid), key, length) < 0) lo = mid + 1;
      else hi = mid;
    }
    path_steps_.push_back({offset, lo});
    if (page::is_leaf(p)) break;
    offset = page::child(p, lo);
  }
  Status s = settle_forward();
  if (!s.ok()) return s;
  *equal = where_ == Where::kOn && compare(cursor_key_.data(), key, length) == 0;
  return Status();
}

Status Index::next_step() {
  if (where_ == Where::kAfterLast) return Status();
  if (where_ == Where::kBeforeFirst) return first();
  if (cursor_epoch_ != tree_epoch_) {
    // The seek inside locate overwrites cursor_key_, so it must be given a copy.
    std::vector<uint8_t> key = cursor_key_;
    bool found;
    // locate itself steps with next, but its seek has already stamped the cursor with the current
    // epoch, so that inner call does not come back into this branch.
    Status s = locate(key.data(), cursor_recno_, &found);
    if (!s.ok() || !found) return s;   // not found: already on the next key
  }
  Step& top = path_steps_.back();
  PageCache::Entry* e;
  Status s = fetch(top.page, &e);
  if (!s.ok()) return s;
  if (top.index < 0 || top.index >= page::count(e->data.data())) return Status(kInternal, "index cursor off its page");
  if (page::is_leaf(e->data.data())) {
    top.index += 1;
    return settle_forward();
  }
  // The key after interior key i is the leftmost one below child i + 1. The step moves on before
  // the descent, so that key i + 1 is next once that subtree is used up.
  top.index += 1;
  return descend_leftmost(page::child(e->data.data(), top.index));
}

Status Index::prev_step() {
  if (where_ == Where::kBeforeFirst) return Status();
  if (where_ == Where::kAfterLast) return last();
  if (cursor_epoch_ != tree_epoch_) {
    std::vector<uint8_t> key = cursor_key_;
    bool found;
    Status s = locate(key.data(), cursor_recno_, &found);
    if (!s.ok()) return s;
    // With the entry gone, the cursor stands on the first greater key and one step back from there
    // is the right answer. If no greater key exists, the answer is the last key.
    if (!found) {
      if (where_ == Where::kAfterLast) return last();
    }
  }
  Step& top = path_steps_.back();
  PageCache::Entry* e;
  Status s = fetch(top.page, &e);
  if (!s.ok()) return s;
  if (top.index < 0 || top.index >= page::count(e->data.data())) return Status(kInternal, "index cursor off its page");
  if (page::is_leaf(e->data.data())) {
    top.index -= 1;
    return settle_backward();
  }
  // The key before interior key i is the rightmost one below child i. The step keeps index i,
  // since settle_backward takes one off when it climbs back.
  return descend_rightmost(page::child(e->data.data(), top.index));
}

// Starts at the first entry with this key and walks its duplicates. Their record numbers are in no
// order that could be searched, as insert puts a new key after its equals. When the record is not
// among them, the cursor is left on the first greater key or after the last one, and next_step and
// prev_step rely on that.
Status Index::locate_step(const uint8_t* key, uint32_t recno, bool* found) {
  *found = false;
  bool equal;
  Status s = seek(key, header_.key_size, &equal);
  while (s.ok() && where_ == Where::kOn && compare(cursor_key_.data(), key, header_.key_size) == 0) {
    if (cursor_recno_ == recno) {
      *found = true;
      return Status();
    }
    s = next();
  }
  return s;
}

// Tells whether a record other than except_recno holds the key. If only record 7 has it,
// except_recno 7 gives false and 9 gives true. The cursor moves in the process.
Status Index::has_key(const uint8_t* key, uint32_t except_recno, bool* present) {
  *present = false;
  bool equal;
  Status s = seek(key, header_.key_size, &equal);
  while (s.ok() && equal && where_ == Where::kOn) {
    if (cursor_recno_ != except_recno) {
      *present = true;
      return Status();
    }
    s = next();
    equal = where_ == Where::kOn && compare(cursor_key_.data(), key, header_.key_size) == 0;
  }
  return s;
}

// Reuses path_steps_ for its own descent, so the epoch is raised first and the cursor has to find
// its entry again, whether or not the insert succeeds. Duplicates are not tested here, not even on
// a unique index; has_key answers that question.
Status Index::insert(const uint8_t* key, uint32_t recno) {
  ++tree_epoch_;
  path_steps_.clear();
  uint32_t offset = header_.root;
  for (;;) {
    if (path_steps_.size() >= size_t(ntx::kMaxDepth)) return damaged(path_, "pages linked in a loop");
    PageCache::Entry* e;
    Status s = fetch(offset, &e);
    if (!s.ok()) return s;
    const uint8_t* p = e->data.data();
    // Among 10 20 20 30, a new 20 ends with lo = 3, behind both of its equals.
    int lo = 0, hi = page::count(p);
    while (lo < hi) {   // first key above `key`: the new key goes after its equals
      int mid = (lo + hi) / 2;
      if (compare(page::key(p, mid), key, header_.key_size) <= 0) lo = mid + 1;
      else hi = mid;
    }
    path_steps_.push_back({offset, lo});
    if (page::is_leaf(p)) break;
    offset = page::child(p, lo);
  }
  uint8_t* leaf;
  Status s = fetch_dirty(path_steps_.back().page, &leaf);
  if (!s.ok()) return s;
  const PageGeometry g = header_.geometry();
  int at = path_steps_.back().index;
  if (page::count(leaf) < g.max_items) {
    page::insert(leaf, g, at, 0, recno, key);
    return Status();
  }
  // The decoded node can hold one item more than a page has room for, which lets split_up work on
  // the full sorted list.
  PageNode node = PageNode::decode(leaf, g);
  node.items.insert(node.items.begin() + at,
                    PageItem{0, recno, std::string(reinterpret_cast<const char*>(key), header_.key_size)});
  return split_up(path_steps_.size() - 1, std::move(node));
}

// Keeps the lower half in the old page, moves the upper half to a new one and sends the middle
// item up to the parent. A full parent is split the same way, and a split at depth 0 puts a new
// root on top, the only place where an insert makes the tree deeper.
Status Index::split_up(size_t depth, PageNode node) {
  const PageGeometry g = header_.geometry();
  size_t total = node.items.size();
  // With 5 items left_count is 2: items 0 and 1 stay, item 2 goes up, items 3 and 4 go to the new
  // page.
  size_t left_count = total / 2;
  PageItem middle = node.items[left_count];
  PageNode left, right;
  left.items.assign(node.items.begin(), node.items.begin() + long(left_count));
  // The subtree of the middle item holds the keys just below it, so it becomes the last child of
  // the left half.
  left.rightmost = middle.child;
  right.items.assign(node.items.begin() + long(left_count) + 1, node.items.end());
  right.rightmost = node.rightmost;
  uint32_t left_off = path_steps_[depth].page;
  uint8_t* lp;
  Status s = fetch_dirty(left_off, &lp);
  if (!s.ok()) return s;
  uint32_t right_off;
  uint8_t* rp;
  s = allocate(&right_off, &rp);
  if (!s.ok()) return s;
  // lp was obtained before allocate added to the cache, so a cached page must keep its address
  // while others are added.
  left.encode(lp, g);
  right.encode(rp, g);
  if (depth == 0) {
    uint32_t root_off;
    uint8_t* root;
    s = allocate(&root_off, &root);
    if (!s.ok()) return s;
    PageNode top;
    top.items.push_back(PageItem{left_off, middle.recno, middle.key});
    top.rightmost = right_off;
    top.encode(root, g);
    header_.root = root_off;
    header_changed_ = true;
    return Status();
  }
  const Step& up = path_steps_[depth - 1];
  uint8_t* qp;
  s = fetch_dirty(up.page, &qp);
  if (!s.ok()) return s;
  if (page::count(qp) < g.max_items) {
    // up.index is the child that was split. The middle item goes in there with the left page as
    // its child, which shifts the old item, still pointing at the left page, one place on; that
    // place must now name the right page.
    page::insert(qp, g, up.index, left_off, middle.recno, reinterpret_cast<const uint8_t*>(middle.key.data()));
    page::set_child(qp, up.index + 1, right_off);
    return Status();
  }
  PageNode parent = PageNode::decode(qp, g);
  parent.items.insert(parent.items.begin() + up.index, PageItem{left_off, middle.recno, middle.key});
  // If the middle item became the last one in the parent, the right page hangs on rightmost
  // instead of on an item.
  if (size_t(up.index) + 1 < parent.items.size()) parent.items[size_t(up.index) + 1].child = right_off;
  else parent.rightmost = right_off;
  return split_up(depth - 1, std::move(parent));
}

// Both key and record number have to match, so other records with the same key keep their entries.
// A missing entry is an error and leaves the tree as it was. remove_at_cursor depends on the path
// that locate has just built.
Status Index::remove(const uint8_t* key, uint32_t recno) {
  bool found;
  Status s = locate(key, recno, &found);
  if (!s.ok()) return s;
  if (!found)
    return Status(kIndexMissingKey, "index " + path_ + " is missing the key of record " + std::to_string(recno));
  ++tree_epoch_;
  return remove_at_cursor();
}

// A leaf loses the key in both cases, so only the pages from that leaf upward can become too
// empty.
Status Index::remove_at_cursor() {
  const PageGeometry g = header_.geometry();
  Step at = path_steps_.back();
  PageCache::Entry* e;
  Status s = fetch(at.page, &e);
  if (!s.ok()) return s;
  if (page::is_leaf(e->data.data())) {
    uint8_t* p;
    s = fetch_dirty(at.page, &p);
    if (!s.ok()) return s;
    page::erase(p, at.index);
    return fix_underflow(path_steps_.size() - 1);
  }
  // An interior key: the in-order predecessor (the last key of its left
  // subtree) takes its place, and that leaf loses one key.
  uint32_t offset = page::child(e->data.data(), at.index);
  for (;;) {
    if (path_steps_.size() >= size_t(ntx::kMaxDepth)) return damaged(path_, "pages linked in a loop");
    PageCache::Entry* c;
    s = fetch(offset, &c);
    if (!s.ok()) return s;
    int n = page::count(c->data.data());
    if (page::is_leaf(c->data.data())) {
      if (n == 0) return damaged(path_, "empty leaf page");
      // The path is carried on down to the leaf, because fix_underflow finds the parents through
      // it.
      path_steps_.push_back({offset, n - 1});
      break;
    }
    path_steps_.push_back({offset, n});
    offset = page::child(c->data.data(), n);
  }
  uint8_t* leaf;
  s = fetch_dirty(path_steps_.back().page, &leaf);
  if (!s.ok()) return s;
  uint8_t* inner;
  s = fetch_dirty(at.page, &inner);
  if (!s.ok()) return s;
  int last = page::count(leaf) - 1;
  // Skips the first four bytes, the child pointer: the interior item keeps its own left subtree
  // and takes over only the record number and the key. For a key of 10 bytes that is 14 bytes.
  std::memcpy(page::item(inner, at.index) + 4, page::item(leaf, last) + 4, size_t(4 + g.key_size));
  page::erase(leaf, last);
  return fix_underflow(path_steps_.size() - 1);
}

// Refills a page that has fallen below min_fill, first from a sibling, otherwise by merging the
// two. Borrowing leaves the parent's key count alone and ends the work; a merge takes a key from
// the parent, so the loop goes on one level up. The root may hold fewer keys and is looked at
// after the loop.
Status Index::fix_underflow(size_t depth) {
  const PageGeometry g = header_.geometry();
  const int min_fill = header_.min_fill();
  while (depth > 0) {
    uint32_t p_off = path_steps_[depth].page;
    PageCache::Entry* pe;
    Status s = fetch(p_off, &pe);
    if (!s.ok()) return s;
    if (page::count(pe->data.data()) >= min_fill) return Status();
    const Step up = path_steps_[depth - 1];
    uint8_t* qp;
    s = fetch_dirty(up.page, &qp);
    if (!s.ok()) return s;
    PageNode parent = PageNode::decode(qp, g);
    const int nq = int(parent.items.size());
    // Children 0 to nq - 1 hang on the items and child nq on rightmost; these helpers let the code
    // below number them alike.
    auto child_at = [&](int k) { return k < nq ? parent.items[size_t(k)].child : parent.rightmost; };
    // Compares with the present number of items and not with nq, because the merge erases an item
    // before it calls this.
    auto set_child_at = [&](int k, uint32_t v) {
      if (size_t(k) < parent.items.size()) parent.items[size_t(k)].child = v;
      else parent.rightmost = v;
    };
    uint8_t* pp;
    s = fetch_dirty(p_off, &pp);
    if (!s.ok()) return s;
    PageNode node = PageNode::decode(pp, g);
    const int c = up.index;
    if (c > 0) {   // borrow the last key of the left sibling through the parent
      uint32_t l_off = child_at(c - 1);
      uint8_t* lp;
      s = fetch_dirty(l_off, &lp);
      if (!s.ok()) return s;
      PageNode left = PageNode::decode(lp, g);
      // With min_fill 2, left 10 20 30, separator 40 and node 50 become left 10 20, separator 30
      // and node 40 50. Going through the separator keeps the order.
      if (int(left.items.size()) > min_fill) {
        PageItem& sep = parent.items[size_t(c - 1)];
        // The last subtree of the left page holds keys between its last key and the separator, so
        // it becomes the child of the separator in its new place.
        node.items.insert(node.items.begin(), PageItem{left.rightmost, sep.recno, sep.key});
        sep.recno = left.items.back().recno;
        sep.key = left.items.back().key;
        left.rightmost = left.items.back().child;
        left.items.pop_back();
        left.encode(lp, g);
        node.encode(pp, g);
        parent.encode(qp, g);
        return Status();
      }
    }
    if (c < nq) {   // borrow the first key of the right sibling
      uint32_t r_off = child_at(c + 1);
      uint8_t* rp;
      s = fetch_dirty(r_off, &rp);
      if (!s.ok()) return s;
      PageNode right = PageNode::decode(rp, g);
      // The mirror case: node 10, separator 20 and right 30 40 50 become node 10 20, separator 30
      // and right 40 50. The first child of the right page becomes the node's last.
      if (int(right.items.size()) > min_fill) {
        PageItem& sep = parent.items[size_t(c)];
        node.items.push_back(PageItem{node.rightmost, sep.recno, sep.key});
        node.rightmost = right.items.front().child;
        sep.recno = right.items.front().recno;
        sep.key = right.items.front().key;
        right.items.erase(right.items.begin());
        right.encode(rp, g);
        node.encode(pp, g);
        parent.encode(qp, g);
        return Status();
      }
    }
    // Merge with a sibling: left + separator + right fits one page.
    int sep_at = c > 0 ? c - 1 : c;
    // A page with a left neighbour merges into it, otherwise it takes in its right one: child 2
    // uses separator 1 and pages 1 and 2, child 0 uses separator 0 and pages 0 and 1.
    uint32_t l_off = child_at(sep_at), r_off = child_at(sep_at + 1);
    uint8_t *lp, *rp;
    s = fetch_dirty(l_off, &lp);
    if (!s.ok()) return s;
    s = fetch_dirty(r_off, &rp);
    if (!s.ok()) return s;
    PageNode left = PageNode::decode(lp, g), right = PageNode::decode(rp, g);
    // Neither neighbour had a key to spare, so with min_fill 5 the count is at most 4 + 5 + 1 =
    // 10. A sum that does not fit means the page counts in the file do not belong together.
    if (int(left.items.size() + right.items.size()) + 1 > g.max_items)
      return damaged(path_, "page under half full beside a full one");
    const PageItem& sep = parent.items[size_t(sep_at)];
    left.items.push_back(PageItem{left.rightmost, sep.recno, sep.key});
    left.items.insert(left.items.end(), right.items.begin(), right.items.end());
    left.rightmost = right.rightmost;
    left.encode(lp, g);
    parent.items.erase(parent.items.begin() + sep_at);
    // Erasing the separator moves the next item, or rightmost, into its place, and that one still
    // names the right page; it has to point to the merged page instead.
    set_child_at(sep_at, l_off);
    parent.encode(qp, g);
    // By now the parent no longer refers to the right page, so it can join the free chain.
    s = release(r_off);
    if (!s.ok()) return s;
    --depth;
  }
  PageCache::Entry* re;
  Status s = fetch(header_.root, &re);
  if (!s.ok()) return s;
  // A merge just below the root can take its last key; the single child left then becomes the root
  // and the tree loses a level. A leaf root without keys is simply an empty index and stays.
  if (page::count(re->data.data()) == 0 && !page::is_leaf(re->data.data())) {
    uint32_t old_root = header_.root;
    // The child has to be read before release, which wipes the old root page.
    header_.root = page::child(re->data.data(), 0);
    header_changed_ = true;
    return release(old_root);
  }
  return Status();
}

// Gathers what is needed to put the file back: the earlier bytes of each dirty page that has them,
// the header as begin_write found it, and the old file size. Pages without earlier bytes are left
// out.
void Index::collect_undo(std::vector<Undo>* undo, uint64_t* old_size) {
  for (PageCache::Entry* e : cache_.dirty_pages())
    if (e->original) undo->push_back(Undo{e->offset, std::vector<uint8_t>(e->original->begin(), e->original->end())});
  undo->push_back(Undo{0, std::vector<uint8_t>(header_original_, header_original_ + ntx::kPageSize)});
  *old_size = old_file_size_;
}

// Writes the tree pages first and the header last. Pages are marked clean only after all writes
// have succeeded, so after a failure the dirty list is still there. Nothing is forced to disk
// here; that is left to sync.
Status Index::flush() {
  for (PageCache::Entry* e : cache_.dirty_pages()) {
    Status s = file_->write_at(e->offset, e->data);
    if (!s.ok()) return s;
  }
  // The version wraps from 65535 to 0, which does no harm to the comparison in read_header, as it
  // asks only whether the bytes differ.
  header_.version = uint16_t(header_.version + 1);
  encode_index_header(header_, header_page_);
  Status s = file_->write_at(0, std::span<const uint8_t>(header_page_, ntx::kPageSize));
  if (!s.ok()) return s;
  cache_.mark_clean();
  header_changed_ = false;
  return Status();
}

// Returns the header, the file size and the cache to where begin_write found them. The file is not
// touched, so pages that flush has already written need the images from collect_undo.
void Index::drop_changes() {
  header_current_ = false;
  cache_.clear();
  std::memcpy(header_page_, header_original_, ntx::kPageSize);
  IndexHeader h;
  if (parse_index_header(std::span<const uint8_t>(header_page_, ntx::kPageSize), UINT64_MAX, &h).ok()) header_ = h;
  header_changed_ = false;
  file_size_ = old_file_size_;
  ++tree_epoch_;
  where_ = Where::kBeforeFirst;
}

Status Index::sync() { return file_->sync(); }

// Switches to a tree whose pages the caller has already written below end. The free chain must be
// emptied, since its old offsets could now lie inside the new tree. The cache has just been
// cleared, so flush has only the header to write.
Status Index::install_tree(uint32_t root, uint64_t end) {
  cache_.clear();
  ++tree_epoch_;
  where_ = Where::kBeforeFirst;
  header_.root = root;
  header_.free_head = 0;
  file_size_ = end;
  Status s = file_->truncate(end);
  if (!s.ok()) return s;
  header_changed_ = true;
  return flush();
}

}  // namespace xbase
