/*
 * Lays a recipe out as a block of text and writes such blocks to a file through a buffer.
 * format_block() refills a string the caller can reuse, and ScanFile::write() copies it into the
 * buffer, which drain() empties when it is full. A failed write is only remembered, and close()
 * reports it. So open() must succeed before the first write(), and close() must be called to get
 * the last bytes out, since the destructor just closes the descriptor.
 */
#include "bench/kit/report_block.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace bench {
namespace {

constexpr const char* kLineEnd = "\r\n";
constexpr const char* kRule = "------------------------------------------------------------------------\r\n";

// Appends a fixed field's text (up to its first NUL).
void put_field(std::string* out, const char* p, size_t width) { out->append(p, strnlen(p, width)); }

// Appends `v` right-aligned in `width` columns.
void put_number(std::string* out, int v, size_t width) {
  char buf[16];
  int n = std::snprintf(buf, sizeof buf, "%*d", int(width), v);
  out->append(buf, size_t(n));
}

void put_padded(std::string* out, const char* p, size_t width, size_t columns) {
  size_t n = strnlen(p, width);
  out->append(p, n);
  out->append(columns > n ? columns - n : 0, ' ');
}

}  // namespace

void format_block(const RecipeRow& row, std::string* out) {
  out->clear();
  out->append("Recipe ");
  put_number(out, row.number, 4);
  out->append("  ");
  put_padded(out, row.name, 30, 30);
  out->append("  ");
  put_field(out, row.catagory, 20);
  out->append(kLineEnd).append(kRule).append("Ingredients:").append(kLineEnd);
  for (int k = 0; k < 15; ++k) {
    out->append("  ");
    put_number(out, k + 1, 2);
    out->append("  ");
    put_field(out, row.items[k], 30);
    out->append(kLineEnd);
  }
  out->append("Instructions:").append(kLineEnd);
  for (int k = 0; k < 15; ++k) {
    out->append("  ");
    put_field(out, row.hows[k], 70);
    out->append(kLineEnd);
  }
  out->append(kLineEnd).append("Hints: ");
  put_field(out, row.hint1, 32);
  out->append(kLineEnd).append("       ");
  put_field(out, row.hint2, 32);
  out->append(kLineEnd).append("Preparation time: ");
  put_number(out, row.preptime, 1);
  out->append(" minutes").append(kLineEnd).append("Remarks: ");
  put_field(out, row.remarks, 70);
  out->append(kLineEnd).append(kRule);
  // Three lines to the Ingredients heading, 15 items, a heading, 15 steps, a blank, four lines of
  // hints, time and remarks, and the rule make 40; these four bring the block to 44.
  for (int k = 0; k < 4; ++k) out->append(kLineEnd);
}

ScanFile::~ScanFile() {
  if (fd_ >= 0) ::close(fd_);
}

std::string ScanFile::open(const std::string& path) {
  path_ = path;
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd_ < 0) return "creating " + path + ": " + std::strerror(errno);
  buffer_.resize(64 * 1024);
  return "";
}

bool ScanFile::drain() {
  for (size_t done = 0; done < used_;) {
    // The system may take just part of the bytes, so the loop goes on from done. A result of 0
    // counts as failure, or the loop could spin.
    const ssize_t n = ::write(fd_, buffer_.data() + done, used_ - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  used_ = 0;
  return true;
}

void ScanFile::write(std::string_view text) {
  bytes_ += text.size();
  while (!text.empty()) {
    if (used_ == buffer_.size() && !drain()) failed_ = true;
    if (failed_) return;
    const size_t n = std::min(text.size(), buffer_.size() - used_);
    std::memcpy(buffer_.data() + used_, text.data(), n);
    used_ += n;
    text.remove_prefix(n);
  }
}

std::string ScanFile::close() {
  if (!failed_ && !drain()) failed_ = true;
  const int fd = fd_;
  // Cleared before the descriptor is closed, so the destructor can't close it a second time, even
  // when ::close fails.
  fd_ = -1;
  if (::close(fd) != 0) failed_ = true;
  return failed_ ? "writing " + path_ + " failed" : "";
}

}  // namespace bench
