// The floor of each figure: what is left of it when the rows are held in
// memory and the search structure is a plain one of the standard library.
// Every query does the same per-row work as the engines (the record copied
// into the programs' record, added to the checksum); the writes put the
// same bytes into a file and flush it once per change.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "bench/kit/cached_files.h"
#include "bench/kit/engines.h"
#include "bench/kit/recipe_record.h"
#include "bench/kit/report_block.h"
#include "bench/kit/row_checks.h"

namespace bench {
namespace {

// The whole table in one block, without header or gaps, so that a record's place in memory is also
// its offset in floor.dat.
struct Rows {
  std::vector<uint8_t> bytes;   // every record, one after another
  size_t count = 0;
  // Record numbers start at 1: record 3 begins at 2 * kRecordLength. Number 0 must not be passed,
  // since the unsigned subtraction would wrap.
  const uint8_t* at(uint32_t recno) const { return bytes.data() + size_t(recno - 1) * kRecordLength; }
  // The view points into the block and keeps its padding blanks; it holds only while the block is
  // neither resized nor freed.
  std::string_view key(uint32_t recno, size_t at_field, size_t width) const {
    return std::string_view(reinterpret_cast<const char*>(at(recno) + at_field), width);
  }
};

// Cuts the trailing blanks only; a field of nothing but blanks becomes empty.
std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// A write may take fewer bytes than asked, so the loop goes on with the rest: with 600 of 1000
// written, the next call puts 400 at an offset 600 further on.
std::string write_all(int fd, const uint8_t* p, size_t n, uint64_t at) {
  while (n > 0) {
    const ssize_t k = ::pwrite(fd, p, n, off_t(at));
    if (k < 0) return "floor: write failed";
    p += k, n -= size_t(k), at += uint64_t(k);
  }
  return "";
}

// The records encoded into memory and written to a file, flushed once.
std::string load(const Workload& w, RecipeGenerator& gen, Rows* rows, Phase* phase) {
  const std::string path = w.dir + "/floor.dat";
  auto start = Clock::now();
  double generating = 0;
  // Sized once before the loop, so that each record can be encoded straight into its place.
  rows->bytes.resize(w.count * kRecordLength);
  rows->count = w.count;
  Recipe r;
  for (size_t i = 0; i < w.count; ++i) {
    auto g = Clock::now();
    gen.next(&r);
    // The generator's time is summed apart and taken off at the end: 5 s in all with 2 s of
    // generating reports 3 s.
    generating += seconds_since(g);
    encode_record(r, rows->bytes.data() + i * kRecordLength);
  }
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return "floor: cannot create " + path;
  std::string error = write_all(fd, rows->bytes.data(), rows->bytes.size(), 0);
  if (error.empty() && ::fdatasync(fd) != 0) error = "floor: flush failed";
  ::close(fd);
  phase->seconds = seconds_since(start) - generating;
  return error;
}

// The hash is built before the clock starts, so only the lookups and their per-row work are timed.
// Its keys are views into the records, which must stay unchanged while it lives.
void exact(const Workload& w, const Rows& rows, Phase* phase) {
  std::unordered_map<std::string_view, std::vector<uint32_t>> groups;
  // Going through the records in order leaves each group in ascending record numbers, which
  // matters because the checksum depends on the order of the rows.
  for (uint32_t r = 1; r <= rows.count; ++r) groups[trimmed(rows.key(r, kNameAt, kNameWidth))].push_back(r);
  RecipeRow row;
  RowSum sum;
  QueryTimes times(w.exact_names.size());
  auto start = Clock::now();
  for (const std::string& name : w.exact_names) {
    auto query = Clock::now();
    auto it = groups.find(name);
    // A name not in the table adds no rows, but its query time still counts.
    if (it != groups.end())
      for (uint32_t r : it->second) {
        unpack_record(rows.at(r), &row);
        sum.add(row);
      }
    times.add(seconds_since(query));
  }
  phase->seconds = seconds_since(start);
  phase->median_query = times.median();
  sum.put_into(phase);
}

// Record numbers in the order of a field's blank-padded bytes, equal ones
// in record order (as an index built from the records keeps them).
std::vector<uint32_t> ordered_by(const Rows& rows, size_t at, size_t width) {
  std::vector<uint32_t> order(rows.count);
  for (uint32_t r = 1; r <= rows.count; ++r) order[r - 1] = r;
  // The sort must be stable to keep equal keys in record order. The views compare as unsigned
  // bytes, so accented letters above 0x7F come after the plain ones.
  std::stable_sort(order.begin(), order.end(),
                   [&](uint32_t a, uint32_t b) { return rows.key(a, at, width) < rows.key(b, at, width); });
  return order;
}

void prefix(const Workload& w, const Rows& rows, Phase* phase) {
  // Sorted outside the timed part, as a ready index would be.
  const std::vector<uint32_t> order = ordered_by(rows, kNameAt, kNameWidth);
  RecipeRow row;
  RowSum sum;
  QueryTimes times(w.prefixes.size());
  auto start = Clock::now();
  for (const std::string& prefix : w.prefixes) {
    auto query = Clock::now();
    // Only as many bytes as the prefix has are compared. For "Ch", "Carrot" gives "Ca" and is
    // passed, while "Cheese" gives "Ch", which is not less, and the search stops there. Without a
    // match it lands on the next greater name.
    auto it = std::lower_bound(order.begin(), order.end(), prefix, [&](uint32_t r, const std::string& p) {
      return rows.key(r, kNameAt, p.size()) < std::string_view(p);
    });
    // Up to 21 rows, the one found and 20 more, whether or not they still start with the prefix;
    // fewer at the end of the table.
    for (int k = 0; k <= 20 && it != order.end(); ++k, ++it) {
      unpack_record(rows.at(*it), &row);
      sum.add(row);
    }
    times.add(seconds_since(query));
  }
  phase->seconds = seconds_since(start);
  phase->median_query = times.median();
  sum.put_into(phase);
}

std::string scan(const Workload& w, const Rows& rows, Phase* phase, uint64_t* bytes) {
  // The sorting is not timed; opening, writing and closing the output file are.
  const std::vector<uint32_t> order = ordered_by(rows, kCatagoryAt, kCatagoryWidth);
  RecipeRow row;
  RowSum sum;
  std::string block;
  ScanFile out;
  const std::string path = w.dir + "/scan-floor.txt";
  auto start = Clock::now();
  std::string error = out.open(path);
  if (!error.empty()) return error;
  for (uint32_t r : order) {
    unpack_record(rows.at(r), &row);
    sum.add(row);
    format_block(row, &block);
    out.write(block);
  }
  error = out.close();
  phase->seconds = seconds_since(start);
  std::remove(path.c_str());
  sum.put_into(phase);
  *bytes = out.bytes();
  return error;
}

// Each update: the record rewritten in the file and flushed.
std::string update(const Workload& w, Rows& rows, Phase* phase) {
  const std::string path = w.dir + "/floor.dat";
  const int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
  if (fd < 0) return "floor: cannot open " + path;
  std::string error;
  auto start = Clock::now();
  for (const auto& [recno, name] : w.updates) {
    // Changed in memory as well as in the file, so the packing later sees the new names.
    uint8_t* rec = rows.bytes.data() + size_t(recno - 1) * kRecordLength;
    put_text(rec + kNameAt, kNameWidth, name);
    error = write_all(fd, rec, kRecordLength, uint64_t(recno - 1) * kRecordLength);
    if (error.empty() && ::fdatasync(fd) != 0) error = "floor: flush failed";
    if (!error.empty()) break;
  }
  phase->seconds = seconds_since(start);
  phase->rows = w.updates.size();
  ::close(fd);
  return error;
}

// The live records written to a new file, flushed once.
std::string pack(const Workload& w, Rows& rows, Phase* phase) {
  const std::string path = w.dir + "/floor-packed.dat";
  auto start = Clock::now();
  // The marks are set in memory only; floor.dat keeps these records as they were, and the packing
  // does not read it.
  for (uint32_t r : w.deletes) rows.bytes[size_t(r - 1) * kRecordLength] = '*';
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return "floor: cannot create " + path;
  std::string error;
  std::vector<uint8_t> buf;
  buf.reserve(256 * 1024);
  uint64_t at = 0, live = 0;
  for (uint32_t r = 1; r <= rows.count && error.empty(); ++r) {
    if (rows.at(r)[0] == '*') continue;
    buf.insert(buf.end(), rows.at(r), rows.at(r) + kRecordLength);
    ++live;
    // Written out when one more record would outgrow the reserved space, so the buffer never
    // reallocates and the file gets large pieces.
    if (buf.size() + kRecordLength > buf.capacity() || r == rows.count) {
      error = write_all(fd, buf.data(), buf.size(), at);
      at += buf.size();
      buf.clear();
    }
  }
  // When the last record is a deleted one, the loop skips it before reaching its own write, and
  // the live records still buffered are written here.
  if (error.empty() && !buf.empty()) error = write_all(fd, buf.data(), buf.size(), at);
  if (error.empty() && ::fdatasync(fd) != 0) error = "floor: flush failed";
  ::close(fd);
  phase->seconds = seconds_since(start);
  phase->rows = live;
  std::remove(path.c_str());
  return error;
}

}  // namespace

// The order matters: the lookups and the scan need the names as loaded, the updates need
// floor.dat, and the packing marks records deleted. After an error the later phases are skipped,
// but floor.dat is removed either way.
std::string run_floor(const Workload& w, RecipeGenerator& gen, Figures* f) {
  Rows rows;
  std::string error = load(w, gen, &rows, &f->load);
  if (error.empty()) exact(w, rows, &f->exact);
  if (error.empty()) prefix(w, rows, &f->prefix);
  if (error.empty()) error = scan(w, rows, &f->scan, &f->scan_bytes);
  // Exact and prefix lookups open no file, so the cache is dropped only from here on.
  if (error.empty() && w.cold) error = drop_cached_files(w.dir);
  if (error.empty()) error = update(w, rows, &f->update);
  if (error.empty() && w.cold) error = drop_cached_files(w.dir);
  if (error.empty()) error = pack(w, rows, &f->pack);
  std::remove((w.dir + "/floor.dat").c_str());
  return error;
}

}  // namespace bench
