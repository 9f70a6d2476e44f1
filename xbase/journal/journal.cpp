#include "xbase/journal/journal.h"

#include <chrono>
#include <cstring>
#include <random>

#include "xbase/files/endian.h"

namespace xbase {
namespace {

constexpr uint8_t kMagic[4] = {'X', 'B', 'J', '1'};        // an operation journal
constexpr uint8_t kApplying[4] = {'X', 'B', 'R', 'A'};     // a logged change being applied
constexpr uint8_t kHeadMagic[4] = {'X', 'B', 'R', 'H'};
constexpr uint8_t kLogMagic[4] = {'X', 'B', 'R', 'L'};
constexpr uint8_t kEntryMagic[4] = {'X', 'B', 'R', 'E'};
// A journal its last user removed: a program that reached it through
// another path (where the locks that keep a removal from users do not
// meet) looks for the journal by name again.
constexpr uint8_t kRemoved[8] = {0, 0, 0, 0, 'X', 'B', 'R', 'X'};
constexpr size_t kHead = 12;            // of an operation journal
constexpr size_t kLogHeadAt = 4;        // "XBRH", applied end, end, start
constexpr size_t kLogHeadEnd = 32;
constexpr uint64_t kLogHeaderAt = 512;  // "XBRL", salt, checksum
constexpr size_t kLogHeaderSize = 16;
constexpr uint64_t kLogStart = 1024;    // the first entry
constexpr size_t kEntryHead = 28;       // "XBRE", salt, start, body length, checksum
constexpr uint32_t kMaxBody = 64u << 20;
// The log grows by this much at a time, in zeros written and flushed with
// the entry that needed them: a flush of an entry written over bytes the
// file already has waits for those bytes alone, while one that makes the
// file longer also waits for the file system to record its new size and
// blocks.
constexpr uint64_t kGrowth = 1u << 20;

uint32_t checksum(const uint8_t* p, size_t n, uint32_t h = 2166136261u) {   // FNV-1a
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
  return h;
}

uint64_t start_hash(const std::string& start) {   // FNV-1a, 64 bits
  uint64_t h = 14695981039346656037ull;
  for (unsigned char c : start) h = (h ^ c) * 1099511628211ull;
  return h;
}

void encode_body(const JournalContents& c, std::vector<uint8_t>* b) {
  auto put = [&](const void* p, size_t n) {
    const uint8_t* q = static_cast<const uint8_t*>(p);
    b->insert(b->end(), q, q + n);
  };
  uint8_t tmp[8];
  b->push_back(uint8_t(c.files.size()));
  for (const std::string& f : c.files) {
    put_le16(tmp, uint16_t(f.size()));
    put(tmp, 2);
    put(f.data(), f.size());
  }
  put_le32(tmp, uint32_t(c.entries.size()));
  put(tmp, 4);
  for (const JournalEntry& e : c.entries) {
    b->push_back(e.kind);
    b->push_back(e.file);
    put_le64(tmp, e.offset);
    put(tmp, 8);
    put_le32(tmp, uint32_t(e.bytes.size()));
    put(tmp, 4);
    put(e.bytes.data(), e.bytes.size());
  }
}

// False when the body is not whole.
bool decode_body(const uint8_t* p, const uint8_t* end, JournalContents* c) {
  auto take = [&](size_t n) -> const uint8_t* {
    if (size_t(end - p) < n) return nullptr;
    const uint8_t* q = p;
    p += n;
    return q;
  };
  const uint8_t* q = take(1);
  if (!q) return false;
  size_t nfiles = *q;
  for (size_t i = 0; i < nfiles; ++i) {
    const uint8_t* l = take(2);
    if (!l) return false;
    const uint8_t* name = take(get_le16(l));
    if (!name) return false;
    c->files.emplace_back(reinterpret_cast<const char*>(name), get_le16(l));
  }
  q = take(4);
  if (!q) return false;
  uint32_t nentries = get_le32(q);
  for (uint32_t i = 0; i < nentries; ++i) {
    const uint8_t* h = take(14);
    if (!h) return false;
    JournalEntry e;
    e.kind = h[0];
    e.file = h[1];
    e.offset = get_le64(h + 2);
    uint32_t n = get_le32(h + 10);
    const uint8_t* bytes = take(n);
    if (!bytes || e.file >= c->files.size()) return false;
    e.bytes.assign(bytes, bytes + n);
    c->entries.push_back(std::move(e));
  }
  return true;
}

uint64_t new_salt() {
  std::random_device random;
  return (uint64_t(random()) << 32) ^ random() ^ uint64_t(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace

std::string journal_path(const std::string& data_path) { return data_path + ".jnl"; }

// The redo log's head (volatile: written at every change, flushed with
// the entries) and its header (written only when the log is emptied).
struct Journal::LogHead {
  uint64_t applied = kLogStart;   // entries before this are written in place
  uint64_t end = kLogStart;       // entries end here
  uint64_t start = 0;             // the system start of the last writer
  uint64_t salt = 0;
  bool head_valid = false;        // else only the header is known
};

Status Journal::ensure_open() {
  if (file_) return Status();
  return open_file(fs_, path_, OpenMode::kReadWriteOrNew, &file_);
}

Status Journal::commit(const JournalContents& c) {
  Status s = ensure_open();
  if (!s.ok()) return s;
  std::vector<uint8_t> b;
  b.reserve(4096);
  b.resize(kHead);
  encode_body(c, &b);
  std::memcpy(b.data(), kMagic, 4);
  put_le32(b.data() + 4, uint32_t(b.size() - kHead));
  put_le32(b.data() + 8, checksum(b.data() + kHead, b.size() - kHead));
  // Whatever redo log lay here is gone: its header goes too, so that its
  // old entries are never taken for a log again.
  if (b.size() < kLogHeaderAt + 4) b.resize(kLogHeaderAt + 4, 0);
  s = file_status(kWriteFile, file_->write_at(0, b));
  if (s.ok()) s = file_status(kReplaceFile, file_->sync());
  return s;
}

Status Journal::clear(bool flush) {
  if (!file_) {
    if (!fs_.exists(path_)) return Status();
    Status s = ensure_open();
    if (!s.ok()) return s;
  }
  // Flushed when asked: an undo journal that came back after a power
  // failure would undo a change already reported done.
  static const uint8_t zero[4] = {};
  Status s = file_status(kWriteFile, file_->write_at(0, zero));
  return s.ok() && flush ? file_status(kReplaceFile, file_->sync()) : s;
}

Status Journal::read(bool* valid, JournalContents* c) {
  *valid = false;
  *c = JournalContents();
  if (!file_ && !fs_.exists(path_)) return Status();
  Status s = ensure_open();
  if (!s.ok()) return s;
  uint8_t head[kHead];
  size_t got = 0;
  s = file_status(kReadFile, file_->read_at(0, head, &got));
  if (!s.ok() || got < kHead || std::memcmp(head, kMagic, 4) != 0) return s;
  if (get_le32(head + 4) > kMaxBody) return s;
  std::vector<uint8_t> b(kHead + size_t(get_le32(head + 4)));
  s = file_status(kReadFile, file_->read_at(0, b, &got));
  if (!s.ok() || got < b.size()) return s;
  size_t body = get_le32(b.data() + 4);
  if (body > got - kHead || checksum(b.data() + kHead, body) != get_le32(b.data() + 8)) return s;
  if (!decode_body(b.data() + kHead, b.data() + kHead + body, c)) {
    *c = JournalContents();
    return s;
  }
  *valid = true;
  return Status();
}

Status Journal::pending(bool* pending) {
  *pending = false;
  uint8_t head[4];
  auto busy = [&] { return std::memcmp(head, kMagic, 4) == 0 || std::memcmp(head, kApplying, 4) == 0; };
  if (head_view_ && head_view_->read(0, head).ok()) {
    *pending = busy();
    return Status();
  }
  if (!file_) {
    if (!fs_.exists(path_)) return Status();
    Status s = open_file(fs_, path_, OpenMode::kReadWrite, &file_);
    // None to be opened (gone since it was looked for): nothing pending.
    if (!s.ok() && !open_file(fs_, path_, OpenMode::kReadOnly, &file_).ok()) return Status();
  }
  uint8_t first[8] = {};
  size_t got = 0;
  Status s = file_status(kReadFile, file_->read_at(0, first, &got));
  std::memcpy(head, first, sizeof head);
  if (s.ok() && got == sizeof first && std::memcmp(first, kRemoved, sizeof first) == 0) {
    head_view_.reset();
    file_.reset();
    return Status();
  }
  *pending = s.ok() && got >= sizeof head && busy();
  // Once the file holds a head, later looks go through a view of it: the
  // file stays (at least this long) while the table is open anywhere.
  if (s.ok() && got >= sizeof head && !head_view_) head_view_ = file_->view(sizeof head);
  return s;
}

Status Journal::make_cleared() {
  if (file_ || fs_.exists(path_)) return Status();
  Status s = open_file(fs_, path_, OpenMode::kReadWriteOrNew, &file_);
  static const uint8_t zero[4] = {};
  if (s.ok()) s = file_status(kWriteFile, file_->write_at(0, zero));   // no sync: lost, it is only missing again
  return s;
}

Status Journal::remove() {
  if (file_) file_->write_at(0, kRemoved);
  head_view_.reset();
  known_size_ = 0;
  file_.reset();
  return file_status(kReplaceFile, fs_.remove(path_));
}

Status Journal::read_log_head(LogHead* h, bool* valid) {
  *h = LogHead();
  *valid = false;
  if (!file_ && !fs_.exists(path_)) return Status();
  Status s = ensure_open();
  if (!s.ok()) return s;
  uint8_t b[kLogHeaderAt + kLogHeaderSize];
  size_t got = 0;
  s = file_status(kReadFile, file_->read_at(0, b, &got));
  if (s.ok() && got >= sizeof kRemoved && std::memcmp(b, kRemoved, sizeof kRemoved) == 0) {
    head_view_.reset();   // removed meanwhile: the journal of that name now, made anew if need be
    file_.reset();
    known_size_ = 0;
    s = ensure_open();
    if (!s.ok()) return s;
    s = file_status(kReadFile, file_->read_at(0, b, &got));
  }
  if (!s.ok() || got < sizeof b || std::memcmp(b, kMagic, 4) == 0) return s;
  const uint8_t* header = b + kLogHeaderAt;
  if (std::memcmp(header, kLogMagic, 4) != 0 || checksum(header, 12) != get_le32(header + 12)) return s;
  *valid = true;
  h->salt = get_le64(header + 4);
  const uint8_t* head = b + kLogHeadAt;
  h->head_valid = std::memcmp(head, kHeadMagic, 4) == 0;
  if (h->head_valid) {
    h->applied = get_le64(head + 4);
    h->end = get_le64(head + 12);
    h->start = get_le64(head + 20);
    h->head_valid = h->applied >= kLogStart && h->end >= h->applied;
  }
  return Status();
}

Status Journal::write_log_head(const LogHead& h, bool applying) {
  uint8_t b[kLogHeadEnd] = {};
  if (applying) std::memcpy(b, kApplying, 4);
  std::memcpy(b + kLogHeadAt, kHeadMagic, 4);
  put_le64(b + kLogHeadAt + 4, h.applied);
  put_le64(b + kLogHeadAt + 12, h.end);
  put_le64(b + kLogHeadAt + 20, h.start);
  return file_status(kWriteFile, file_->write_at(0, b));
}

Status Journal::log_state(LogState* state) {
  *state = LogState();
  LogHead h;
  bool valid = false;
  Status s = read_log_head(&h, &valid);
  if (!s.ok() || !valid) return s;
  uint8_t word[4];
  size_t got = 0;
  s = file_status(kReadFile, file_->read_at(0, word, &got));
  if (!s.ok()) return s;
  const uint64_t here = start_hash(fs_.system_start());
  state->applying = got == 4 && std::memcmp(word, kApplying, 4) == 0;
  state->other_start = !h.head_valid || h.start != here || here == start_hash("");
  if (state->other_start) {
    // The head may be older than the entries on the disk: they tell.
    LoggedChange first;
    uint64_t next = 0;
    bool whole = false;
    s = read_entry(kLogStart, h.salt, &first, &next, &whole);
    state->empty = !s.ok() || !whole;
    state->bytes = state->empty ? 0 : next - kLogStart;
    return s;
  }
  state->empty = h.end <= kLogStart;
  state->bytes = h.end - kLogStart;
  return Status();
}

Status Journal::log_change(const JournalContents& change) {
  Status s = log_change_once(change);
  if (s.ok() || !file_ || (fs_.exists(path_) && file_->named_by(path_))) return s;
  // Removed by its last user on another path meanwhile (where sizes are
  // asked by name): the change goes into the journal of that name now.
  head_view_.reset();
  file_.reset();
  known_size_ = 0;
  return log_change_once(change);
}

Status Journal::log_change_once(const JournalContents& change) {
  Status s = ensure_open();
  if (!s.ok()) return s;
  LogHead h;
  bool valid = false;
  s = read_log_head(&h, &valid);
  if (!s.ok()) return s;
  if (!valid) {   // a log begins: its header goes with its first entry
    h = LogHead();
    h.salt = new_salt();
    uint8_t header[kLogHeaderSize];
    std::memcpy(header, kLogMagic, 4);
    put_le64(header + 4, h.salt);
    put_le32(header + 12, checksum(header, 12));
    s = file_status(kWriteFile, file_->write_at(kLogHeaderAt, header));
    if (!s.ok()) return s;
  } else if (!h.head_valid) {
    h.applied = h.end = kLogStart;
  }
  std::vector<uint8_t> b(kEntryHead);
  b.reserve(8192);
  encode_body(change, &b);
  const uint64_t start = start_hash(fs_.system_start());
  std::memcpy(b.data(), kEntryMagic, 4);
  put_le64(b.data() + 4, h.salt);
  put_le64(b.data() + 12, start);
  put_le32(b.data() + 20, uint32_t(b.size() - kEntryHead));
  uint32_t sum = checksum(b.data() + 4, 20);
  put_le32(b.data() + 24, checksum(b.data() + kEntryHead, b.size() - kEntryHead, sum));
  last_entry_at_ = h.end;
  last_entry_end_ = h.end + b.size();
  // The entry reaches the disk alone, in one flush of its own bytes (a new
  // log's header with it); then the head says it is being applied, which
  // is in the system's cache for every process at once and need not be on
  // the disk: after a power cut the entries themselves tell.
  // A log that begins or grows is flushed whole (its header, its new
  // zeros) with the entry.
  bool grew = false;
  s = make_room(last_entry_end_, &grew);
  const bool whole = !valid || grew;
  if (s.ok() && !whole) s = file_status(kReplaceFile, file_->write_through(h.end, b));
  if (s.ok() && whole) s = file_status(kWriteFile, file_->write_at(h.end, b));
  if (s.ok() && whole) s = file_status(kReplaceFile, file_->sync());
  if (!s.ok()) return s;
  h.applied = h.end;
  h.end = last_entry_end_;
  h.start = start;
  return write_log_head(h, true);
}

Status Journal::make_room(uint64_t end, bool* grew) {
  *grew = false;
  if (end <= known_size_) return Status();
  // Only beyond the end the file has now: another writer's entries may
  // lie past the size this one last knew.
  Status s = file_status(kReadFile, file_->size(&known_size_));
  if (!s.ok() || end <= known_size_) return s;
  const uint64_t grown = (end + kGrowth - 1) / kGrowth * kGrowth;
  std::vector<uint8_t> zeros(size_t(grown - known_size_), 0);
  s = file_status(kWriteFile, file_->write_at(known_size_, zeros));
  if (s.ok()) known_size_ = grown;
  *grew = s.ok();
  return s;
}

Status Journal::mark_applied() {
  if (!file_) return Status();
  LogHead h;
  h.applied = h.end = last_entry_end_;
  h.start = start_hash(fs_.system_start());
  return write_log_head(h, false);
}

Status Journal::void_last_change() {
  if (!file_ || last_entry_at_ < kLogStart) return Status();
  static const uint8_t zero[4] = {};
  Status s = file_status(kWriteFile, file_->write_at(last_entry_at_, zero));
  LogHead h;
  h.applied = h.end = last_entry_at_;
  h.start = start_hash(fs_.system_start());
  if (s.ok()) s = write_log_head(h, false);
  if (s.ok()) s = file_status(kReplaceFile, file_->sync());
  last_entry_end_ = last_entry_at_;
  return s;
}

Status Journal::read_entry(uint64_t at, uint64_t salt, LoggedChange* change, uint64_t* next, bool* valid) {
  *valid = false;
  uint8_t head[kEntryHead];
  size_t got = 0;
  Status s = file_status(kReadFile, file_->read_at(at, head, &got));
  if (!s.ok() || got < kEntryHead || std::memcmp(head, kEntryMagic, 4) != 0 || get_le64(head + 4) != salt) return s;
  const uint32_t body = get_le32(head + 20);
  if (body > kMaxBody) return s;
  std::vector<uint8_t> b(body);
  s = file_status(kReadFile, file_->read_at(at + kEntryHead, b, &got));
  if (!s.ok() || got < body) return s;
  if (checksum(b.data(), b.size(), checksum(head + 4, 20)) != get_le32(head + 24)) return s;
  *change = LoggedChange();
  if (!decode_body(b.data(), b.data() + b.size(), &change->change)) return s;
  change->other_start = get_le64(head + 12) != start_hash(fs_.system_start());
  *next = at + kEntryHead + body;
  *valid = true;
  return Status();
}

Status Journal::logged_changes(bool all, std::vector<LoggedChange>* out) {
  out->clear();
  LogHead h;
  bool valid = false;
  Status s = read_log_head(&h, &valid);
  if (!s.ok() || !valid) return s;
  // All: as far as whole entries of this log go (the head on the disk may
  // be older than they are). A dead writer's: after the applied mark.
  uint64_t at = all || !h.head_valid ? kLogStart : h.applied;
  const uint64_t stop = all || !h.head_valid ? UINT64_MAX : h.end;
  while (at < stop) {
    LoggedChange c;
    uint64_t next = 0;
    bool whole = false;
    s = read_entry(at, h.salt, &c, &next, &whole);
    if (!s.ok() || !whole) break;
    out->push_back(std::move(c));
    at = next;
  }
  last_entry_end_ = at;
  return s;
}

Status Journal::mark_applying() {
  Status s = ensure_open();
  return s.ok() ? file_status(kWriteFile, file_->write_at(0, kApplying)) : s;
}

Status Journal::sync_log() { return file_ ? file_status(kReplaceFile, file_->sync()) : Status(); }

Status Journal::reset_log() {
  Status s = ensure_open();
  if (!s.ok()) return s;
  uint8_t header[kLogHeaderSize];
  std::memcpy(header, kLogMagic, 4);
  put_le64(header + 4, new_salt());
  put_le32(header + 12, checksum(header, 12));
  s = file_status(kWriteFile, file_->write_at(kLogHeaderAt, header));
  LogHead h;
  h.start = start_hash(fs_.system_start());
  last_entry_at_ = last_entry_end_ = kLogStart;
  if (s.ok()) s = write_log_head(h, false);
  if (s.ok()) s = file_status(kReplaceFile, file_->sync());
  return s;
}

}  // namespace xbase
