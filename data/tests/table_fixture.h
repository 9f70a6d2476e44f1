// Tables on real files in a scratch directory (the current directory for
// the test), a headless screen whose message line is read at every key
// wait, and a fake pause for the lock's retries. The "people" table is the
// small description most tests use: character, numeric, date fields and
// four kinds of index.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "data/table/table_access.h"
#include "platform/core/clock.h"
#include "platform/testing/fake_clock.h"
#include "platform/video/headless_display.h"
#include "platform/keys/scripted_key_source.h"
#include "platform/testing/test_files.h"

namespace data::testing {

struct Person {
  char name[30];
  char town[20];
  std::int16_t age;
  char born[6];  // YYMMDD
  std::int32_t visits;
  double balance;
  float height;
};

// Fields in file order: name C 30, town C 20, age N 3, born D, visits N 7,
// balance N 9.2, height N 5.2. File record: 1 + 30 + 20 + 3 + 8 + 7 + 9 + 5 = 83.
extern const TBL_FIELD kPersonFields[7];
inline constexpr int kPersonFileRecord = 83;
// Index 1 name, 2 age (numeric), 3 town+name, 4 born.
extern const TBL_KEYSEG kPersonKeys[6];

Person person(std::string_view name, std::string_view town = "", std::int16_t age = 0, std::string_view born = "",
              std::int32_t visits = 0, double balance = 0, float height = 0);
std::string name_of(const Person& p);  // the name without its NUL padding

class TableTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Opens "PEOPLE" with the people description.
  std::int16_t open_people(std::int16_t mode = kOpenOrCreate);
  // Opens the people table and adds these records.
  std::int16_t people_with(const std::vector<Person>& records);
  // The names the table gives from TBL_RESET on, in index `index`'s order.
  std::vector<std::string> names_in_order(std::int16_t handle, std::int16_t index);

  // Answers the next `count` messages (or prompts) with Enter.
  void press_enter(int count = 1);
  // Texts of the message line, one per key wait (without "CR to Continue ").
  std::vector<std::string> messages;

  // The raw record `number` (from 1) of a data file, deletion flag first,
  // and the records the file holds.
  static std::string raw_record(const std::string& path, int number);
  static int records_in(const std::string& path);

  platform::HeadlessDisplay* display = nullptr;
  platform::ScriptedKeySource* keys = nullptr;
  platform::FakePause pause;
  std::unique_ptr<platform::testing::ScratchDirectory> scratch;
  std::unique_ptr<platform::testing::InDirectory> in_scratch;
};

}  // namespace data::testing
