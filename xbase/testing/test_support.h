// Helpers shared by the kit's tests: a temporary directory, the recipe and
// a small field list, record field access and byte-editing of files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xbase/files/files.h"
#include "xbase/table/table.h"

namespace xbase::test {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  std::string path(const std::string& name) const { return dir_ + "/" + name; }

 private:
  std::string dir_;
};

// The recipe table's 37 fields.
std::vector<FieldSpec> recipe_fields();
// NUMBER N 3 0, NAME C 10, CATAGORY C 8.
std::vector<FieldSpec> small_fields();

// Sets a field of the record buffer: C left-aligned and blank-padded, N
// right-aligned.
void set_field(Table& t, const std::string& name, const std::string& value);
// A field's text with trailing blanks cut.
std::string get_field(Table& t, const std::string& name);
// Fills the buffer with blanks and sets NUMBER, NAME and CATAGORY.
void fill_small(Table& t, int number, const std::string& name, const std::string& category);

// What a reader of a table sees: every record's bytes in physical order,
// and the record numbers in the order of each of its indexes.
struct Snapshot {
  std::vector<std::string> records;
  std::vector<std::vector<uint32_t>> orders;
  std::string failure;   // the first read that failed, if any
  bool operator==(const Snapshot&) const = default;
};
Snapshot snapshot(Table& t);

std::vector<uint8_t> read_file(const std::string& path);
void write_file(const std::string& path, const std::vector<uint8_t>& bytes);
void patch_file(const std::string& path, uint64_t offset, const std::vector<uint8_t>& bytes);
void patch_le16(const std::string& path, uint64_t offset, uint16_t value);
void patch_le32(const std::string& path, uint64_t offset, uint32_t value);
uint64_t file_size(const std::string& path);
void truncate_file(const std::string& path, uint64_t size);

}  // namespace xbase::test
