// The listing table through the kit: set up, names in index and DIR order,
// emptying.
#include "tagsheet/listing_table.h"

#include <filesystem>

#include "platform/testing/faulty_file_system.h"

#include "tagsheet/tests/tagsheet_fixture.h"

namespace tagsheet::testing {
namespace {

using ListingTableTest = TagsheetTest;
using Names = std::vector<std::string>;

// names() returns each name at the full width of the field, so expected names must be filled up
// with blanks to compare equal.
std::string padded(std::string name) {
  name.resize(kNameWidth, ' ');
  return name;
}

TEST_F(ListingTableTest, NamesInIndexOrderAndInTheOrderAdded) {
  ASSERT_TRUE(table_.set_up().ok());
  EXPECT_TRUE(std::filesystem::exists(work_ / "TMPDIR.DBF"));
  EXPECT_TRUE(std::filesystem::exists(work_ / "tmpdirx.tix"));
  // Added out of order and with an empty name second, so that index order and added order differ
  // and cannot be mistaken for each other.
  for (const char* name : {"DISKCOPY.com", "", "DISK    .com", "AUTOEXEC.bat"}) ASSERT_TRUE(table_.append(name).ok());
  EXPECT_EQ(table_.count(), 4);
  const Names sorted{padded(""), padded("AUTOEXEC.bat"), padded("DISK    .com"), padded("DISKCOPY.com")};
  EXPECT_EQ(table_.names(true).value(), sorted) << "the blank sorts before letters";
  const Names added{padded("DISKCOPY.com"), padded(""), padded("DISK    .com"), padded("AUTOEXEC.bat")};
  EXPECT_EQ(table_.names(false).value(), added);
}

TEST_F(ListingTableTest, EmptyingAndSettingUpAgainLeaveNoRecords) {
  ASSERT_TRUE(table_.set_up().ok());
  ASSERT_TRUE(table_.append("ONE     .txt").ok());
  ASSERT_TRUE(table_.empty().ok());
  EXPECT_EQ(table_.count(), 0);
  EXPECT_EQ(table_.names(true).value(), Names{});
  // This record is left in the files on purpose, for the second table to find when it opens them.
  ASSERT_TRUE(table_.append("TWO     .txt").ok());
  table_.close();

  ListingTable again;
  ASSERT_TRUE(again.set_up().ok()) << "the files of a kept run open again";
  EXPECT_EQ(again.count(), 0) << "a single record left is emptied too";
  ASSERT_TRUE(again.append("THREE   .txt").ok());
  // THREE alone proves that the index holds no entry for the emptied TWO either.
  EXPECT_EQ(again.names(true).value(), Names{padded("THREE   .txt")});
}

// The listing table is the program's own scratch: made, filled, emptied
// and closed without waiting for the disk once, and without a journal.
TEST_F(ListingTableTest, TheListingTableIsNeverFlushed) {
  using Fs = platform::FaultyFileSystem;
  Fs counter(Fs::kFlushes | Fs::kOpen);
  long flushes = 0;
  // The callback serves as a probe: it lets every call through, so nothing fails. Opens are
  // watched only to catch a journal by its name.
  counter.spared = [&](Fs::Call call, const std::string& path) {
    EXPECT_EQ(path.find(".jnl"), std::string::npos) << path;
    // The comparison adds 1 for a flush and 0 for an open.
    flushes += call != Fs::kOpen;
    return true;
  };
  // Built after counter and so destroyed before it; it covers the second table below as well.
  platform::UsingFileSystem using_counter(counter);
  {
    ListingTable table;
    ASSERT_TRUE(table.set_up().ok());
    for (int i = 0; i < 300; ++i) ASSERT_TRUE(table.append("F" + std::to_string(i) + ".txt").ok());
    EXPECT_EQ(table.names(true).value().size(), 300u);
    ASSERT_TRUE(table.empty().ok());
    // One record stays behind at closing, so that the next set_up has something to empty, and that
    // must not flush either.
    ASSERT_TRUE(table.append("LAST.txt").ok());
    table.close();
  }
  ListingTable again;
  ASSERT_TRUE(again.set_up().ok());
  EXPECT_EQ(again.count(), 0);
  again.close();
  // Checked only after the last close, so that a flush made while closing would be counted too.
  EXPECT_EQ(flushes, 0);
}

TEST_F(ListingTableTest, ATableThatCannotBeOpenedIsAnError) {
  // A directory under the data file's name keeps the file from being opened or made, whatever
  // rights the test runs with.
  std::filesystem::create_directory(work_ / "TMPDIR.DBF");
  const platform::Status made = table_.set_up();
  ASSERT_FALSE(made.ok());
  EXPECT_NE(made.error().reason.find("TMPDIR.DBF"), std::string::npos) << made.error().reason;
}

}  // namespace
}  // namespace tagsheet::testing
