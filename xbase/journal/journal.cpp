#include "xbase/journal/journal.h"

#include <cstring>

#include "xbase/files/endian.h"

namespace xbase {
namespace {

constexpr uint8_t kMagic[4] = {'X', 'B', 'J', '1'};
constexpr size_t kHead = 12;

uint32_t checksum(const uint8_t* p, size_t n) {   // FNV-1a
  uint32_t h = 2166136261u;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 16777619u;
  return h;
}

constexpr char kJournalSuffix[] = ".jnl";

}  // namespace

std::string journal_path(const std::string& data_path) { return data_path + kJournalSuffix; }

namespace {

// A new journal is as open to others as its table's data file, so that
// every user who may change the table may write it.
Status made_like_its_table(FileSystem& fs, const std::string& path, Status made) {
  if (made.ok()) take_standing(fs, path, path.substr(0, path.size() - (sizeof kJournalSuffix - 1)));
  return made;
}

}  // namespace

Status Journal::ensure_open() {
  if (file_) return Status();
  if (fs_.exists(path_)) return open_file(fs_, path_, OpenMode::kReadWrite, &file_);
  return made_like_its_table(fs_, path_, open_file(fs_, path_, OpenMode::kCreate, &file_));
}

Status Journal::commit(const JournalContents& c) {
  Status s = ensure_open();
  if (!s.ok()) return s;
  std::vector<uint8_t> b;
  b.reserve(4096);
  b.resize(kHead);
  auto put = [&](const void* p, size_t n) {
    const uint8_t* q = static_cast<const uint8_t*>(p);
    b.insert(b.end(), q, q + n);
  };
  uint8_t tmp[8];
  b.push_back(uint8_t(c.files.size()));
  for (const std::string& f : c.files) {
    put_le16(tmp, uint16_t(f.size()));
    put(tmp, 2);
    put(f.data(), f.size());
  }
  put_le32(tmp, uint32_t(c.entries.size()));
  put(tmp, 4);
  for (const JournalEntry& e : c.entries) {
    b.push_back(e.kind);
    b.push_back(e.file);
    put_le64(tmp, e.offset);
    put(tmp, 8);
    put_le32(tmp, uint32_t(e.bytes.size()));
    put(tmp, 4);
    put(e.bytes.data(), e.bytes.size());
  }
  std::memcpy(b.data(), kMagic, 4);
  put_le32(b.data() + 4, uint32_t(b.size() - kHead));
  put_le32(b.data() + 8, checksum(b.data() + kHead, b.size() - kHead));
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
  if (get_le32(head + 4) > (64u << 20)) return s;
  std::vector<uint8_t> b(kHead + size_t(get_le32(head + 4)));
  s = file_status(kReadFile, file_->read_at(0, b, &got));
  if (!s.ok() || got < b.size()) return s;
  size_t body = get_le32(b.data() + 4);
  if (body > got - kHead || checksum(b.data() + kHead, body) != get_le32(b.data() + 8)) return s;
  const uint8_t* p = b.data() + kHead;
  const uint8_t* end = p + body;
  auto take = [&](size_t n) -> const uint8_t* {
    if (size_t(end - p) < n) return nullptr;
    const uint8_t* q = p;
    p += n;
    return q;
  };
  const uint8_t* q = take(1);
  if (!q) return s;
  size_t nfiles = *q;
  for (size_t i = 0; i < nfiles; ++i) {
    const uint8_t* l = take(2);
    if (!l) return s;
    const uint8_t* name = take(get_le16(l));
    if (!name) return s;
    c->files.emplace_back(reinterpret_cast<const char*>(name), get_le16(l));
  }
  q = take(4);
  if (!q) return s;
  uint32_t nentries = get_le32(q);
  for (uint32_t i = 0; i < nentries; ++i) {
    const uint8_t* h = take(14);
    if (!h) return s;
    JournalEntry e;
    e.kind = h[0];
    e.file = h[1];
    e.offset = get_le64(h + 2);
    uint32_t n = get_le32(h + 10);
    const uint8_t* bytes = take(n);
    if (!bytes || e.file >= c->files.size()) return s;
    e.bytes.assign(bytes, bytes + n);
    c->entries.push_back(std::move(e));
  }
  *valid = true;
  return Status();
}

Status Journal::pending(bool* pending) {
  *pending = false;
  uint8_t head[4];
  if (head_view_ && head_view_->read(0, head).ok()) {
    *pending = std::memcmp(head, kMagic, 4) == 0;
    return Status();
  }
  if (!file_) {
    if (!fs_.exists(path_)) return Status();
    Status s = open_file(fs_, path_, OpenMode::kReadWrite, &file_);
    if (!s.ok() && !open_file(fs_, path_, OpenMode::kReadOnly, &file_).ok()) return s;
  }
  size_t got = 0;
  Status s = file_status(kReadFile, file_->read_at(0, head, &got));
  *pending = s.ok() && got == sizeof head && std::memcmp(head, kMagic, 4) == 0;
  // Once the file holds a head, later looks go through a view of it: the
  // file stays (at least this long) while the table is open anywhere.
  if (s.ok() && got == sizeof head && !head_view_) head_view_ = file_->view(sizeof head);
  return s;
}

Status Journal::make_cleared() {
  if (file_ || fs_.exists(path_)) return Status();
  Status s = made_like_its_table(fs_, path_, open_file(fs_, path_, OpenMode::kReadWriteOrNew, &file_));
  static const uint8_t zero[4] = {};
  if (s.ok()) s = file_status(kWriteFile, file_->write_at(0, zero));   // no sync: lost, it is only missing again
  return s;
}

Status Journal::remove() {
  head_view_.reset();
  file_.reset();
  return file_status(kReplaceFile, fs_.remove(path_));
}

}  // namespace xbase
