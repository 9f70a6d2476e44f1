// Helpers shared by the kit's tests: a temporary directory, the recipe and
// a small field list, record field access, byte-editing of files, and a
// file layer that fails or stops the process at a chosen call.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "xbase/file_system.h"
#include "xbase/table.h"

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

std::vector<uint8_t> read_file(const std::string& path);
void write_file(const std::string& path, const std::vector<uint8_t>& bytes);
void patch_file(const std::string& path, uint64_t offset, const std::vector<uint8_t>& bytes);
void patch_le16(const std::string& path, uint64_t offset, uint16_t value);
void patch_le32(const std::string& path, uint64_t offset, uint32_t value);
uint64_t file_size(const std::string& path);
void truncate_file(const std::string& path, uint64_t size);

// Wraps the POSIX file layer. Counts every call that changes a file (write,
// truncate, flush, rename, remove); at call number `fail_at` it fails with
// an I/O error (ENOSPC for writes), at `crash_at` it kills the process with
// SIGKILL (a write first puts half of its bytes on the file).
class FaultyFileSystem : public FileSystem {
 public:
  long fail_at = 0;
  long crash_at = 0;
  long calls = 0;

  Status open(const std::string& path, OpenMode mode, std::unique_ptr<File>* file) override;
  bool exists(const std::string& path) override;
  Status rename(const std::string& from, const std::string& to) override;
  Status remove(const std::string& path) override;
  Status sync_directory(const std::string& path) override;
  std::string absolute(const std::string& path) override;

  // Counts one changing call; true when it must fail. Crashes when due.
  bool tick(std::span<const uint8_t> partial, File* file, uint64_t offset);
};

}  // namespace xbase::test
