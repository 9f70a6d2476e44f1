/*
 * Checks a data file and its indexes in steps, collecting findings separately for the data file
 * and each index. TableCheck opens everything in its constructor; read_records then reads the
 * records once in file order, checks them and leaves a digest of each record's key in every open
 * IndexCheck. walk_index goes through one tree in key order and compares its keys with those
 * digests, so it needs read_records before it. The walk also marks pages and counts records, which
 * the free chain, orphan and record steps then use. take_findings comes last, as it destroys the
 * reports to complete their lists.
 */
#include "xbase/check/check.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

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

// The limit holds for each Report, so the data file and each index have 40 findings of their own
// and one bad index does not crowd out the others.
constexpr size_t kMaxFindings = 40;

// Findings over the limit are only counted, and the destructor turns the count into one last line.
// Do not copy a Report: each copy would add that line. The vector must still exist when the Report
// is destroyed.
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

// Fills `d` step by step and stops at the first failure with one finding. On false, `count` is
// still 0 and the header must not be used.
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

// The digest of a key: what a walk compares an index's key with, so that
// the records need not be read again in the index's order.
uint64_t digest_of(const uint8_t* key, size_t size) {
  return std::hash<std::string_view>{}(std::string_view(reinterpret_cast<const char*>(key), size));
}

// One index file of a check: its header and key, the digest of the key
// each record has (taken while the records are read in file order), then
// the walk in key order: the pages seen so far (in the tree or on the free
// chain), how often each record is indexed, and the key before the one
// visited.
class IndexCheck {
 public:
  IndexCheck(const DataFile& data, std::string path, std::vector<std::string>* findings)
      : report_(findings), data_(data), path_(std::move(path)) {}
  // The header and key expression; false after a finding that ends the check.
  bool open(FileSystem& fs);
  bool opened() const { return opened_; }
  const std::string& path() const { return path_; }
  // Takes the key of record `recno`, read in file order.
  void take_record(uint32_t recno, const uint8_t* record) {
    expression_.make_key(record, key_.data());
    digests_[recno] = digest_of(key_.data(), key_.size());
  }
  // The records from `recno` on were not read: their keys are not compared.
  void records_unread_from(uint32_t recno) { digested_ = std::min(digested_, recno - 1); }
  // The tree in key order: page links, balance, fill, order, keys;
  // `progress` is told the keys visited of the records the data file holds.
  void walk_tree(PassProgress progress) {
    progress_ = std::move(progress);
    tell(progress_, 0, data_.count);
    walk(header_.root, 0, true);
    tell(progress_, keys_, data_.count);
    progress_ = {};
  }
  void follow_free_chain();
  void count_orphans();
  void count_records();

 private:
  enum Seen : uint8_t { kUnseen = 0, kInTree = 1, kFree = 2 };
  void add(const std::string& what) { report_.add(path_ + ": " + what); }
  // Page 0 is refused because it holds the header. Since this also bounds the page number by
  // pages_, it must pass before seen_ is indexed.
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
  // Above 0 means that `a` belongs after `b` in this index's own direction; a descending index
  // only turns the sign.
  int compare(const uint8_t* a, const uint8_t* b) const {
    int c = std::memcmp(a, b, header_.key_size);
    return header_.descending ? -c : c;
  }

  Report report_;
  const DataFile& data_;
  std::string path_;
  PassProgress progress_;   // during the walk
  bool opened_ = false;
  uint64_t keys_ = 0;   // visited so far
  std::unique_ptr<File> file_;
  uint64_t size_ = 0;
  uint64_t pages_ = 0;
  IndexHeader header_;
  KeyExpression expression_;
  std::vector<uint8_t> seen_;      // per page
  std::vector<uint8_t> times_;     // per record, up to 2
  std::vector<uint64_t> digests_;  // per record, the digest of the key its fields make
  uint32_t digested_ = 0;          // the records whose digests were taken
  std::vector<uint8_t> prev_key_, key_;
  bool have_prev_ = false;
  int leaf_depth_ = -1;
};

// Findings on the unique flag and on a partial last page let the check go on; the others end it.
// opened_ is set last, once every table has its size, and the other steps rely on it.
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
  // The buffer is not cleared, so the byte is looked at only if the read got that far.
  if (got > size_t(ntx::kUniqueAt) && head[ntx::kUniqueAt] > 1)
    add("unique flag byte " + std::to_string(head[ntx::kUniqueAt]) + ", not 0 or 1");
  // key_ takes its size from the header while the expression writes into it, so the two lengths
  // must agree before any key is made.
  if (expression_.size() != header_.key_size) {
    add("key length " + std::to_string(header_.key_size) + " does not match " + expression_.text() + " (" +
        std::to_string(expression_.size()) + ")");
    return false;
  }
  if (size_ % ntx::kPageSize != 0) add("file size " + std::to_string(size_) + " is not whole pages");
  // Whole pages only: a file of two and a half pages has pages 0 and 1 here, and a link to page 2
  // is outside.
  pages_ = size_ / ntx::kPageSize;
  seen_.assign(size_t(pages_), kUnseen);
  // Both tables have an unused slot 0, so that a record number is its own index.
  times_.assign(size_t(data_.count) + 1, 0);
  digests_.assign(size_t(data_.count) + 1, 0);
  // Assumes that every record will be read. Walking before read_records would therefore compare
  // the keys with digests that are still 0.
  digested_ = data_.count;
  key_.resize(header_.key_size);
  opened_ = true;
  return true;
}

bool IndexCheck::read_page(uint32_t at, uint8_t* p) {
  size_t n = 0;
  return file_->read_at(at, std::span<uint8_t>(p, ntx::kPageSize), &n).ok() && n == size_t(ntx::kPageSize);
}

// The order of the tests matters. The depth limit bounds the recursion, inside() guards the index
// into seen_, and the mark is set before the read so that a page in the tree is not counted as an
// orphan when it cannot be read. page::check comes last, and only after it may `p` be taken apart.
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

// A refused page ends only its own subtree; the walk goes on with the parent's next key. Whatever
// lay below stays unseen, so one bad page can also bring findings about orphans and records not
// indexed.
void IndexCheck::walk(uint32_t at, int depth, bool is_root) {
  uint8_t p[ntx::kPageSize];
  if (!enter(at, depth, p)) return;
  const int count = page::count(p);
  // The root may hold fewer keys than the minimum, so it is exempt here and from the empty leaf
  // finding.
  if (!is_root && count < header_.min_fill())
    add("page " + std::to_string(at) + " holds " + std::to_string(count) + " keys, under half of " +
        std::to_string(header_.max_items));
  if (page::is_leaf(p)) return visit_leaf(p, at, depth, is_root);
  if (count == 0) add("interior page " + std::to_string(at) + " without keys");
  // There is one child more than there are keys. With 2 keys the order is child 0, key 0, child 1,
  // key 1, child 2, which is what lets visit_key compare neighbours across pages.
  for (int i = 0; i <= count; ++i) {
    walk(page::child(p, i), depth + 1, false);
    if (i < count) visit_key(page::key(p, i), page::recno(p, i), at);
  }
}

void IndexCheck::visit_leaf(const uint8_t* p, uint32_t at, int depth, bool is_root) {
  // The first leaf reached sets the depth for all. If that one is the odd leaf, the findings name
  // the others.
  if (leaf_depth_ < 0) leaf_depth_ = depth;
  else if (leaf_depth_ != depth)
    add("leaf page " + std::to_string(at) + " at depth " + std::to_string(depth) + ", others at " +
        std::to_string(leaf_depth_));
  const int count = page::count(p);
  if (count == 0 && !is_root) add("empty leaf page " + std::to_string(at));
  for (int i = 0; i < count; ++i) visit_key(page::key(p, i), page::recno(p, i), at);
}

void IndexCheck::visit_key(const uint8_t* key, uint32_t recno, uint32_t page_at) {
  // Counts every key visited, even one with a bad record number, and reports each 4096th to keep
  // the calls few. With duplicates the number can pass the data file's count.
  if (++keys_ % 4096 == 0) tell(progress_, keys_, data_.count);
  // Equal keys pass. prev_key_ then takes this key even if it was out of order, so of 1, 5, 3, 4
  // only 3 is reported.
  if (have_prev_ && compare(prev_key_.data(), key) > 0)
    add("key of record " + std::to_string(recno) + " in page " + std::to_string(page_at) + " is out of order");
  prev_key_.assign(key, key + header_.key_size);
  have_prev_ = true;
  // Must come before times_ and digests_ are indexed.
  if (recno == 0 || recno > data_.count) {
    add("names record " + std::to_string(recno) + ", beyond the data file's " + std::to_string(data_.count));
    return;
  }
  // Held at 2, because a byte counted on would wrap to 0 after 256 visits and read as "not
  // indexed".
  if (times_[recno] < 2) ++times_[recno];
  if (recno <= digested_ && digest_of(key, header_.key_size) != digests_[recno])
    add("key of record " + std::to_string(recno) + " differs from its fields");
}

// Runs after the walk, so that a free page which the tree also uses is recognised by its mark.
// Marking each page as it is passed also ends a chain that loops.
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
    // A slot that does not leave room for 4 bytes inside the page gives 1. That is no page
    // boundary, so inside() refuses it on the next round and the chain ends with a finding.
    at = (slot >= 2 && slot + 4 <= ntx::kPageSize) ? get_le32(p + slot) : 1;
  }
}

void IndexCheck::count_orphans() {
  uint64_t orphans = 0;
  // Starts at 1 because the header page belongs to neither the tree nor the chain. Needs both the
  // walk and the free chain done.
  for (uint64_t i = 1; i < pages_; ++i) orphans += seen_[size_t(i)] == kUnseen;
  if (orphans) add(std::to_string(orphans) + " pages neither in the tree nor free");
}

void IndexCheck::count_records() {
  for (uint32_t r = 1; r <= data_.count; ++r) {
    if (times_[r] == 1) continue;
    // Only absence is excused: a record found twice is reported for a unique index as well.
    if (times_[r] == 0 && header_.unique) continue;   // a unique index holds the first record of a key only
    add("record " + std::to_string(r) + (times_[r] == 0 ? " is not indexed" : " is indexed more than once"));
  }
}

// The records read once, in file order: each checked for the data file's
// findings (when `report` is given) and its keys taken for each open index.
// `progress` is told the records read of all.
void read_in_file_order(const DataFile& d, const std::string& path, Report* report, std::vector<IndexCheck*>& indexes,
                        const PassProgress& progress) {
  const DataHeader& h = d.header;
  const size_t rl = h.record_length;
  // As many whole records as fit in 256 KB, but at least one. Records of 100 bytes give 2621 per
  // read, so 3000 records take reads of 2621 and 379.
  const uint32_t per_read = uint32_t(std::max<size_t>(1, 262144 / rl));
  std::vector<uint8_t> buf(per_read * rl);
  tell(progress, 0, d.count);
  for (uint32_t r = 1; r <= d.count; r += per_read) {
    uint32_t n = std::min(per_read, d.count - r + 1);
    size_t got = 0;
    if (!d.file->read_at(h.header_length + uint64_t(r - 1) * rl, std::span<uint8_t>(buf.data(), n * rl), &got).ok() ||
        got < n * rl) {
      if (report) report->add(path + ": records from " + std::to_string(r) + " cannot be read");
      // Reading stops at the first failed block, so each index must learn where its digests end;
      // otherwise later keys would be compared with 0.
      for (IndexCheck* index : indexes) index->records_unread_from(r);
      return;
    }
    for (uint32_t k = 0; k < n; ++k) {
      const uint8_t* rec = buf.data() + k * rl;
      for (IndexCheck* index : indexes) index->take_record(r + k, rec);
      // Without a report the pass serves only the indexes, and the records' own content is not
      // looked at.
      if (!report) continue;
      if (rec[0] != dbf::kLive && rec[0] != dbf::kDeleted)
        report->add(path + ": record " + std::to_string(r + k) + " has deletion flag " + std::to_string(rec[0]));
      for (const Field& f : h.fields) {
        const std::string fault = field_content_fault(f, rec + f.offset);
        if (!fault.empty()) report->add(path + ": record " + std::to_string(r + k) + ", field " + f.name + ": " + fault);
      }
    }
    tell(progress, r + n - 1, d.count);
  }
}

// The data file's findings but for its records'.
void check_data_header(FileSystem& fs, const DataFile& d, const std::string& path, Report& report) {
  const DataHeader& h = d.header;
  {
    Journal journal(fs, journal_path(path));
    journal.set_reading_only(true);   // a check changes nothing
    bool valid = false;
    JournalContents j;
    if (journal.read(&valid, &j).ok() && valid)
      report.add(path + ": an interrupted write waits to be undone (" + journal.path() + ")");
    LogState log;
    // The log is looked at only when no interrupted write was found, so at most one of the two
    // findings appears.
    if (!valid && journal.log_state(&log).ok() && !log.empty && (log.applying || log.other_start))
      report.add(path + ": logged changes wait to be written into the files again (" + journal.path() + ")");
  }
  for (const Field& f : h.fields)
    if (!known_field_type(f.type))
      report.add(path + ": field " + f.name + " has type letter '" + std::string(1, f.type) + "', not C, N, D, L or M");
  if (h.count != d.count)
    report.add(path + ": header record count " + std::to_string(h.count) + ", the file holds " + std::to_string(d.count));
  // The end of the last whole record, worked out in 64 bits. A header of 97 bytes and 3 records of
  // 20 give 157; a size of 158 is accepted too if the last byte is the end-of-file mark.
  uint64_t expected = h.header_length + uint64_t(d.count) * h.record_length;
  if (d.size != expected) {
    uint8_t last = 0;
    size_t got = 0;
    if (d.size == expected + 1) d.file->read_at(expected, std::span<uint8_t>(&last, 1), &got);
    if (!(d.size == expected + 1 && got == 1 && last == dbf::kEndOfFile))
      report.add(path + ": " + std::to_string(d.size - expected) + " bytes after the last whole record");
  }
}

}  // namespace

struct TableCheck::Parts {
  DataFile data;
  bool data_open = false;
  std::vector<std::string> data_findings;
  std::unique_ptr<Report> data_report;   // into data_findings
  std::vector<std::unique_ptr<IndexCheck>> indexes;
  std::vector<std::vector<std::string>> index_findings;
};

TableCheck::TableCheck(FileSystem& fs, const std::string& data_path, const std::vector<std::string>& index_paths,
                       bool check_data)
    : fs_(fs), data_path_(data_path), check_data_(check_data), parts_(std::make_unique<Parts>()) {
  Parts& p = *parts_;
  // Sized once, before the loop: each IndexCheck keeps a pointer to its own element, and a later
  // resize could move them.
  p.index_findings.resize(index_paths.size());
  p.data_report = std::make_unique<Report>(&p.data_findings);
  p.data_open = open_data(fs, data_path, &p.data, *p.data_report);
  if (!p.data_open) return;
  for (size_t i = 0; i < index_paths.size(); ++i) {
    p.indexes.push_back(std::make_unique<IndexCheck>(p.data, index_paths[i], &p.index_findings[i]));
    // The result is not needed here. An index that fails to open keeps its place, so that numbers
    // still match index_paths, and the later steps skip it by opened().
    p.indexes.back()->open(fs);
  }
}

TableCheck::~TableCheck() = default;

void TableCheck::read_records(const Progress& progress) {
  Parts& p = *parts_;
  if (!p.data_open) return;
  std::vector<IndexCheck*> open;
  for (auto& index : p.indexes)
    if (index->opened()) open.push_back(index.get());
  // With no data findings asked for and no index open, nothing would use the records, so the pass
  // is saved.
  if (!check_data_ && open.empty()) return;
  if (check_data_) check_data_header(fs_, p.data, data_path_, *p.data_report);
  read_in_file_order(p.data, data_path_, check_data_ ? p.data_report.get() : nullptr, open,
                     progress_of_pass(progress, {data_path_, "records", 1, 1}));
}

void TableCheck::walk_index(size_t i, const Progress& progress) {
  if (i >= parts_->indexes.size()) return;   // the data file did not open: its findings say why
  IndexCheck& index = *parts_->indexes[i];
  if (!index.opened()) return;
  // The walk has to come first: the steps after it depend on its page marks and record counts.
  index.walk_tree(progress_of_pass(progress, {index.path(), "keys", 1, 1}));
  index.follow_free_chain();
  index.count_orphans();
  index.count_records();
}

size_t TableCheck::index_count() const { return parts_->indexes.size(); }

void TableCheck::take_findings(std::vector<std::string>* findings) {
  Parts& p = *parts_;
  // Destroying the reports adds their closing lines, so this must happen before the lists are
  // copied. Afterwards index_count() is 0 and walk_index does nothing.
  p.data_report.reset();   // each report is complete once it is gone
  p.indexes.clear();
  findings->insert(findings->end(), p.data_findings.begin(), p.data_findings.end());
  p.data_findings.clear();
  for (std::vector<std::string>& f : p.index_findings) {
    findings->insert(findings->end(), f.begin(), f.end());
    f.clear();
  }
}

void check_data_file(FileSystem& fs, const std::string& path, std::vector<std::string>* findings,
                     const Progress& progress) {
  TableCheck check(fs, path, {}, true);
  check.read_records(progress);
  check.take_findings(findings);
}

void check_index(FileSystem& fs, const std::string& data_path, const std::string& index_path,
                 std::vector<std::string>* findings, const Progress& progress) {
  // The data file's own checks are off, but if it cannot be opened that finding still reaches the
  // caller through take_findings.
  TableCheck check(fs, data_path, {index_path}, false);
  // The tree walk needs the digests from this pass; its progress is not passed on.
  check.read_records({});
  check.walk_index(0, progress);
  check.take_findings(findings);
}

}  // namespace xbase
