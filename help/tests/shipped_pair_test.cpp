// The help pair a program is given at its start: the current directory's,
// else a copy of the shipped pair, else the shipped pair itself, read only,
// when the directory may not be written.
#include "help/store/shipped_pair.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "help/store/help_store.h"
#include "help_fixture.h"
#include "pair_bytes.h"
#include "platform/testing/faulty_file_system.h"
#include "platform/programs/program_location.h"

namespace help::testing {
namespace {

using platform::testing::make_directory;
using platform::testing::read_file;
using platform::testing::write_file;

const std::vector<std::string> kShippedTexts{"main menu\r\n\f", "grocery list\r\n\f"};

// The suite as installed elsewhere: its programs' directory and the shipped
// pair where the programs look for it.
class ShippedPairTest : public HelpStoreTest {
 protected:
  // Lays out an installed suite in a directory of its own. The data directory is reached by a
  // relative path from bin, and std::filesystem::canonical needs it to exist, so it is created
  // before its plain path is taken.
  void SetUp() override {
    HelpStoreTest::SetUp();
    make_directory(installed / "bin");
    std::filesystem::create_directories(installed / "bin/" SUITE_DATA_FROM_BIN);
    shipped = std::filesystem::canonical(installed / "bin/" SUITE_DATA_FROM_BIN).string();
    pair = compact_pair(kShippedTexts);
    write_file(shipped + "/pantrix.hlp", pair.text);
    write_file(shipped + "/pantrix.ndx", pair.index);
    // From here on provide_pair looks for the shipped pair relative to this directory instead of
    // the test program's own.
    platform::pretend_program_directory(installed / "bin");
  }

  // The text of help number n as the store reads it from the place in use.
  std::string text_of(std::int16_t n) {
    if (OPENHELP("pantrix", n) != 1) return "(not opened)";
    std::string text = "(no text)";
    if (READ_INDEX(n) == 1 && READ_HDR(H_NDX) == 1 && READ_HELP(H_NDX) == 1) {
      text.assign(H_BUFFER, static_cast<std::size_t>(H_NDX.size));
    }
    EAT_GARBAGE("pantrix");
    return text;
  }

  // An empty directory name stands for the current directory; the shipped pair in use is marked
  // read only.
  bool place_is_current_directory() const { return pair_place().directory.empty() && !pair_place().read_only; }

  // Separate from the scratch directory that directory() lists, so shipped files do not show up
  // among the user's.
  platform::testing::ScratchDirectory installed;
  std::string shipped;
  PairBytes pair;
};

TEST_F(ShippedPairTest, ADirectoryWithoutThePairGetsACopy) {
  provide_pair("pantrix");
  EXPECT_TRUE(place_is_current_directory());
  EXPECT_EQ(directory(), (std::vector<std::string>{"pantrix.hlp", "pantrix.ndx"})) << "nothing else left";
  EXPECT_EQ(file("pantrix.hlp"), pair.text);
  EXPECT_EQ(file("pantrix.ndx"), pair.index);
  EXPECT_EQ(text_of(2), kShippedTexts[1]);
  EXPECT_TRUE(bottom_lines().empty()) << "no prompt, no message";
}

// One file of the pair, in capitals or not, is enough to prevent the copy. An index holds offsets
// into its own text file, so a shipped half beside a user's half would not fit together.
TEST_F(ShippedPairTest, TheUsersPairOrWhatIsLeftOfItStays) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, std::string>> files;
  };
  const PairBytes own = compact_pair({"my own text\r\n\f"});
  const Case cases[] = {
      {"the whole pair", {{"pantrix.hlp", own.text}, {"pantrix.ndx", own.index}}},
      {"a pair in capitals", {{"PANTRIX.HLP", own.text}, {"PANTRIX.NDX", own.index}}},
      {"the text file alone", {{"pantrix.hlp", own.text}}},
      {"the index alone", {{"Pantrix.Ndx", own.index}}},
  };
  for (const Case& c : cases) {
    // The files of the previous case would otherwise count as the user's own in this one.
    for (const std::string& name : directory()) std::filesystem::remove(scratch / name);
    std::vector<std::string> names;
    for (const auto& [name, bytes] : c.files) {
      put_file(name, bytes);
      names.emplace_back(name);
    }
    // Sorted to match the order in which directory() gives the names.
    std::sort(names.begin(), names.end());
    provide_pair("pantrix");
    EXPECT_TRUE(place_is_current_directory()) << c.what;
    EXPECT_EQ(directory(), names) << c.what;
    for (const auto& [name, bytes] : c.files) EXPECT_EQ(file(name), bytes) << c.what;
  }
}

TEST_F(ShippedPairTest, ADirectoryThatMayNotBeWrittenGetsNothingAndHelpFromTheShippedPairReadOnly) {
  platform::FaultyFileSystem disk{0};
  // Refuses each path that does not start with the installed directory. The shipped files stay
  // writable as far as the disk goes, so the refusals below must come from the read-only mark.
  disk.unwritable = [this](const std::string& path) { return path.rfind(installed.path(), 0) != 0; };
  // Puts the disk in use until the end of the test; declared after `disk`, it is destroyed first.
  platform::UsingFileSystem in_use(disk);
  provide_pair("pantrix");
  EXPECT_EQ(directory(), std::vector<std::string>{}) << "nothing written";
  EXPECT_TRUE(pair_place().read_only);
  EXPECT_EQ(text_of(1), kShippedTexts[0]);
  EXPECT_TRUE(bottom_lines().empty()) << "no prompt, no message";

  // Every change is refused, though the shipped files themselves might be written.
  ASSERT_EQ(OPENHELP("pantrix", 1), 1);
  EXPECT_EQ(WRITE_HDR(H_NDX), 0);
  EXPECT_EQ(CREATE_NODE(7), 0);
  EAT_GARBAGE("pantrix");
  // One message for each refused change, WRITE_HDR and CREATE_NODE, naming the text file both
  // times.
  EXPECT_EQ(messages(), std::vector<std::string>(2, "Help file pantrix.hlp cannot be written"));
  EXPECT_EQ(read_file(shipped + "/pantrix.hlp"), pair.text);
  EXPECT_EQ(read_file(shipped + "/pantrix.ndx"), pair.index);
}

// Only the index cannot be written, so the copy fails with the text file already there. Left
// behind, that file would count as what is left of a user's pair and prevent a copy at later
// starts.
TEST_F(ShippedPairTest, ACopyThatFailsHalfwayLeavesNothing) {
  platform::FaultyFileSystem disk{0};
  // Matches the name anywhere in the path, so a longer name built on it is refused too.
  disk.unwritable = [](const std::string& path) { return path.find("pantrix.ndx") != std::string::npos; };
  platform::UsingFileSystem in_use(disk);
  provide_pair("pantrix");
  EXPECT_EQ(directory(), std::vector<std::string>{}) << "the copied text file taken away again";
  EXPECT_TRUE(pair_place().read_only);
  EXPECT_EQ(text_of(2), kShippedTexts[1]);
}

TEST_F(ShippedPairTest, WithoutAShippedPairTheCurrentDirectoryIsUsedAsBefore) {
  provide_pair("shop");
  EXPECT_TRUE(place_is_current_directory());
  EXPECT_EQ(directory(), std::vector<std::string>{});
  // Now the programs' directory is unknown. "pantrix" does have a shipped pair, so this is the
  // only reason left for no copy to be made.
  platform::pretend_program_directory(std::nullopt);
  provide_pair("pantrix");
  EXPECT_TRUE(place_is_current_directory());
  EXPECT_EQ(directory(), std::vector<std::string>{});
}

}  // namespace
}  // namespace help::testing
