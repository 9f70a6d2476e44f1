/*
 * Gives each table test a directory, screen and key script of its own, and reads data files back
 * as raw bytes, past the table calls that wrote them. SetUp hooks the key wait, so a message is
 * noted at the moment the program stops for its answer; a test therefore queues the answer with
 * press_enter before the call that asks. The people table is built from the two descriptions here,
 * and its handle is still open when people_with returns.
 */
#include "table_fixture.h"

#include <algorithm>
#include <cstring>

#include "data/table/data_reset.h"
#include "data/table/table_internal.h"
#include "platform/core/services.h"
#include "platform/testing/test_files.h"

namespace data::testing {

// After name and type come the bytes in memory, the width and decimals in the file, and the offset
// in Person. Balance is 8 bytes in memory and nine characters with two decimals in the file. Text
// and date fields give no file width.
const TBL_FIELD kPersonFields[7] = {
    {"name", kCharacter, 30, 0, 0, std::int16_t(offsetof(Person, name))},
    {"town", kCharacter, 20, 0, 0, std::int16_t(offsetof(Person, town))},
    {"age", kInt16, 2, 3, 0, std::int16_t(offsetof(Person, age))},
    {"born", kDate, 6, 0, 0, std::int16_t(offsetof(Person, born))},
    {"visits", kInt32, 4, 7, 0, std::int16_t(offsetof(Person, visits))},
    {"balance", kDouble, 8, 9, 2, std::int16_t(offsetof(Person, balance))},
    {"height", kFloat, 4, 5, 2, std::int16_t(offsetof(Person, height))},
};

// A last number of 1 joins a segment to the one after it, so town and name together make index 3
// and five segments make four indexes. The offset -1 ends the list.
const TBL_KEYSEG kPersonKeys[6] = {
    {std::int16_t(offsetof(Person, name)), 30, 0, kCharacterKey, 0},
    {std::int16_t(offsetof(Person, age)), 2, 0, kIntegerKey, 0},
    {std::int16_t(offsetof(Person, town)), 20, 0, kCharacterKey, 1},
    {std::int16_t(offsetof(Person, name)), 30, 0, kCharacterKey, 0},
    {std::int16_t(offsetof(Person, born)), 6, 0, kCharacterKey, 0},
    {-1, 0, 0, 0, 0},
};

namespace {

// Clearing first pads a short text with NULs. A text as long as the field or longer fills it and
// leaves no terminator.
void put(char* to, std::size_t width, std::string_view text) {
  std::memset(to, 0, width);
  std::memcpy(to, text.data(), std::min(width, text.size()));
}

}  // namespace

Person person(std::string_view name, std::string_view town, std::int16_t age, std::string_view born,
              std::int32_t visits, double balance, float height) {
  Person p{};
  put(p.name, sizeof p.name, name);
  put(p.town, sizeof p.town, town);
  p.age = age;
  put(p.born, sizeof p.born, born);
  p.visits = visits;
  p.balance = balance;
  p.height = height;
  return p;
}

std::string name_of(const Person& p) { return std::string(p.name, strnlen(p.name, sizeof p.name)); }

void TableTest::SetUp() {
  const screen::FreshScreen fresh = reset_data();
  display = &fresh.display;
  keys = &fresh.keys;
  // The cut at column 65 drops the prompt at the right, and the first column is dropped as well.
  // On a blank row find_last_not_of gives npos, npos + 1 is 0 and the whole row is erased;
  // substr(1) would throw on that empty string, hence the test for it.
  keys->set_before_wait([this] {
    std::string row = display->row_text(23);
    row = row.substr(0, 65);
    row.erase(row.find_last_not_of(' ') + 1);
    messages.push_back(row.empty() ? row : row.substr(1));
  });
  scratch = std::make_unique<platform::testing::ScratchDirectory>();
  in_scratch = std::make_unique<platform::testing::InDirectory>(scratch->path());
  platform::services().pause = &pause;
}

void TableTest::TearDown() {
  EXPECT_EQ(keys->remaining(), 0u) << "a message or prompt that was expected did not come";
  reset_data();
  // The current directory is left before the scratch directory under it is given up.
  in_scratch.reset();
  scratch.reset();
}

std::int16_t TableTest::open_people(std::int16_t mode) {
  return TBL_OPEN("PEOPLE", sizeof(Person), mode, kPersonKeys, 7, kPersonFields);
}

std::int16_t TableTest::people_with(const std::vector<Person>& records) {
  const std::int16_t handle = open_people();
  // gtest's ASSERT macros work only in functions that return void, so the helpers that give a
  // value use EXPECT.
  EXPECT_GE(handle, 0);
  for (const Person& p : records) EXPECT_EQ(TBL_ADDREC(handle, &p), kTblOk) << name_of(p);
  return handle;
}

std::vector<std::string> TableTest::names_in_order(std::int16_t handle, std::int16_t index) {
  std::vector<std::string> names;
  EXPECT_EQ(TBL_SELINX(handle, index), kTblOk);
  Person p{};
  for (std::int16_t r = TBL_RESET(handle, &p); r == kTblOk; r = TBL_NEXT(handle, &p)) names.push_back(name_of(p));
  // The reads above leave the table locked, so the lock is let go here for whoever comes next.
  TBL_ULCKREC(handle);
  return names;
}

void TableTest::press_enter(int count) {
  for (int i = 0; i < count; ++i) keys->push_bytes("\r");
}

std::string TableTest::raw_record(const std::string& path, int number) {
  const std::string file = platform::testing::read_file(path);
  // Bytes 8 and 9 hold the header's length and 10 and 11 the record's, low byte first. The casts
  // keep a byte above 127 from turning negative.
  const auto header = std::size_t(std::uint8_t(file[8]) | std::uint8_t(file[9]) << 8);
  const auto length = std::size_t(std::uint8_t(file[10]) | std::uint8_t(file[11]) << 8);
  return file.substr(header + std::size_t(number - 1) * length, length);
}

int TableTest::records_in(const std::string& path) {
  const std::string file = platform::testing::read_file(path);
  const auto header = std::size_t(std::uint8_t(file[8]) | std::uint8_t(file[9]) << 8);
  const auto length = std::size_t(std::uint8_t(file[10]) | std::uint8_t(file[11]) << 8);
  // Counts by the file's size, deleted records included. The division drops a remainder such as an
  // end-of-file byte: 167 bytes after the header are 2 records of 83.
  return int((file.size() - header) / length);
}

}  // namespace data::testing
