/*
 * Checks the record layer: opening files by mode, reading and writing records by number, the table
 * of open files, and the numbered faults that end the program. Tests make small files with a known
 * byte pattern in a scratch directory, so the expected content of a record follows from its
 * offset. Results are often checked by reading the file back after CLOSEF, independently of
 * GET_REC. Faults run in child processes, since each ends with exit code 1.
 */
#include "runtime/services/record_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/testing/faulty_file_system.h"
#include "platform/testing/test_files.h"
#include "runtime/testing/services_fixture.h"

namespace runtime::testing {
namespace {

using platform::testing::read_file;
using platform::testing::ScratchDirectory;
using platform::testing::write_file;

// How many files this process holds open.
int open_descriptors() {
  // Reading the directory takes a descriptor of its own, which is counted too. The figure is
  // therefore useful for comparing two calls, not as an exact count.
  int count = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

class RecordFilesTest : public ServicesTest {
 public:
  // Public, like open_data_file, because the fault lambdas further down are not members of the
  // fixture.
  std::string scratch_path() const { return scratch.path(); }
  // A file of 36 bytes opened with record length 6.
  std::int16_t open_data_file() { return open_existing(file_of("data.rec", 36)); }

 protected:
  // A file of `size` bytes whose byte i is 'a' + i % 26.
  std::string file_of(const std::string& name, int size) {
    std::string content;
    // Lets a test work out any record: record 5 of length 6 starts at byte 30, and 30 % 26 = 4
    // gives 'e'.
    for (int i = 0; i < size; ++i) content.push_back(static_cast<char>('a' + i % 26));
    write_file(scratch / name, content);
    return scratch / name;
  }
  std::int16_t open_existing(const std::string& path, std::int16_t record_length = 6) {
    // -2 is neither a handle nor the -1 of a failed open, so a handle that OPENF didn't set would
    // show.
    std::int16_t handle = -2;
    const std::int16_t result = OPENF(path.c_str(), 1, record_length, &handle);
    EXPECT_EQ(result, handle);
    EXPECT_GE(result, 0) << path;
    return result;
  }

  ScratchDirectory scratch;
};

TEST_F(RecordFilesTest, ReadsRecordsByNumber) {
  const std::int16_t handle = open_existing(file_of("data.rec", 36));
  // GET_REC fills six bytes and adds no NUL; the seventh, zero from the start, ends the string for
  // the comparison.
  char record[7] = {};
  EXPECT_EQ(GET_REC(handle, 5, record), 6);
  EXPECT_STREQ(record, "efghij");  // bytes 30-35
  EXPECT_EQ(GET_REC(handle, 0, record), 6);
  EXPECT_STREQ(record, "abcdef");
}

TEST_F(RecordFilesTest, WritingPastTheEndExtendsTheFile) {
  const std::int16_t handle = open_existing(file_of("data.rec", 36));
  // Record 10 starts at 10 * 6 = 60, so the file grows to 66 bytes with a gap of 24 after the old
  // end at 36.
  EXPECT_EQ(PUT_REC(handle, 10, "XXXXXX"), 6);
  CLOSEF(handle);
  const std::string content = read_file(scratch / "data.rec");
  ASSERT_EQ(content.size(), 66u);
  EXPECT_EQ(content.substr(60), "XXXXXX");
  EXPECT_EQ(content.substr(36, 24), std::string(24, '\0')) << "what the system leaves in the gap";
  EXPECT_EQ(content.substr(0, 36), read_file(file_of("fresh.rec", 36)));
}

// A record's offset is its number times the record length in full, past
// the bytes 32,767 and 65,535 that 16 bits would wrap at.
TEST_F(RecordFilesTest, RecordsFarIntoTheFileLieAtTheirNumberTimesTheLength) {
  const struct {
    std::int16_t length;
    // The offsets are 32,772, 40,000, 70,000 and 1,310,680: just past the first limit, between the
    // two, past the second, and at the highest record number 16 signed bits can hold.
    std::int16_t record;
  } cases[] = {{6, 5462}, {100, 400}, {100, 700}, {40, 32767}};
  for (const auto& c : cases) {
    // Widened before multiplying, so that the expected offset can't wrap either.
    const std::uint64_t offset = std::uint64_t(c.length) * std::uint64_t(c.record);
    SCOPED_TRACE("record " + std::to_string(c.record) + " of " + std::to_string(c.length) + " bytes at " +
                 std::to_string(offset));
    // Written anew with no bytes on each pass, so the final size depends on this case's record
    // alone.
    const std::int16_t handle = open_existing(file_of("far.rec", 0), c.length);
    std::string written(std::size_t(c.length), '\0');
    // The pattern is shifted by the record number, so the four cases write different starting
    // letters.
    for (std::size_t i = 0; i < written.size(); ++i) written[i] = char('A' + (c.record + i) % 26);
    ASSERT_EQ(PUT_REC(handle, c.record, written.data()), c.length);
    std::string read(std::size_t(c.length), '\0');
    ASSERT_EQ(GET_REC(handle, c.record, read.data()), c.length);
    EXPECT_EQ(read, written);
    CLOSEF(handle);
    const std::string content = read_file(scratch / "far.rec");
    ASSERT_EQ(content.size(), offset + std::uint64_t(c.length));
    EXPECT_EQ(content.substr(std::size_t(offset)), written);
  }
}

TEST_F(RecordFilesTest, ModeTwoKeepsAnExistingFileAndWritesOnlyItsRecord) {
  const std::string path = file_of("keep.rec", 100);
  const std::string before = read_file(path);
  std::int16_t handle = -2;
  ASSERT_GE(OPENF(path.c_str(), 2, 6, &handle), 0);
  // Read before the first write, to show that opening alone doesn't truncate the file.
  EXPECT_EQ(read_file(path), before);
  PUT_REC(handle, 0, "012345");
  CLOSEF(handle);
  EXPECT_EQ(read_file(path), "012345" + before.substr(6));
}

TEST_F(RecordFilesTest, ModeTwoCreatesAMissingFileAndModesOneAndThreeDoNot) {
  for (std::int16_t mode : {1, 3}) {
    // Starts as a plausible handle, so that the -1 below must have been stored by the failed open.
    std::int16_t handle = 5;
    EXPECT_EQ(OPENF((scratch / "missing.rec").c_str(), mode, 6, &handle), -1) << mode;
    EXPECT_EQ(handle, -1);
  }
  std::int16_t handle = -2;
  ASSERT_GE(OPENF((scratch / "new.rec").c_str(), 2, 6, &handle), 0);
  PUT_REC(handle, 1, "abcdef");
  CLOSEF(handle);
  // Record 1 of an empty file starts at byte 6; the six bytes before it read as zero.
  EXPECT_EQ(read_file(scratch / "new.rec"), std::string(6, '\0') + "abcdef");
}

TEST_F(RecordFilesTest, NameFindsTheFileWhateverItsCase) {
  // Lower case on disk, upper case in the call below.
  file_of("help.ndx", 12);
  std::int16_t handle = -2;
  ASSERT_GE(OPENF((scratch / "HELP.NDX").c_str(), 1, 6, &handle), 0);
  char record[7] = {};
  GET_REC(handle, 1, record);
  EXPECT_STREQ(record, "ghijkl");
}

TEST_F(RecordFilesTest, FailedOpensTakeNoSlot) {
  // 20 failures are more than the 16 slots. If each kept one, the opens that follow would run out.
  // The null handle pointer shows that the caller may leave it out.
  for (int i = 0; i < 20; ++i) OPENF((scratch / "missing.rec").c_str(), 1, 6, nullptr);
  const std::string path = file_of("data.rec", 36);
  for (int i = 0; i < 16; ++i) EXPECT_GE(OPENF(path.c_str(), 1, 6, nullptr), 0) << i;
}

TEST_F(RecordFilesTest, AFileThatCannotBeWrittenOpensForReading) {
  const std::string path = file_of("fixed.rec", 12);
  platform::FaultyFileSystem disk(0);
  // Refuses changes to this one file, so mode 1, which also needs write access, fails while a
  // read-only open succeeds.
  disk.immutable = [&](const std::string& name) { return name == path; };
  // Declared after `disk`, so it is destroyed first and the file system is no longer in use when
  // `disk` goes.
  const platform::UsingFileSystem in_use(disk);
  EXPECT_EQ(OPENF(path.c_str(), 1, 6, nullptr), -1);
  const std::int16_t handle = open_for_reading(path.c_str(), 6);
  ASSERT_GE(handle, 0);
  char record[6];
  EXPECT_EQ(GET_REC(handle, 1, record), 6);
  // The buffer has no room for a NUL, so the length is given.
  EXPECT_EQ(std::string(record, 6), "ghijkl");
  EXPECT_EQ(open_for_reading((scratch / "missing.rec").c_str(), 6), -1);
  CLOSEF(handle);
}

TEST_F(RecordFilesTest, UnknownModeIsToldOnTheMessageLineAndOpensAsModeTwo) {
  const std::string path = scratch / "odd.rec";
  std::string told;
  keep_row_at_each_wait(23, &told);
  keys->push_bytes("\r");
  ::testing::internal::CaptureStderr();
  std::int16_t handle = -2;
  const std::int16_t result = OPENF(path.c_str(), 7, 6, &handle);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "nothing under the program's picture";
  EXPECT_EQ(told.substr(0, 31), " Bad open mode specified (file ");
  EXPECT_NE(told.find("CR to Continue"), std::string::npos);
  EXPECT_EQ(keys->remaining(), 0u) << "Enter was read";
  ASSERT_GE(result, 0);
  // The file didn't exist before, so a working write shows that it was created and is writable, as
  // with mode 2.
  EXPECT_EQ(PUT_REC(handle, 0, "abcdef"), 6);
  CLOSEF(handle);
  EXPECT_EQ(read_file(path), "abcdef");
}

TEST_F(RecordFilesTest, CloseOfMinusOneOrOfAForeignHandleClosesNothing) {
  const std::int16_t handle = open_existing(file_of("data.rec", 36));
  const int open_before = open_descriptors();
  CLOSEF(-1);
  // A number that the record layer didn't hand out must be ignored, not passed on to the system,
  // where it might belong to something else.
  CLOSEF(static_cast<std::int16_t>(handle + 1));  // in no slot
  EXPECT_EQ(open_descriptors(), open_before);
  char record[7] = {};
  EXPECT_EQ(GET_REC(handle, 1, record), 6) << "still open";
  EXPECT_STREQ(record, "ghijkl");
}

TEST_F(RecordFilesTest, CloseAllClosesEveryRegisteredFile) {
  const std::string path = file_of("data.rec", 36);
  const int open_before = open_descriptors();
  const std::int16_t first = open_existing(path);
  // The same path opened twice takes two slots and two descriptors.
  const std::int16_t second = open_existing(path);
  EXPECT_NE(first, second);
  EXPECT_EQ(open_descriptors(), open_before + 2);
  CLOSEFALL();
  EXPECT_EQ(open_descriptors(), open_before);
  EXPECT_GE(OPENF(path.c_str(), 1, 6, nullptr), 0) << "the slots are free again";
}

// A fault of the record layer, the statement that makes it, and the
// message the program ends with.
struct AbortCase {
  const char* name;
  // Takes the fixture, since several faults need its scratch directory or an open file.
  std::function<void(RecordFilesTest&)> fault;
  const char* message;
};

class RecordAbortTest : public RecordFilesTest, public ::testing::WithParamInterface<AbortCase> {};

TEST_P(RecordAbortTest, EndsTheProgramWithItsMessage) {
  const AbortCase& c = GetParam();
  // The fault runs in a child process, so the table of open files in this one is unaffected. The
  // message is a regular expression, hence its escaped brackets and full stops, and must be the
  // whole of stderr.
  EXPECT_EXIT(c.fault(*this), ::testing::ExitedWithCode(1), std::string("^") + c.message + "\n$");
}

// The buffer matches the record length of 6 that the cases open with.
void read_record(std::int16_t handle, std::int16_t record) {
  char buffer[6];
  GET_REC(handle, record, buffer);
}

void write_record(std::int16_t handle, std::int16_t record) { PUT_REC(handle, record, "abcdef"); }

// Gives a number that was valid until CLOSEF. Mode 2 creates the file, so no setup is needed.
std::int16_t closed_handle(RecordFilesTest& t) {
  std::int16_t handle = -1;
  OPENF((t.scratch_path() + "/data.rec").c_str(), 2, 6, &handle);
  CLOSEF(handle);
  return handle;
}

// The number in brackets tells apart faults that share a text, so each case must reach its own
// check. A file of 36 bytes holds records 0 to 5: record 6 can be sought but not read, fault 6,
// while record -1 already fails at the seek, fault 5. Writing has no such end, so fault 11 needs a
// device that refuses data.
INSTANTIATE_TEST_SUITE_P(
    Faults, RecordAbortTest,
    ::testing::Values(
        AbortCase{"SeventeenthOpen",
                  [](RecordFilesTest& t) {
                    // The first 16 opens fill the table; the seventeenth finds no slot.
                    for (int i = 0; i < 17; ++i) OPENF((t.scratch_path() + "/data.rec").c_str(), 2, 6, nullptr);
                  },
                  "ABORT \\(1\\): Tried to Open Too Many files\\."},
        AbortCase{"ReadBeforeAnyOpen", [](RecordFilesTest&) { read_record(3, 0); },
                  "ABORT \\(2\\): Attempted to Read from a file before it was Opened\\."},
        AbortCase{"ReadWithHandleMinusOne",
                  [](RecordFilesTest& t) {
                    // A file must have been opened once. Otherwise the earlier check for no open
                    // at all would answer with fault 2 instead of 3.
                    closed_handle(t);
                    read_record(-1, 0);
                  },
                  "ABORT \\(3\\): Attempted to Read from a file before it was Opened\\."},
        AbortCase{"ReadOfAClosedHandle", [](RecordFilesTest& t) { read_record(closed_handle(t), 0); },
                  "ABORT \\(4\\): Attempted to Read from a file before it was Opened\\."},
        AbortCase{"ReadSeekBeforeTheStart",
                  [](RecordFilesTest& t) { read_record(t.open_data_file(), -1); },
                  "ABORT \\(5\\): Attempted to Access Non-Existant Data Record\\."},
        AbortCase{"ReadPastTheEnd", [](RecordFilesTest& t) { read_record(t.open_data_file(), 6); },
                  "ABORT \\(6\\): Attempt to Read Data Record Failed\\."},
        AbortCase{"WriteBeforeAnyOpen", [](RecordFilesTest&) { write_record(3, 0); },
                  "ABORT \\(7\\): Attempt to Write to a file before it was Opened\\."},
        AbortCase{"WriteWithHandleMinusOne",
                  [](RecordFilesTest& t) {
                    // As for reading: without an earlier open this would end with fault 7, not 8.
                    closed_handle(t);
                    write_record(-1, 0);
                  },
                  "ABORT \\(8\\): Attempt to Write to a file before it was Opened\\."},
        AbortCase{"WriteOfAClosedHandle", [](RecordFilesTest& t) { write_record(closed_handle(t), 0); },
                  "ABORT \\(9\\): Attempt to Write to a file before it was Opened\\."},
        AbortCase{"WriteSeekBeforeTheStart",
                  [](RecordFilesTest& t) { write_record(t.open_data_file(), -1); },
                  "ABORT \\(10\\): Attempted to Access Non-Existant Data Record\\."},
        AbortCase{"ShortWrite",
                  [](RecordFilesTest&) {
                    std::int16_t handle = -1;
                    OPENF("/dev/full", 1, 6, &handle);  // every write fails: no space left
                    // Record 0 keeps the seek valid, so the failure comes from the write and gives
                    // 11, not 10.
                    write_record(handle, 0);
                  },
                  "ABORT \\(11\\): Attempt to Write Data Record failed\\."}),
    [](const ::testing::TestParamInfo<AbortCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace runtime::testing
