/*
 * Sorts index keys within a memory limit and writes them out as a finished B-tree, bottom-up and
 * without ever going back to a page. KeyCollector takes entries through add(), spills sorted runs
 * to a scratch file when memory fills, and after finish() hands them back in index order through
 * next(). The number of keys fixes the shape of the tree before its first page is written, so that
 * count must match what next() delivers. Pages go out from the second page of the file on, and the
 * header follows once the root's offset is known.
 */
#include "xbase/index/index_build.h"

#include <algorithm>
#include <cstring>

#include "xbase/files/endian.h"
#include "xbase/index/index_page.h"
#include "xbase/index/ntx_format.h"

namespace xbase {

// An entry is the key followed by its record number in four little-endian bytes. A limit below 64
// KiB is raised to that, so runs do not become tiny.
KeyCollector::KeyCollector(int key_size, bool descending, size_t memory_limit, FileSystem& fs,
                           std::string spill_path)
    : key_size_(key_size),
      descending_(descending),
      entry_size_(size_t(key_size) + 4),
      memory_limit_(std::max<size_t>(memory_limit, 64 * 1024)),
      fs_(&fs),
      spill_path_(std::move(spill_path)) {}

// The scratch file exists only if something was spilled. It is let go before its name is removed,
// since some systems refuse to remove an open file.
KeyCollector::~KeyCollector() {
  if (spill_) {
    spill_.reset();
    fs_->remove(spill_path_);
  }
}

// Compares key bytes as unsigned values and leaves the record number out. Entries with equal keys
// are less in neither direction, so callers must break the tie themselves.
bool KeyCollector::less(const uint8_t* a, const uint8_t* b) const {
  int c = std::memcmp(a, b, size_t(key_size_));
  return descending_ ? c > 0 : c < 0;
}

Status KeyCollector::add(const uint8_t* key, uint32_t recno) {
  size_t at = entries_.size();
  entries_.resize(at + entry_size_);
  std::memcpy(&entries_[at], key, size_t(key_size_));
  put_le32(&entries_[at + size_t(key_size_)], recno);
  ++total_;
  // Counts the sort's order_ array as well as the entries, because sort_memory() needs both at
  // once.
  if (entries_.size() + entries_.size() / entry_size_ * kSortedBytes >= memory_limit_) return spill();
  return Status();
}

// Packs the first eight key bytes, most significant first, so that comparing two integers gives
// the same answer as memcmp on those bytes. A shorter key is padded with zeros: the two bytes 41
// 42 become 0x4142000000000000. For a descending index the bits are inverted, so a smaller head
// still means earlier.
uint64_t KeyCollector::head_of(const uint8_t* key) const {
  uint64_t head = 0;
  for (int i = 0; i < 8; ++i) head = head << 8 | (i < key_size_ ? key[i] : 0);
  return descending_ ? ~head : head;
}

// Sorts small records of head and entry number instead of moving the entries. Most comparisons can
// end at the head; only equal heads look at the key bytes from the ninth on.
void KeyCollector::sort_memory() {
  const size_t n = entries_.size() / entry_size_;
  const uint8_t* base = entries_.data();
  order_.resize(n);
  for (size_t i = 0; i < n; ++i) order_[i] = Sorted{head_of(base + i * entry_size_), uint32_t(i)};
  const size_t rest = key_size_ > 8 ? size_t(key_size_) - 8 : 0;
  // Equal keys keep record order (entries came in record order).
  std::sort(order_.begin(), order_.end(), [&](const Sorted& a, const Sorted& b) {
    if (a.head != b.head) return a.head < b.head;
    int c = rest ? std::memcmp(base + a.entry * entry_size_ + 8, base + b.entry * entry_size_ + 8, rest) : 0;
    if (descending_) c = -c;
    return c != 0 ? c < 0 : a.entry < b.entry;
  });
}

// Writes the entries in memory as one sorted run at the end of the scratch file, then empties
// memory for the next ones. Runs are numbered in the order they were filled, which comes_after()
// relies on.
Status KeyCollector::spill() {
  if (!spill_) {
    Status s = open_file(*fs_, spill_path_, OpenMode::kCreate, &spill_);
    if (!s.ok()) return s;
  }
  sort_memory();
  Run run;
  run.offset = spill_end_;
  run.count = order_.size();
  std::vector<uint8_t> out;   // written in pieces of 64 KiB
  out.reserve(65536 + entry_size_);
  // Goes one step past the last entry, so that the final pass writes whatever is left in the
  // buffer.
  for (size_t i = 0; i <= order_.size(); ++i) {
    if (i < order_.size()) {
      const uint8_t* e = &entries_[order_[i].entry * entry_size_];
      out.insert(out.end(), e, e + entry_size_);
    }
    if (out.size() < 65536 && i < order_.size()) continue;
    Status s = file_status(kWriteFile, spill_->write_at(spill_end_, out));
    if (!s.ok()) return s;
    spill_end_ += out.size();
    out.clear();
  }
  runs_.push_back(std::move(run));
  entries_.clear();
  // clear() alone keeps the capacity; this asks for the memory back, as the merge needs buffers of
  // its own.
  entries_.shrink_to_fit();
  order_.clear();
  order_.shrink_to_fit();
  return Status();
}

// Loads the next piece of a run, at least one entry however long the key. With 14-byte entries a
// piece holds 4681 of them, so a run of 10000 is read as 4681, 4681 and 638. run.taken counts
// entries loaded, not entries handed out.
Status KeyCollector::refill(Run& run) {
  uint64_t want = std::min<uint64_t>(run.count - run.taken, std::max<size_t>(1, 65536 / entry_size_));
  run.buf.resize(size_t(want) * entry_size_);
  size_t got = 0;
  Status s = file_status(kReadFile, spill_->read_at(run.offset + run.taken * entry_size_, run.buf, &got));
  if (!s.ok()) return s;
  if (got < run.buf.size()) return Status(kReadFile, "sort scratch file " + spill_path_ + " cut short");
  run.at = 0;
  run.held = size_t(want);
  run.taken += want;
  return Status();
}

// The standard heap keeps its greatest element on top, so ordering by "comes after" puts the
// earliest key there. Between equal keys the lower run wins; it was filled earlier, so equal keys
// leave in the order they were added.
bool KeyCollector::comes_after(size_t a, size_t b) const {
  const uint8_t* key_a = &runs_[a].buf[runs_[a].at * entry_size_];
  const uint8_t* key_b = &runs_[b].buf[runs_[b].at * entry_size_];
  if (less(key_b, key_a)) return true;
  return !less(key_a, key_b) && a > b;
}

// Must run after the last add() and before the first next(). Without runs the entries are sorted
// and served from memory; otherwise the remainder becomes one more run, so the merge has a single
// kind of source.
Status KeyCollector::finish() {
  if (runs_.empty()) {
    sort_memory();
    next_in_memory_ = 0;
    return Status();
  }
  if (!entries_.empty()) {
    Status s = spill();
    if (!s.ok()) return s;
  }
  for (size_t r = 0; r < runs_.size(); ++r) {
    Status s = refill(runs_[r]);
    if (!s.ok()) return s;
    if (runs_[r].held > 0) heap_.push_back(r);
  }
  std::make_heap(heap_.begin(), heap_.end(), [this](size_t a, size_t b) { return comes_after(a, b); });
  return Status();
}

// The key returned points into the collector's own buffers and holds only until the next call.
Status KeyCollector::next(const uint8_t** key, uint32_t* recno) {
  if (runs_.empty()) {
    if (next_in_memory_ >= order_.size()) return Status(kInternal, "key collector read past its end");
    const uint8_t* e = &entries_[order_[next_in_memory_++].entry * entry_size_];
    *key = e;
    *recno = get_le32(e + key_size_);
    return Status();
  }
  const auto after = [this](size_t a, size_t b) { return comes_after(a, b); };
  // The run that gave the previous entry had used up its buffer and is out of the heap. It must be
  // back before the smallest key is chosen, or its keys would come too late.
  if (pending_refill_ != SIZE_MAX) {
    Status s = refill(runs_[pending_refill_]);
    if (!s.ok()) return s;
    heap_.push_back(pending_refill_);
    std::push_heap(heap_.begin(), heap_.end(), after);
    pending_refill_ = SIZE_MAX;
  }
  if (heap_.empty()) return Status(kInternal, "key collector read past its end");
  std::pop_heap(heap_.begin(), heap_.end(), after);
  const size_t best = heap_.back();
  heap_.pop_back();
  Run& run = runs_[best];
  const uint8_t* e = &run.buf[run.at * entry_size_];
  *key = e;
  *recno = get_le32(e + key_size_);
  ++run.at;
  // The entry stays readable until the next call: refill only then.
  if (run.at < run.held) {
    heap_.push_back(best);
    std::push_heap(heap_.begin(), heap_.end(), after);
  } else if (run.taken < run.count) {
    pending_refill_ = best;
  }
  return Status();
}

namespace {

// How many items (keys in leaves, children above) each node of a level
// gets: `nodes` nodes sharing `total` as evenly as possible.
struct LevelPlan {
  uint64_t nodes = 0;
  uint64_t total = 0;
  // The first total % nodes nodes take one more: 10 items over 3 nodes give 4, 3 and 3.
  uint64_t size_of(uint64_t i) const { return total / nodes + (i < total % nodes ? 1 : 0); }
};

// Streams pages to the file through a buffer.
class PageWriter {
 public:
  explicit PageWriter(File& file) : file_(file) {}
  uint32_t next_offset() const { return uint32_t(next_); }
  Status put(const uint8_t* page) {
    buf_.insert(buf_.end(), page, page + ntx::kPageSize);
    next_ += ntx::kPageSize;
    if (buf_.size() >= 256 * ntx::kPageSize) return drain();
    return Status();
  }
  Status drain() {
    if (buf_.empty()) return Status();
    Status s = file_status(kWriteFile, file_.write_at(written_, buf_));
    written_ += buf_.size();
    buf_.clear();
    return s;
  }

 private:
  File& file_;
  std::vector<uint8_t> buf_;
  // Starts one page in, leaving the first page for the header. next_ runs ahead of written_ by
  // what is buffered, so a page's offset is known before it is written.
  uint64_t next_ = ntx::kPageSize;
  uint64_t written_ = ntx::kPageSize;
};

// Plans the levels of a tree of `keys` keys, `max` to a page: L leaves take
// keys - L + 1 keys; the L - 1 others separate them one level up, and so on
// until one node remains.
std::vector<LevelPlan> plan_levels(uint64_t keys, uint64_t max) {
  std::vector<LevelPlan> plan;
  const uint64_t leaves = (keys + 1 + max) / (max + 1);
  plan.push_back({leaves, keys - leaves + 1});
  for (uint64_t children = leaves; children > 1;) {
    const uint64_t nodes = children <= max + 1 ? 1 : (children + max) / (max + 1);
    plan.push_back({nodes, children});
    children = nodes;
  }
  return plan;
}

// Writes a planned tree bottom-up as the keys come in order: each level has
// one open page that fills to its planned size and then goes to the file,
// its offset becoming a child one level up.
class TreeWriter {
 public:
  TreeWriter(File& file, const PageGeometry& g, std::vector<LevelPlan> plan)
      : out_(file), g_(g), plan_(std::move(plan)), open_(plan_.size(), std::vector<uint8_t>(ntx::kPageSize)),
        node_no_(plan_.size(), 0), filled_(plan_.size(), 0) {
    for (auto& p : open_) page::init(p.data(), g_);
  }

  // A key that finds its leaf at the planned size does not start the next leaf; it goes up as the
  // separator after the closed one. With 5 keys and 4 to a page, keys 1 and 2 fill a leaf, key 3
  // goes to the root, and 4 and 5 fill the second leaf.
  Status add_key(const uint8_t* key, uint32_t recno) {
    if (filled_[0] < plan_[0].size_of(node_no_[0])) {
      page::append(open_[0].data(), g_, 0, recno, key);
      ++filled_[0];
      return Status();
    }
    uint32_t leaf;
    Status s = close_page(0, &leaf);
    return s.ok() ? place(1, leaf, key, recno) : s;
  }

  Status finish(uint32_t* root, uint64_t* end) {
    uint32_t leaf;
    Status s = close_page(0, &leaf);
    // The last leaf has no key after it. It completes the last node of every level, so this one
    // call closes all of them up to the root.
    if (s.ok()) s = place(1, leaf, nullptr, 0);
    if (s.ok()) s = out_.drain();
    *root = root_;
    *end = out_.next_offset();
    return s;
  }

 private:
  // The open page of `level` goes to the file at *offset; a fresh one opens.
  Status close_page(size_t level, uint32_t* offset) {
    *offset = out_.next_offset();
    Status s = out_.put(open_[level].data());
    page::init(open_[level].data(), g_);
    ++node_no_[level];
    filled_[level] = 0;
    return s;
  }

  // Adds a finished child below level `level` together with the key that
  // follows it (or none at the very end), closing full pages upwards.
  Status place(size_t level, uint32_t child, const uint8_t* key, uint32_t recno) {
    for (;; ++level) {
      uint8_t* p = open_[level].data();
      ++filled_[level];
      // Sizes here count children. Each child but the last is stored with the key that follows it.
      if (filled_[level] < plan_[level].size_of(node_no_[level])) {
        if (key == nullptr) return Status(kInternal, "index build plan does not add up");
        page::append(p, g_, child, recno, key);
        return Status();
      }
      // The last child goes in the slot past the last key. The key that came with it has no room
      // here and moves up with the closed page, which is the child for the next round.
      page::set_child(p, page::count(p), child);
      Status s = close_page(level, &child);
      if (!s.ok()) return s;
      if (level + 1 == plan_.size()) {
        root_ = child;
        return Status();
      }
    }
  }

  PageWriter out_;
  const PageGeometry g_;
  // Declared before open_, node_no_ and filled_, whose initializers take their size from it.
  const std::vector<LevelPlan> plan_;
  std::vector<std::vector<uint8_t>> open_;   // the page being filled, per level
  // Per level, the number of the page being filled and what it holds so far: keys in a leaf,
  // children above.
  std::vector<uint64_t> node_no_, filled_;
  uint32_t root_ = 0;
};

// Keys written between two tellings of the progress.
constexpr uint64_t kKeysPerTelling = 4096;

// All the keys fit one page: the tree is a single leaf, its root.
Status build_root_leaf(File& file, const PageGeometry& g, KeyCollector& keys, uint32_t* root, uint64_t* end) {
  PageWriter out(file);
  std::vector<uint8_t> page(ntx::kPageSize);
  page::init(page.data(), g);
  for (uint64_t i = 0; i < keys.size(); ++i) {
    const uint8_t* key;
    uint32_t recno;
    Status s = keys.next(&key, &recno);
    if (!s.ok()) return s;
    page::append(page.data(), g, 0, recno, key);
  }
  *root = out.next_offset();
  Status s = out.put(page.data());
  if (s.ok()) s = out.drain();
  *end = uint64_t(*root) + ntx::kPageSize;
  return s;
}

}  // namespace

// Expects a collector on which finish() has been called. *end is the offset just past the last
// page written.
Status build_tree(File& file, const IndexHeader& header, KeyCollector& keys, uint32_t* root, uint64_t* end,
                  const PassProgress& progress) {
  const PageGeometry g = header.geometry();
  const uint64_t all = keys.size();
  // Also covers an index without keys, whose root is an empty leaf. TreeWriter needs a level above
  // the leaves, which more than max_items keys guarantee.
  if (all <= uint64_t(g.max_items)) {
    Status s = build_root_leaf(file, g, keys, root, end);
    if (s.ok()) tell(progress, all, all);
    return s;
  }
  TreeWriter tree(file, g, plan_levels(all, uint64_t(g.max_items)));
  for (uint64_t i = 0; i < all; ++i) {
    const uint8_t* key;
    uint32_t recno;
    Status s = keys.next(&key, &recno);
    if (s.ok()) s = tree.add_key(key, recno);
    if (!s.ok()) return s;
    if ((i + 1) % kKeysPerTelling == 0) tell(progress, i + 1, all);
  }
  Status s = tree.finish(root, end);
  if (s.ok()) tell(progress, all, all);
  return s;
}

Status write_index_pages(File& file, std::span<const uint8_t> header_page, IndexHeader h, KeyCollector& keys,
                         const PassProgress& progress, bool start_writing) {
  uint32_t root = 0;
  uint64_t end = 0;
  Status s = build_tree(file, h, keys, &root, &end, progress);
  // Cuts off whatever a longer earlier content left behind the new tree.
  if (s.ok()) s = file_status(kWriteFile, file.truncate(end));
  h.root = root;
  h.free_head = 0;
  std::vector<uint8_t> page(ntx::kPageSize, 0);
  // The given page is laid down first and the header's fields encoded over it, so bytes the
  // encoding does not touch are kept. The free chain is emptied, as every page after the header
  // belongs to the new tree.
  std::copy_n(header_page.begin(), std::min<size_t>(header_page.size(), page.size()), page.begin());
  encode_index_header(h, page.data());
  // After any failure above this write is skipped, so the header never receives the root of a tree
  // that was not finished.
  if (s.ok()) s = file_status(kWriteFile, file.write_at(0, page));
  if (s.ok() && start_writing) file.start_sync();
  return s;
}

Status write_index_file(File& file, std::span<const uint8_t> header_page, IndexHeader h, KeyCollector& keys,
                        const PassProgress& progress) {
  Status s = write_index_pages(file, header_page, h, keys, progress);
  if (s.ok()) s = file_status(kReplaceFile, file.sync());
  return s;
}

}  // namespace xbase
