// What the scan writes: each recipe's 44-line text block as the report
// program prints it to a disk file (CR LF line ends), through a buffer, to
// a file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "bench/kit/recipe_generator.h"

namespace bench {

// Makes the 44-line block of a recipe.
void format_block(const RecipeRow& row, std::string* out);

// A new file written through a 64 KiB buffer.
class ScanFile {
 public:
  ~ScanFile();
  // Empty, or what went wrong.
  std::string open(const std::string& path);
  void write(std::string_view text);
  std::string close();
  uint64_t bytes() const { return bytes_; }

 private:
  bool drain();

  int fd_ = -1;
  std::string path_;
  std::vector<char> buffer_;
  size_t used_ = 0;
  uint64_t bytes_ = 0;
  bool failed_ = false;
};

}  // namespace bench
