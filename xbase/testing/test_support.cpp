/*
 * Gives tests a scratch directory, a way to fill and read a table's record buffer by field name,
 * and tools to damage files byte by byte. The field helpers touch only the buffer in memory; a
 * test must still write the record through the table. A snapshot reads the whole table through its
 * public calls, so that two states can be compared with ==. The patch helpers all come down to
 * reading a file whole, changing it in memory and writing it back, bypassing the table and its
 * locks.
 */
#include "xbase/testing/test_support.h"


#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "data/table/recipe_table.h"
#include "xbase/files/endian.h"

namespace xbase::test {

TempDir::TempDir() {
  // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
  char pattern[] = "/tmp/xbase-test-XXXXXX";
  char* d = mkdtemp(pattern);
  dir_ = d ? d : "/tmp";
}

TempDir::~TempDir() {
  // With an error code passed in, a failed removal does not throw out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

std::vector<FieldSpec> recipe_fields() { return data::recipe_file_fields(); }

std::vector<FieldSpec> small_fields() { return {{"NUMBER", 'N', 3, 0}, {"NAME", 'C', 10, 0}, {"CATAGORY", 'C', 8, 0}}; }

void set_field(Table& t, const std::string& name, const std::string& value) {
  int at = find_field(t.fields(), name);
  // A misspelt field name stops the test program at once.
  if (at < 0) std::abort();
  const Field& f = t.fields()[size_t(at)];
  uint8_t* p = t.record() + f.offset;
  std::memset(p, ' ', f.width);
  // A value too long loses its end: "1234" in a field of width 3 is stored as "123".
  size_t n = std::min<size_t>(value.size(), f.width);
  // With width 3, "7" goes to offset 2 and reads "  7".
  if (f.type == 'N') std::memcpy(p + f.width - n, value.data(), n);
  else std::memcpy(p, value.data(), n);
}

std::string get_field(Table& t, const std::string& name) {
  int at = find_field(t.fields(), name);
  if (at < 0) std::abort();
  const Field& f = t.fields()[size_t(at)];
  std::string s(reinterpret_cast<const char*>(t.record() + f.offset), f.width);
  while (!s.empty() && s.back() == ' ') s.pop_back();
  // Leading blanks go as well, so a number stored as "  7" comes back as "7"; an all-blank field
  // gives an empty string.
  size_t b = s.find_first_not_of(' ');
  return b == std::string::npos ? std::string() : s.substr(b);
}

void fill_small(Table& t, int number, const std::string& name, const std::string& category) {
  // This blanks the deletion flag in byte 0 too, which makes the record a live one.
  std::memset(t.record(), ' ', size_t(t.record_length()));
  set_field(t, "NUMBER", std::to_string(number));
  set_field(t, "NAME", name);
  set_field(t, "CATAGORY", category);
}

// Moves the table as it reads: the record buffer is overwritten and the last index stays selected.
// It stops at the first failure and keeps the reason, so a snapshot cut short differs from a
// complete one.
Snapshot snapshot(Table& t) {
  Snapshot snap;
  uint32_t count = 0;
  Status s = t.record_count(&count);
  for (uint32_t r = 1; s.ok() && r <= count; ++r) {
    bool exists;
    s = t.go(r, &exists);
    snap.records.emplace_back(reinterpret_cast<const char*>(t.record()), size_t(t.record_length()));
  }
  for (int n = 0; s.ok() && n < t.index_count(); ++n) {
    std::vector<uint32_t>& order = snap.orders.emplace_back();
    bool found = false;
    s = t.select_index(n);
    if (s.ok()) s = t.first(&found);
    SkipResult r = SkipResult::kMoved;
    while (s.ok() && found && r == SkipResult::kMoved) {
      order.push_back(t.record_number());
      s = t.skip(1, &r);
    }
  }
  if (!s.ok()) snap.failure = s.reason();
  return snap;
}

// A file that cannot be opened gives an empty vector, just as an empty file does.
std::vector<uint8_t> read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void write_file(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

void patch_file(const std::string& path, uint64_t offset, const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> all = read_file(path);
  // Patching past the end fills the gap with zeros: 2 bytes at offset 12 of a 10-byte file make it
  // 14 long, with bytes 10 and 11 zero.
  if (all.size() < offset + bytes.size()) all.resize(offset + bytes.size());
  std::memcpy(all.data() + offset, bytes.data(), bytes.size());
  write_file(path, all);
}

// The low byte goes first: 0x1234 is stored as 34 12.
void patch_le16(const std::string& path, uint64_t offset, uint16_t v) {
  uint8_t b[2];
  put_le16(b, v);
  patch_file(path, offset, {b[0], b[1]});
}

void patch_le32(const std::string& path, uint64_t offset, uint32_t v) {
  uint8_t b[4];
  put_le32(b, v);
  patch_file(path, offset, {b[0], b[1], b[2], b[3]});
}

uint64_t file_size(const std::string& path) { return std::filesystem::file_size(path); }

// A size above the present one lengthens the file with zeros.
void truncate_file(const std::string& path, uint64_t size) { std::filesystem::resize_file(path, size); }

}  // namespace xbase::test
