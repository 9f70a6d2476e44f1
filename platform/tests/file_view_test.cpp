// Views of files: what they show of the file and of later writes, looks at
// their bytes in place, a file cut short under a view, and faults that are
// no view's.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "platform/files/file_system.h"
#include "platform/testing/test_files.h"

namespace platform {
namespace {

using platform::testing::ScratchDirectory;
using platform::testing::write_file;

std::string read_view(FileView& view, uint64_t offset, size_t length, Status* status) {
  std::string out(length, '\0');
  *status = view.read(offset, std::span<uint8_t>(reinterpret_cast<uint8_t*>(out.data()), length));
  return out;
}

// Under AddressSanitizer its handler of SIGBUS was there before ours: a
// fault that is no view's reaches it, which reports the fault and ends the
// program with exit status 1 instead of the signal.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kUnderAddressSanitizer = true;
#else
constexpr bool kUnderAddressSanitizer = false;
#endif
#else
constexpr bool kUnderAddressSanitizer = false;
#endif

bool ended_by_a_bus_error(int status) {
  if (kUnderAddressSanitizer) return WIFEXITED(status) && WEXITSTATUS(status) == 1;
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGBUS;
}

std::unique_ptr<File> open_for_reading(const std::string& path) {
  std::unique_ptr<File> file;
  EXPECT_TRUE(posix_file_system().open(path, OpenMode::kReadOnly, &file).ok());
  return file;
}

TEST(FileView, ShowsTheFileAndEveryLaterWriteAtOnce) {
  ScratchDirectory dir;
  write_file(dir / "f", std::string(5000, 'a'));
  auto file = open_for_reading(dir / "f");
  std::unique_ptr<FileView> view = file->view(5000);
  ASSERT_NE(view, nullptr) << "the scratch directory is on a local disk";
  EXPECT_EQ(view->length(), 5000u);
  Status s;
  EXPECT_EQ(read_view(*view, 4990, 10, &s), std::string(10, 'a'));
  EXPECT_TRUE(s.ok());
  std::unique_ptr<File> writer;
  ASSERT_TRUE(posix_file_system().open(dir / "f", OpenMode::kReadWrite, &writer).ok());
  const std::string text = "written by another open file";
  ASSERT_TRUE(writer->write_at(4096, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size())).ok());
  EXPECT_EQ(read_view(*view, 4096, text.size(), &s), text);
  EXPECT_EQ(read_view(*view, 4999, 2, &s), std::string(2, '\0'));
  EXPECT_EQ(s.error().system_error, EINVAL) << "nothing past the view is read";
}

TEST(FileView, AFileCutShortUnderAViewFailsTheReadsOfWhatIsGone) {
  ScratchDirectory dir;
  write_file(dir / "f", std::string(3 * 4096, 'b'));
  auto file = open_for_reading(dir / "f");
  std::unique_ptr<FileView> view = file->view(3 * 4096);
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(::truncate((dir / "f").c_str(), 4096), 0);
  Status s;
  for (int round = 0; round < 2; ++round) {   // the guard holds again after a fault
    read_view(*view, 2 * 4096 + 100, 100, &s);
    EXPECT_EQ(s.error().system_error, EIO);
    EXPECT_NE(s.error().reason.find("cut short"), std::string::npos) << s.error().reason;
    EXPECT_EQ(read_view(*view, 4000, 96, &s), std::string(96, 'b'));
    EXPECT_TRUE(s.ok());
  }
}

// A look at the bytes where they lie: the file's bytes; pages cut off
// under it end the look and fail it, a read of another view within the
// look keeps the look's guard, and the guard holds again afterwards.
TEST(FileView, ALookSeesTheBytesInPlaceAndPagesCutOffFailIt) {
  ScratchDirectory dir;
  write_file(dir / "f", std::string(4096, 'a') + std::string(2 * 4096, 'b'));
  write_file(dir / "g", std::string(100, 'g'));
  auto file = open_for_reading(dir / "f");
  auto other = open_for_reading(dir / "g");
  std::unique_ptr<FileView> view = file->view(3 * 4096);
  std::unique_ptr<FileView> other_view = other->view(100);
  ASSERT_NE(view, nullptr);
  ASSERT_NE(other_view, nullptr);
  std::string seen;
  const auto keep = [&](std::span<const uint8_t> bytes) { seen.assign(bytes.begin(), bytes.end()); };
  EXPECT_TRUE(view->look_at(4090, 10, keep).ok());
  EXPECT_EQ(seen, "aaaaaabbbb");
  EXPECT_EQ(view->look_at(3 * 4096 - 5, 10, keep).error().system_error, EINVAL) << "nothing past the view";
  ASSERT_EQ(::truncate((dir / "f").c_str(), 4096), 0);
  for (int round = 0; round < 2; ++round) {
    std::size_t sum = 0;
    bool read_other = false;
    const Status s = view->look_at(0, 3 * 4096, [&](std::span<const uint8_t> bytes) {
      Status inner;
      read_other = read_view(*other_view, 0, 100, &inner) == std::string(100, 'g') && inner.ok();
      for (const uint8_t b : bytes) sum += b;   // faults past the first page
    });
    EXPECT_TRUE(read_other);
    EXPECT_EQ(s.error().system_error, EIO);
    EXPECT_NE(s.error().reason.find("cut short"), std::string::npos) << s.error().reason;
    EXPECT_TRUE(view->look_at(0, 4096, keep).ok());
    EXPECT_EQ(seen, std::string(4096, 'a'));
  }
}

TEST(FileView, AFaultOutsideEveryViewStillEndsTheProgram) {
  ScratchDirectory dir;
  write_file(dir / "f", std::string(2 * 4096, 'c'));
  auto file = open_for_reading(dir / "f");
  std::unique_ptr<FileView> view = file->view(4096);   // the guard is in place from now on
  ASSERT_NE(view, nullptr);
  EXPECT_EXIT(
      {
        const int fd = ::open((dir / "f").c_str(), O_RDONLY);
        auto* raw = static_cast<volatile const char*>(::mmap(nullptr, 2 * 4096, PROT_READ, MAP_SHARED, fd, 0));
        if (::truncate((dir / "f").c_str(), 0) != 0) ::_exit(3);
        (void)raw[4096 + 7];
        ::_exit(0);
      },
      ended_by_a_bus_error, kUnderAddressSanitizer ? "AddressSanitizer: BUS" : "");
}

TEST(FileView, FilesOffNoLocalDiskHaveNone) {
  auto file = open_for_reading("/proc/self/status");
  EXPECT_EQ(file->view(100), nullptr);
}

}  // namespace
}  // namespace platform
