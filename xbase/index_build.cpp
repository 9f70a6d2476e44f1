#include "xbase/index_build.h"

#include <algorithm>
#include <cstring>

#include "xbase/index_page.h"
#include "xbase/ntx_format.h"

namespace xbase {

void KeyCollector::add(const uint8_t* key, uint32_t recno) {
  keys_.insert(keys_.end(), key, key + key_size_);
  recnos_.push_back(recno);
}

void KeyCollector::sort(bool descending) {
  order_.resize(recnos_.size());
  for (size_t i = 0; i < order_.size(); ++i) order_[i] = uint32_t(i);
  const uint8_t* base = keys_.data();
  size_t ks = size_t(key_size_);
  std::stable_sort(order_.begin(), order_.end(), [=](uint32_t a, uint32_t b) {
    int c = std::memcmp(base + a * ks, base + b * ks, ks);
    return descending ? c > 0 : c < 0;
  });
}

namespace {

// How many items (keys in leaves, children above) each node of a level
// gets: `nodes` nodes sharing `total` as evenly as possible.
struct LevelPlan {
  uint64_t nodes = 0;
  uint64_t total = 0;
  // The first total % nodes nodes take one item more than the rest: 8 items over 3 nodes give 3, 3
  // and 2. There must be at least one node.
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
    Status s = file_.write_at(written_, buf_);
    written_ += buf_.size();
    buf_.clear();
    return s;
  }

 private:
  File& file_;
  std::vector<uint8_t> buf_;
  // Both positions start one page in, leaving the header page untouched.
  uint64_t next_ = ntx::kPageSize;
  uint64_t written_ = ntx::kPageSize;
};

}  // namespace

Status build_tree(File& file, const IndexHeader& header, const KeyCollector& keys, uint32_t* root, uint64_t* end) {
  const PageGeometry g = header.geometry();
  const uint64_t max = uint64_t(g.max_items);
  const uint64_t n = keys.size();
  PageWriter out(file);
  std::vector<uint8_t> page(ntx::kPageSize);
  if (n <= max) {   // one root leaf
    page::init(page.data(), g);
    for (uint64_t i = 0; i < n; ++i) page::insert(page.data(), g, int(i), 0, keys.recno(i), keys.key(i));
    *root = out.next_offset();
    Status s = out.put(page.data());
    if (s.ok()) s = out.drain();
    *end = uint64_t(*root) + ntx::kPageSize;
    return s;
  }
  // Plan the levels: L leaves take n - L + 1 keys; the L - 1 others separate
  // them one level up, and so on until one node remains.
  std::vector<LevelPlan> plan;
  uint64_t leaves = (n + 1 + max) / (max + 1);
  plan.push_back({leaves, n - leaves + 1});
  uint64_t children = leaves;
  while (children > 1) {
    uint64_t nodes = children <= max + 1 ? 1 : (children + max) / (max + 1);
    plan.push_back({nodes, children});
    children = nodes;
  }
  const size_t levels = plan.size();
  std::vector<std::vector<uint8_t>> open(levels, std::vector<uint8_t>(ntx::kPageSize));
  std::vector<uint64_t> node_no(levels, 0), filled(levels, 0);
  for (auto& p : open) page::init(p.data(), g);

  // Adds a finished child below level `level` together with the key that
  // follows it (or none at the very end), closing full nodes upwards.
  auto place = [&](size_t level, uint32_t child, const uint8_t* key, uint32_t recno) -> Status {
    for (;; ++level) {
      uint8_t* p = open[level].data();
      ++filled[level];
      if (filled[level] < plan[level].size_of(node_no[level])) {
        if (key == nullptr) return Status(kInternal, "index build plan does not add up");
        page::insert(p, g, page::count(p), child, recno, key);
        return Status();
      }
      page::set_child(p, page::count(p), child);
      child = out.next_offset();
      Status s = out.put(p);
      if (!s.ok()) return s;
      page::init(p, g);
      ++node_no[level];
      filled[level] = 0;
      if (level + 1 == levels) {
        *root = child;
        return Status();
      }
    }
  };

  uint8_t* leaf = open[0].data();
  for (uint64_t i = 0; i < n; ++i) {
    if (filled[0] < plan[0].size_of(node_no[0])) {
      page::insert(leaf, g, int(filled[0]), 0, keys.recno(i), keys.key(i));
      ++filled[0];
      continue;
    }
    uint32_t child = out.next_offset();
    Status s = out.put(leaf);
    if (!s.ok()) return s;
    page::init(leaf, g);
    ++node_no[0];
    filled[0] = 0;
    s = place(1, child, keys.key(i), keys.recno(i));
    if (!s.ok()) return s;
  }
  uint32_t child = out.next_offset();
  Status s = out.put(leaf);
  if (s.ok()) s = place(1, child, nullptr, 0);
  if (s.ok()) s = out.drain();
  *end = out.next_offset();
  return s;
}

}  // namespace xbase
