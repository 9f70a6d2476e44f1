/*
 * Checks a data file, or one index against its data file, and appends what it finds as lines of
 * text. Both entry points go through open_data first, which parses the header and works out how
 * many records the file's size allows; a failure there ends the check. The index check then walks
 * the tree in key order, follows the free chain, and last goes through two tables filled on the
 * way, one per page and one per record. That order matters, since the last steps read what the
 * earlier ones marked.
 */
#include "xbase/check.h"

#include <cstring>
#include <functional>

#include "xbase/data_header.h"
#include "xbase/dbf_format.h"
#include "xbase/endian.h"
#include "xbase/index_header.h"
#include "xbase/index_page.h"
#include "xbase/journal.h"
#include "xbase/key_expression.h"
#include "xbase/ntx_format.h"

namespace xbase {
namespace {

constexpr size_t kMaxFindings = 40;

// Passes on the first 40 findings and only counts the rest. The destructor appends the closing
// line, so the list is complete once the Report is gone, and the vector must outlive it. With 43
// findings the list gets 40 lines and "... and 3 more findings".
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
  Status s = fs.open(path, OpenMode::kReadOnly, &d->file);
  if (s.ok()) s = d->file->size(&d->size);
  if (!s.ok()) {
    report.add(s.reason());
    return false;
  }
  // A file shorter than the limit is read whole. The parser is given `got` bytes, not the buffer's
  // size, so after a short read it does not take the zero filling for file content.
  std::vector<uint8_t> bytes(size_t(std::min<uint64_t>(d->size, 65536 + 32)));
  size_t got = 0;
  s = d->file->read_at(0, bytes, &got);
  if (s.ok()) s = parse_data_header(std::span<const uint8_t>(bytes.data(), got), d->size, &d->header);
  if (!s.ok()) {
    report.add(path + ": " + s.reason());
    return false;
  }
  // The loops and range tests below use this count, taken from the file's size, so a header count
  // that is too high does not widen them.
  d->count = records_that_fit(d->size, d->header);
  return true;
}

}  // namespace

void check_data_file(FileSystem& fs, const std::string& path, std::vector<std::string>* findings) {
  Report report(findings);
  DataFile d;
  if (!open_data(fs, path, &d, report)) return;
  const DataHeader& h = d.header;
  {
    Journal journal(fs, journal_path(path));
    bool valid = false;
    JournalContents j;
    if (journal.read(&valid, &j).ok() && valid)
      report.add(path + ": an interrupted write waits to be undone (" + journal.path() + ")");
  }
  if (h.count != d.count)
    report.add(path + ": header record count " + std::to_string(h.count) + ", the file holds " + std::to_string(d.count));
  // Where the records end. With a header of 97 bytes and 3 records of 20, that is 157: a size of
  // 157 passes, and so does 158 if the one extra byte is the end-of-file mark.
  uint64_t expected = h.header_length + uint64_t(d.count) * h.record_length;
  if (d.size != expected) {
    uint8_t last = 0;
    size_t got = 0;
    if (d.size == expected + 1) d.file->read_at(expected, std::span<uint8_t>(&last, 1), &got);
    if (!(d.size == expected + 1 && got == 1 && last == dbf::kEndOfFile))
      report.add(path + ": " + std::to_string(d.size - expected) + " bytes after the last whole record");
  }
  const size_t rl = h.record_length;
  // Whole records per read, within 256 KB; a longer record is read alone. With records of 100
  // bytes this is 2621, so 3000 records take one read of 2621 and one of 379.
  const uint32_t per_read = uint32_t(std::max<size_t>(1, 262144 / rl));
  std::vector<uint8_t> buf(per_read * rl);
  for (uint32_t r = 1; r <= d.count; r += per_read) {
    uint32_t n = std::min(per_read, d.count - r + 1);
    size_t got = 0;
    if (!d.file->read_at(h.header_length + uint64_t(r - 1) * rl, std::span<uint8_t>(buf.data(), n * rl), &got).ok() ||
        got < n * rl) {
      report.add(path + ": records from " + std::to_string(r) + " cannot be read");
      return;
    }
    for (uint32_t k = 0; k < n; ++k) {
      uint8_t flag = buf[k * rl];
      if (flag != dbf::kLive && flag != dbf::kDeleted)
        report.add(path + ": record " + std::to_string(r + k) + " has deletion flag " + std::to_string(flag));
    }
  }
}

void check_index(FileSystem& fs, const std::string& data_path, const std::string& index_path,
                 std::vector<std::string>* findings) {
  Report report(findings);
  DataFile d;
  if (!open_data(fs, data_path, &d, report)) return;
  const std::string& ip = index_path;
  std::unique_ptr<File> file;
  uint64_t size = 0;
  Status s = fs.open(ip, OpenMode::kReadOnly, &file);
  if (s.ok()) s = file->size(&size);
  if (!s.ok()) {
    report.add(s.reason());
    return;
  }
  uint8_t head[ntx::kPageSize];
  size_t got = 0;
  IndexHeader h;
  s = file->read_at(0, head, &got);
  if (s.ok()) s = parse_index_header(std::span<const uint8_t>(head, got), size, &h);
  if (!s.ok()) {
    report.add(ip + ": " + s.reason());
    return;
  }
  KeyExpression expr;
  s = KeyExpression::parse(h.expression, d.header.fields, &expr);
  if (!s.ok()) {
    report.add(ip + ": " + s.reason());
    return;
  }
  // Keys are built and compared in buffers of the header's key size below, so the expression must
  // give exactly that length.
  if (expr.size() != h.key_size) {
    report.add(ip + ": key length " + std::to_string(h.key_size) + " does not match " + expr.text() + " (" +
               std::to_string(expr.size()) + ")");
    return;
  }
  // Does not end the check: the division below drops the partial page, and a link into it counts
  // as outside the file.
  if (size % ntx::kPageSize != 0) report.add(ip + ": file size " + std::to_string(size) + " is not whole pages");
  const PageGeometry g = h.geometry();
  const uint64_t pages = size / ntx::kPageSize;
  std::vector<uint8_t> seen(size_t(pages), 0);   // 1 tree, 2 free
  // One slot more than there are records, so that record numbers, which start at 1, index it
  // directly.
  std::vector<uint8_t> times(size_t(d.count) + 1, 0);
  std::vector<uint8_t> prev_key, want(h.key_size), rec(d.header.record_length);
  bool have_prev = false;
  int leaf_depth = -1;
  uint64_t entries = 0;
  // Byte order, turned round for a descending index, so that a result above 0 means "wrong way
  // round" in both cases.
  auto cmp = [&](const uint8_t* a, const uint8_t* b) {
    int c = std::memcmp(a, b, h.key_size);
    return h.descending ? -c : c;
  };
  auto visit_key = [&](const uint8_t* key, uint32_t recno, uint32_t page_at) {
    ++entries;
    // Equal neighbours are in order. The comparison is with the key just before, not the highest
    // so far: of 1, 5, 3, 4 only 3 is reported.
    if (have_prev && cmp(prev_key.data(), key) > 0)
      report.add(ip + ": key of record " + std::to_string(recno) + " in page " + std::to_string(page_at) +
                 " is out of order");
    prev_key.assign(key, key + h.key_size);
    have_prev = true;
    if (recno == 0 || recno > d.count) {
      report.add(ip + ": names record " + std::to_string(recno) + ", beyond the data file's " + std::to_string(d.count));
      return;
    }
    // Stops at 2, which is enough to tell "more than once" and keeps the byte from wrapping back
    // to 0.
    if (times[recno] < 2) ++times[recno];
    size_t n = 0;
    if (!d.file->read_at(d.header.header_length + uint64_t(recno - 1) * d.header.record_length, rec, &n).ok() ||
        n < rec.size())
      return;
    expr.make_key(rec.data(), want.data());
    if (std::memcmp(want.data(), key, h.key_size) != 0)
      report.add(ip + ": key of record " + std::to_string(recno) + " differs from its fields");
  };
  // Visits a subtree in key order. Any page that fails a test is reported and its subtree left
  // out, so the pages and records below it can turn up again as orphans or as not indexed.
  std::function<void(uint32_t, int, bool)> walk = [&](uint32_t at, int depth, bool is_root) {
    if (depth > ntx::kMaxDepth) {
      report.add(ip + ": deeper than " + std::to_string(ntx::kMaxDepth) + " levels");
      return;
    }
    // Page 0 holds the header and is no valid target. This test must come before `seen` is indexed
    // with the page number.
    if (at % ntx::kPageSize != 0 || at < uint32_t(ntx::kPageSize) || at / ntx::kPageSize >= pages) {
      report.add(ip + ": page " + std::to_string(at) + " is outside the file");
      return;
    }
    if (seen[at / ntx::kPageSize]) {
      report.add(ip + ": page " + std::to_string(at) + " is reached twice (a loop or shared page)");
      return;
    }
    // Marked before the read, so a page that cannot be read still counts as part of the tree, and
    // a link back to it is caught.
    seen[at / ntx::kPageSize] = 1;
    uint8_t p[ntx::kPageSize];
    size_t n = 0;
    if (!file->read_at(at, p, &n).ok() || n < sizeof p) {
      report.add(ip + ": page " + std::to_string(at) + " cannot be read");
      return;
    }
    Status ps = page::check(p, g, size, at);
    if (!ps.ok()) {
      report.add(ip + ": " + ps.reason());
      return;
    }
    int count = page::count(p);
    if (!is_root && count < h.min_fill())
      report.add(ip + ": page " + std::to_string(at) + " holds " + std::to_string(count) + " keys, under half of " +
                 std::to_string(h.max_items));
    if (page::is_leaf(p)) {
      // The first leaf reached sets the depth that the other leaves are held to.
      if (leaf_depth < 0) leaf_depth = depth;
      else if (leaf_depth != depth)
        report.add(ip + ": leaf page " + std::to_string(at) + " at depth " + std::to_string(depth) + ", others at " +
                   std::to_string(leaf_depth));
      if (count == 0 && !is_root) report.add(ip + ": empty leaf page " + std::to_string(at));
      for (int i = 0; i < count; ++i) visit_key(page::key(p, i), page::recno(p, i), at);
      return;
    }
    if (count == 0) report.add(ip + ": interior page " + std::to_string(at) + " without keys");
    // Interior keys are entries of their own and lie between their children: with 2 keys the order
    // is child 0, key 0, child 1, key 1, child 2.
    for (int i = 0; i <= count; ++i) {
      walk(page::child(p, i), depth + 1, false);
      if (i < count) visit_key(page::key(p, i), page::recno(p, i), at);
    }
  };
  walk(h.root, 0, true);
  for (uint32_t at = h.free_head; at != 0;) {
    if (at % ntx::kPageSize != 0 || at / ntx::kPageSize >= pages || at < uint32_t(ntx::kPageSize)) {
      report.add(ip + ": free page " + std::to_string(at) + " is outside the file");
      break;
    }
    if (seen[at / ntx::kPageSize]) {
      report.add(ip + ": free page " + std::to_string(at) + (seen[at / ntx::kPageSize] == 1 ? " is in the tree" : " is on the free chain twice"));
      break;
    }
    seen[at / ntx::kPageSize] = 2;
    uint8_t p[ntx::kPageSize];
    size_t n = 0;
    if (!file->read_at(at, p, &n).ok() || n < sizeof p) break;
    int slot = get_le16(p + 2);
    // The link is read through the page's first slot. A slot that points outside the page gives 1,
    // which is no page boundary, so the next round reports it and stops.
    at = (slot >= 2 && slot + 4 <= ntx::kPageSize) ? get_le32(p + slot) : 1;
  }
  uint64_t orphans = 0;
  for (uint64_t i = 1; i < pages; ++i) orphans += seen[size_t(i)] == 0;
  if (orphans) report.add(ip + ": " + std::to_string(orphans) + " pages neither in the tree nor free");
  for (uint32_t r = 1; r <= d.count; ++r) {
    if (times[r] == 1) continue;
    if (times[r] == 0 && h.unique) continue;   // a unique index holds the first record of a key only
    report.add(ip + ": record " + std::to_string(r) + (times[r] == 0 ? " is not indexed" : " is indexed more than once"));
  }
}

}  // namespace xbase
