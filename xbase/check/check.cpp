#include "xbase/check/check.h"

#include <cstring>

#include "xbase/data_file/data_header.h"
#include "xbase/data_file/dbf_format.h"
#include "xbase/files/endian.h"
#include "xbase/check/field_check.h"
#include "xbase/index/index_header.h"
#include "xbase/index/index_page.h"
#include "xbase/journal/journal.h"
#include "xbase/index/key_expression.h"
#include "xbase/index/ntx_format.h"

namespace xbase {
namespace {

constexpr size_t kMaxFindings = 40;

class Report {
 public:
  explicit Report(std::vector<std::string>* out) : out_(out) {}
  void add(const std::string& what) {
    ++total_;
    if (total_ <= kMaxFindings) out_->push_back(what);
  }
  ~Report() {
    if (total_ > kMaxFindings) out_->push_back("... and " + std::to_string(total_ - kMaxFindings) + " more findings");
  }

 private:
  std::vector<std::string>* out_;
  size_t total_ = 0;
};

struct DataFile {
  std::unique_ptr<File> file;
  DataHeader header;
  uint64_t size = 0;
  uint32_t count = 0;   // what the file holds
};

bool open_data(FileSystem& fs, const std::string& path, DataFile* d, Report& report) {
  Status s = open_file(fs, path, OpenMode::kReadOnly, &d->file);
  if (s.ok()) s = file_status(kReadFile, d->file->size(&d->size));
  if (!s.ok()) {
    report.add(s.reason());
    return false;
  }
  std::vector<uint8_t> bytes(size_t(std::min<uint64_t>(d->size, 65536 + 32)));
  size_t got = 0;
  s = file_status(kReadFile, d->file->read_at(0, bytes, &got));
  if (s.ok()) s = parse_data_header(std::span<const uint8_t>(bytes.data(), got), d->size, &d->header);
  if (!s.ok()) {
    report.add(path + ": " + s.reason());
    return false;
  }
  d->count = records_that_fit(d->size, d->header);
  return true;
}

// The walk over one index file for check_index(): its header and key, the
// pages seen so far (in the tree or on the free chain), how often each
// record is indexed, and the key before the one visited.
class IndexCheck {
 public:
  IndexCheck(Report& report, const DataFile& data, const std::string& path, const Progress& progress)
      : report_(report), data_(data), path_(path), progress_(progress_of_pass(progress, {path, "keys", 1, 1})) {}
  // The header and key expression; false after a finding that ends the check.
  bool open(FileSystem& fs);
  // The tree in key order: page links, balance, fill, order, keys.
  void walk_tree() {
    tell(progress_, 0, data_.count);
    walk(header_.root, 0, true);
    tell(progress_, keys_, data_.count);
  }
  void follow_free_chain();
  void count_orphans();
  void count_records();

 private:
  enum Seen : uint8_t { kUnseen = 0, kInTree = 1, kFree = 2 };
  void add(const std::string& what) { report_.add(path_ + ": " + what); }
  bool inside(uint32_t at) const {
    return at % ntx::kPageSize == 0 && at >= uint32_t(ntx::kPageSize) && at / ntx::kPageSize < pages_;
  }
  bool read_page(uint32_t at, uint8_t* p);
  // Whether the page at `at` may be walked: inside the file, not seen
  // before, readable and sound.
  bool enter(uint32_t at, int depth, uint8_t* p);
  void walk(uint32_t at, int depth, bool is_root);
  void visit_leaf(const uint8_t* p, uint32_t at, int depth, bool is_root);
  void visit_key(const uint8_t* key, uint32_t recno, uint32_t page_at);
  int compare(const uint8_t* a, const uint8_t* b) const {
    int c = std::memcmp(a, b, header_.key_size);
    return header_.descending ? -c : c;
  }

  Report& report_;
  const DataFile& data_;
  const std::string& path_;
  const PassProgress progress_;   // keys visited of the records the data file holds
  uint64_t keys_ = 0;   // visited so far
  std::unique_ptr<File> file_;
  uint64_t size_ = 0;
  uint64_t pages_ = 0;
  IndexHeader header_;
  KeyExpression expression_;
  std::vector<uint8_t> seen_;    // per page
  std::vector<uint8_t> times_;   // per record, up to 2
  std::vector<uint8_t> prev_key_, want_, record_;
  bool have_prev_ = false;
  int leaf_depth_ = -1;
};

bool IndexCheck::open(FileSystem& fs) {
  Status s = open_file(fs, path_, OpenMode::kReadOnly, &file_);
  if (s.ok()) s = file_status(kReadFile, file_->size(&size_));
  if (!s.ok()) {
    report_.add(s.reason());
    return false;
  }
  uint8_t head[ntx::kPageSize];
  size_t got = 0;
  s = file_status(kReadFile, file_->read_at(0, head, &got));
  if (s.ok()) s = parse_index_header(std::span<const uint8_t>(head, got), size_, &header_);
  if (s.ok()) s = KeyExpression::parse(header_.expression, data_.header.fields, &expression_);
  if (!s.ok()) {
    add(s.reason());
    return false;
  }
  if (got > size_t(ntx::kUniqueAt) && head[ntx::kUniqueAt] > 1)
    add("unique flag byte " + std::to_string(head[ntx::kUniqueAt]) + ", not 0 or 1");
  if (expression_.size() != header_.key_size) {
    add("key length " + std::to_string(header_.key_size) + " does not match " + expression_.text() + " (" +
        std::to_string(expression_.size()) + ")");
    return false;
  }
  if (size_ % ntx::kPageSize != 0) add("file size " + std::to_string(size_) + " is not whole pages");
  pages_ = size_ / ntx::kPageSize;
  seen_.assign(size_t(pages_), kUnseen);
  times_.assign(size_t(data_.count) + 1, 0);
  want_.resize(header_.key_size);
  record_.resize(data_.header.record_length);
  return true;
}

bool IndexCheck::read_page(uint32_t at, uint8_t* p) {
  size_t n = 0;
  return file_->read_at(at, std::span<uint8_t>(p, ntx::kPageSize), &n).ok() && n == size_t(ntx::kPageSize);
}

bool IndexCheck::enter(uint32_t at, int depth, uint8_t* p) {
  if (depth > ntx::kMaxDepth) {
    add("deeper than " + std::to_string(ntx::kMaxDepth) + " levels");
    return false;
  }
  if (!inside(at)) {
    add("page " + std::to_string(at) + " is outside the file");
    return false;
  }
  if (seen_[at / ntx::kPageSize]) {
    add("page " + std::to_string(at) + " is reached twice (a loop or shared page)");
    return false;
  }
  seen_[at / ntx::kPageSize] = kInTree;
  if (!read_page(at, p)) {
    add("page " + std::to_string(at) + " cannot be read");
    return false;
  }
  Status s = page::check(p, header_.geometry(), size_, at);
  if (!s.ok()) add(s.reason());
  return s.ok();
}

void IndexCheck::walk(uint32_t at, int depth, bool is_root) {
  uint8_t p[ntx::kPageSize];
  if (!enter(at, depth, p)) return;
  const int count = page::count(p);
  if (!is_root && count < header_.min_fill())
    add("page " + std::to_string(at) + " holds " + std::to_string(count) + " keys, under half of " +
        std::to_string(header_.max_items));
  if (page::is_leaf(p)) return visit_leaf(p, at, depth, is_root);
  if (count == 0) add("interior page " + std::to_string(at) + " without keys");
  for (int i = 0; i <= count; ++i) {
    walk(page::child(p, i), depth + 1, false);
    if (i < count) visit_key(page::key(p, i), page::recno(p, i), at);
  }
}

void IndexCheck::visit_leaf(const uint8_t* p, uint32_t at, int depth, bool is_root) {
  if (leaf_depth_ < 0) leaf_depth_ = depth;
  else if (leaf_depth_ != depth)
    add("leaf page " + std::to_string(at) + " at depth " + std::to_string(depth) + ", others at " +
        std::to_string(leaf_depth_));
  const int count = page::count(p);
  if (count == 0 && !is_root) add("empty leaf page " + std::to_string(at));
  for (int i = 0; i < count; ++i) visit_key(page::key(p, i), page::recno(p, i), at);
}

void IndexCheck::visit_key(const uint8_t* key, uint32_t recno, uint32_t page_at) {
  if (++keys_ % 4096 == 0) tell(progress_, keys_, data_.count);
  if (have_prev_ && compare(prev_key_.data(), key) > 0)
    add("key of record " + std::to_string(recno) + " in page " + std::to_string(page_at) + " is out of order");
  prev_key_.assign(key, key + header_.key_size);
  have_prev_ = true;
  if (recno == 0 || recno > data_.count) {
    add("names record " + std::to_string(recno) + ", beyond the data file's " + std::to_string(data_.count));
    return;
  }
  if (times_[recno] < 2) ++times_[recno];
  size_t n = 0;
  const uint64_t offset = data_.header.header_length + uint64_t(recno - 1) * data_.header.record_length;
  if (!data_.file->read_at(offset, record_, &n).ok() || n < record_.size()) return;
  expression_.make_key(record_.data(), want_.data());
  if (std::memcmp(want_.data(), key, header_.key_size) != 0)
    add("key of record " + std::to_string(recno) + " differs from its fields");
}

void IndexCheck::follow_free_chain() {
  for (uint32_t at = header_.free_head; at != 0;) {
    if (!inside(at)) {
      add("free page " + std::to_string(at) + " is outside the file");
      return;
    }
    if (seen_[at / ntx::kPageSize]) {
      add("free page " + std::to_string(at) +
          (seen_[at / ntx::kPageSize] == kInTree ? " is in the tree" : " is on the free chain twice"));
      return;
    }
    seen_[at / ntx::kPageSize] = kFree;
    uint8_t p[ntx::kPageSize];
    if (!read_page(at, p)) return;
    const int slot = get_le16(p + 2);
    at = (slot >= 2 && slot + 4 <= ntx::kPageSize) ? get_le32(p + slot) : 1;
  }
}

void IndexCheck::count_orphans() {
  uint64_t orphans = 0;
  for (uint64_t i = 1; i < pages_; ++i) orphans += seen_[size_t(i)] == kUnseen;
  if (orphans) add(std::to_string(orphans) + " pages neither in the tree nor free");
}

void IndexCheck::count_records() {
  for (uint32_t r = 1; r <= data_.count; ++r) {
    if (times_[r] == 1) continue;
    if (times_[r] == 0 && header_.unique) continue;   // a unique index holds the first record of a key only
    add("record " + std::to_string(r) + (times_[r] == 0 ? " is not indexed" : " is indexed more than once"));
  }
}

}  // namespace

void check_data_file(FileSystem& fs, const std::string& path, std::vector<std::string>* findings,
                     const Progress& progress) {
  Report report(findings);
  DataFile d;
  if (!open_data(fs, path, &d, report)) return;
  const DataHeader& h = d.header;
  {
    Journal journal(fs, journal_path(path));
    journal.set_reading_only(true);   // a check changes nothing
    bool valid = false;
    JournalContents j;
    if (journal.read(&valid, &j).ok() && valid)
      report.add(path + ": an interrupted write waits to be undone (" + journal.path() + ")");
    LogState log;
    if (!valid && journal.log_state(&log).ok() && !log.empty && (log.applying || log.other_start))
      report.add(path + ": logged changes wait to be written into the files again (" + journal.path() + ")");
  }
  for (const Field& f : h.fields)
    if (!known_field_type(f.type))
      report.add(path + ": field " + f.name + " has type letter '" + std::string(1, f.type) + "', not C, N, D, L or M");
  if (h.count != d.count)
    report.add(path + ": header record count " + std::to_string(h.count) + ", the file holds " + std::to_string(d.count));
  uint64_t expected = h.header_length + uint64_t(d.count) * h.record_length;
  if (d.size != expected) {
    uint8_t last = 0;
    size_t got = 0;
    if (d.size == expected + 1) d.file->read_at(expected, std::span<uint8_t>(&last, 1), &got);
    if (!(d.size == expected + 1 && got == 1 && last == dbf::kEndOfFile))
      report.add(path + ": " + std::to_string(d.size - expected) + " bytes after the last whole record");
  }
  const size_t rl = h.record_length;
  const uint32_t per_read = uint32_t(std::max<size_t>(1, 262144 / rl));
  std::vector<uint8_t> buf(per_read * rl);
  const PassProgress records_read = progress_of_pass(progress, {path, "records", 1, 1});
  tell(records_read, 0, d.count);
  for (uint32_t r = 1; r <= d.count; r += per_read) {
    uint32_t n = std::min(per_read, d.count - r + 1);
    size_t got = 0;
    if (!d.file->read_at(h.header_length + uint64_t(r - 1) * rl, std::span<uint8_t>(buf.data(), n * rl), &got).ok() ||
        got < n * rl) {
      report.add(path + ": records from " + std::to_string(r) + " cannot be read");
      return;
    }
    for (uint32_t k = 0; k < n; ++k) {
      const uint8_t* rec = buf.data() + k * rl;
      if (rec[0] != dbf::kLive && rec[0] != dbf::kDeleted)
        report.add(path + ": record " + std::to_string(r + k) + " has deletion flag " + std::to_string(rec[0]));
      for (const Field& f : h.fields) {
        const std::string fault = field_content_fault(f, rec + f.offset);
        if (!fault.empty()) report.add(path + ": record " + std::to_string(r + k) + ", field " + f.name + ": " + fault);
      }
    }
    tell(records_read, r + n - 1, d.count);
  }
}

void check_index(FileSystem& fs, const std::string& data_path, const std::string& index_path,
                 std::vector<std::string>* findings, const Progress& progress) {
  Report report(findings);
  DataFile d;
  if (!open_data(fs, data_path, &d, report)) return;
  IndexCheck check(report, d, index_path, progress);
  if (!check.open(fs)) return;
  check.walk_tree();
  check.follow_free_chain();
  check.count_orphans();
  check.count_records();
}

}  // namespace xbase
