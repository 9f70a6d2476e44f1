// A pair that may be read but not written (its permissions, an immutable
// file): the texts are read, and every change is refused with a message
// that names the file.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "help/store/help_store.h"
#include "help_fixture.h"
#include "pair_bytes.h"
#include "platform/testing/faulty_file_system.h"

namespace help::testing {
namespace {

const std::vector<std::string> kThreeTexts{"one\r\n\f", "two\r\n\f", "three\r\n\f"};

// The file system calls get whole paths, while the cases list bare names.
std::string file_name(const std::string& path) { return std::filesystem::path(path).filename().string(); }

struct ReadOnlyCase {
  const char* what;
  std::vector<std::string> files;  // that cannot be written
  bool immutable;
  // When neither file can be written, the message names the text file. The index is named only
  // where it alone is refused.
  const char* named;               // in the message
};

const ReadOnlyCase kReadOnlyCases[] = {
    {"both without write permission", {"pantrix.hlp", "pantrix.ndx"}, false, "pantrix.hlp"},
    {"both immutable", {"pantrix.hlp", "pantrix.ndx"}, true, "pantrix.hlp"},
    {"the text file alone", {"pantrix.hlp"}, false, "pantrix.hlp"},
    {"the index alone, immutable", {"pantrix.ndx"}, true, "pantrix.ndx"},
};

// GoogleTest finds this function by its argument's namespace and prints the case's description
// instead of its raw bytes.
void PrintTo(const ReadOnlyCase& c, std::ostream* out) { *out << c.what; }

class HelpReadOnlyTest : public HelpStoreTest, public ::testing::WithParamInterface<ReadOnlyCase> {
 protected:
  void SetUp() override {
    HelpStoreTest::SetUp();
    const ReadOnlyCase& c = GetParam();
    // The list is copied into the lambda, because the file system keeps the lambda and calls it
    // long after SetUp has returned.
    const auto listed = [files = c.files](const std::string& path) {
      for (const std::string& name : files) {
        if (file_name(path) == name) return true;
      }
      return false;
    };
    (c.immutable ? disk.immutable : disk.unwritable) = listed;
    in_use.emplace(disk);  // after the fixture's reset, which puts the real file system back
  }
  std::string message() const { return std::string("Help file ") + GetParam().named + " cannot be written"; }

  platform::FaultyFileSystem disk{0};
  // Declared after disk, so it is destroyed first and the disk is no longer in use when it goes
  // away. It is optional because it may not take effect before SetUp has run.
  std::optional<platform::UsingFileSystem> in_use;
};

TEST_P(HelpReadOnlyTest, TextsAreReadAndEveryChangeIsRefusedWithAMessage) {
  PairBytes pair = compact_pair(kThreeTexts, 45);  // a count that would compact
  put_file("pantrix.hlp", pair.text);
  put_file("pantrix.ndx", pair.index);
  // Opening must succeed without write access, since reading the texts does not need it.
  ASSERT_EQ(OPENHELP("pantrix", 2), 1);
  EXPECT_TRUE(bottom_lines().empty()) << "no prompt to create the texts";
  ASSERT_EQ(READ_INDEX(2), 1);
  ASSERT_EQ(READ_HDR(H_NDX), 1);
  ASSERT_EQ(READ_HELP(H_NDX), 1);
  EXPECT_EQ(std::string(H_BUFFER, static_cast<std::size_t>(H_NDX.size)), "two\r\n\f");

  EXPECT_EQ(WRITE_HDR(H_NDX), 0) << "Save setup";
  EXPECT_EQ(CREATE_NODE(5), 0) << "F10 on a missing text";
  EXPECT_EQ(READ_TOTAL(), 3);
  put_file("prochelp.txt", "edited\r\n");
  // SAVE_EDIT takes the edited text from prochelp.txt and the help number from H_NUM.
  H_NUM = 2;
  EXPECT_EQ(SAVE_EDIT(), 0);
  EXPECT_TRUE(exists("prochelp.txt")) << "the edited text is not lost";
  // One message for each of the three refused changes, all naming the same file.
  EXPECT_EQ(messages(), std::vector<std::string>(3, message()));

  // Closing still reports success. A count other than 0 would normally lead to compacting, which
  // is left out here, and no pantrix.ohf stays beside the pair.
  EXPECT_EQ(EAT_GARBAGE("pantrix"), 1);
  EXPECT_EQ(file("pantrix.hlp"), pair.text) << "not compacted";
  EXPECT_EQ(file("pantrix.ndx"), pair.index);
  EXPECT_FALSE(exists("pantrix.ohf"));
}

TEST_F(HelpStoreTest, ALostIndexIsRebuiltBesideAReadOnlyTextFile) {
  platform::FaultyFileSystem disk(0);
  // Only the text file is refused, so the missing index can be created and filled from it.
  disk.unwritable = [](const std::string& path) { return file_name(path) == "pantrix.hlp"; };
  const platform::UsingFileSystem in_use(disk);
  const PairBytes pair = compact_pair(kThreeTexts);
  put_file("pantrix.hlp", pair.text);
  ASSERT_EQ(OPENHELP("pantrix", 3), 1);
  ASSERT_EQ(READ_INDEX(3), 1);
  // The new index can be written, but the header lies in the text file, so the change is refused
  // as before.
  EXPECT_EQ(WRITE_HDR(H_NDX), 0);
  EXPECT_EQ(messages(), std::vector<std::string>{"Help file pantrix.hlp cannot be written"});
  EAT_GARBAGE("pantrix");
  EXPECT_EQ(file("pantrix.ndx"), pair.index);
  EXPECT_EQ(file("pantrix.hlp"), pair.text);
}

INSTANTIATE_TEST_SUITE_P(ReadOnlyPairs, HelpReadOnlyTest, ::testing::ValuesIn(kReadOnlyCases),
                         [](const ::testing::TestParamInfo<ReadOnlyCase>& info) {
                           std::string name;
                           for (const char c : std::string(info.param.what)) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, and each must be unique: "both immutable" becomes
                             // "bothimmutable". The cast is needed because isalnum is undefined
                             // for negative char values.
                             if (std::isalnum(static_cast<unsigned char>(c))) name += c;
                           }
                           return name;
                         });

}  // namespace
}  // namespace help::testing
