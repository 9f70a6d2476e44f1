// Opening a pair: creating a new one on F10, rebuilding a lost index, names
// whatever their case, and damaged files that must not end the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/services.h"
#include "platform/testing/faulty_file_system.h"
#include "help/store/help_pair_check.h"
#include "help/store/help_store.h"
#include "help_fixture.h"
#include "pair_bytes.h"
#include "platform/testing/test_files.h"

namespace help::testing {
namespace {

// A bottom screen line: the text, then blanks to the 80th column.
std::string screen_line(std::string text) {
  // The screen rows compared with this are full width, so the blanks are part of the match.
  text.resize(80, ' ');
  return text;
}

const std::string kNotFoundPrompt =
    screen_line(" ERROR:  Help message not found, F10 to create         Press <CR> to continue");
const std::string kCannotCreatePrompt =
    screen_line(" ERROR:  Unable to create help file                    Press <CR> to continue");

class HelpOpenTest : public HelpStoreTest {
 protected:
  void put_pair(const PairBytes& pair, const std::string& base = "pantrix") {
    put_file(base + ".hlp", pair.text);
    put_file(base + ".ndx", pair.index);
  }
  // The text of help number n of the open pair, form feed included.
  std::string text_of(std::int16_t n) {
    // Moves the store's current entry: H_NDX, H_HEADER and H_BUFFER hold node n afterwards. A
    // failing step gives a marker text instead of ending the test, so the comparison in the caller
    // shows which step it was.
    if (READ_INDEX(n) != 1) return "(no entry)";
    if (READ_HDR(H_NDX) != 1 || READ_HELP(H_NDX) != 1) return "(unreadable)";
    return std::string(H_BUFFER, static_cast<std::size_t>(H_NDX.size));
  }
};

TEST_F(HelpOpenTest, ANewPairForHelpNumberFiveHoldsFiveDefaultNodes) {
  // The answer has to be given before OPENHELP, which asks and waits for a key within the call.
  press_f10();
  ASSERT_EQ(OPENHELP("pantrix", 5), 1);
  EXPECT_EQ(bottom_lines().at(0), kNotFoundPrompt);
  EAT_GARBAGE("pantrix");

  const std::string index = file("pantrix.ndx");
  // Record 0 and five entries: 6 x 6 = 36 bytes. Asking for number 5 creates all the numbers below
  // it too, as entries have no gaps.
  ASSERT_EQ(index.size(), 36u);
  EXPECT_EQ(count_in(index), 0);
  for (int n = 1; n <= 5; ++n) {
    // A default node is a 40-byte header and a 3-byte text, so the nodes start at 0, 43, 86, 129
    // and 172.
    EXPECT_EQ(entry_in(index, n).offset, 43u * (n - 1)) << n;
    EXPECT_EQ(entry_in(index, n).size, 3) << n;
  }
  std::string five_nodes;
  for (int n = 0; n < 5; ++n) five_nodes += kDefaultHeaderText + kEmptyText;
  EXPECT_EQ(file("pantrix.hlp"), five_nodes);
  EXPECT_EQ(directory(), (std::vector<std::string>{"pantrix.hlp", "pantrix.ndx"})) << "one spelling";
}

TEST_F(HelpOpenTest, EnterAtThePromptOpensNothingAndLeavesTheScreenAsItWas) {
  const std::string bottom_before = display->row_text(23);
  EXPECT_EQ(OPENHELP("pantrix", 5), 0);
  // Exactly one prompt: declining is no error, so the "Unable to create" line must not follow.
  EXPECT_EQ(bottom_lines(), (std::vector<std::string>{kNotFoundPrompt}));
  EXPECT_FALSE(help::pair_is_open());
  EXPECT_TRUE(directory().empty());
  EXPECT_EQ(display->row_text(23), bottom_before);
}

TEST_F(HelpOpenTest, APairThatCannotBeCreatedIsReportedAndLeavesNothingOpen) {
  // A directory in the place of a file keeps that file from being made.
  for (const std::string blocked : {"pantrix.hlp", "pantrix.ndx"}) {
    SCOPED_TRACE(blocked);
    platform::testing::make_directory(scratch / blocked);
    press_f10();
    EXPECT_EQ(OPENHELP("pantrix", 2), 0);
    // First comes the question whether to create the files, then the report that it failed. The
    // list keeps growing over both rounds, so the newest line is taken from its end.
    ASSERT_GE(bottom_lines().size(), 2u);
    EXPECT_EQ(bottom_lines().back(), kCannotCreatePrompt);
    EXPECT_FALSE(help::pair_is_open());
    std::filesystem::remove_all(scratch / blocked);
    // With the index blocked, the text file may already have been made. remove does nothing when
    // there is no such file.
    std::filesystem::remove(scratch / "pantrix.hlp");
  }
}

TEST_F(HelpOpenTest, FilesAreFoundWhateverTheCaseOfTheirNames) {
  put_pair(compact_pair({"one\r\n\f", "two\r\n\f"}), "PANTRIX");
  // The files keep the spelling they have on disk. A lookup by exact name would miss them on a
  // case-sensitive file system and ask to create a second pair, which the directory check below
  // would show.
  for (const char* base : {"pantrix", "Pantrix", "PANTRIX"}) {
    ASSERT_EQ(OPENHELP(base, 2), 1) << base;
    EXPECT_EQ(text_of(2), "two\r\n\f");
    EAT_GARBAGE(base);
  }
  EXPECT_TRUE(bottom_lines().empty()) << "no prompt, no rebuild";
  EXPECT_EQ(directory(), (std::vector<std::string>{"PANTRIX.hlp", "PANTRIX.ndx"}));
}

// The real file calls, keeping what the screen shows at the first read.
class ScreenAtFirstRead final : public platform::FaultyFileSystem {
 public:
  explicit ScreenAtFirstRead(const platform::HeadlessDisplay& display) : FaultyFileSystem(kRead) {
    // The lambda holds this object's address and a reference to the display, so the object must
    // not be copied or moved while in use, and the display must outlive it.
    before_each = [this, &display](Call) {
      // Rows that are already filled mark the first read as past, so later reads do not overwrite
      // the picture.
      if (!rows.empty()) return;
      for (int row = 0; row < 25; ++row) rows.push_back(display.row_text(row));
    };
  }
  std::vector<std::string> rows;
};

TEST_F(HelpOpenTest, ADeletedIndexOfACompactPairIsRebuiltToTheSameRecordsWithCountZero) {
  const PairBytes pair = compact_pair({"first\r\n\f", kEmptyText, "a\tb\r\nc\r\n\f"});
  put_pair(pair);
  std::filesystem::remove(scratch / "pantrix.ndx");
  // A leftover free-space count from an earlier pair. Rebuilding must reset it, or a wrong count
  // would go into record 0.
  H_GARBAGE = 17;
  ScreenAtFirstRead watching(*display);
  platform::services().files = &watching;
  ASSERT_EQ(OPENHELP("pantrix", 1), 1);
  // Takes the local object out of the services again before it goes out of scope.
  platform::services().files = nullptr;
  EXPECT_EQ(H_GARBAGE, 0);
  // An empty list would mean that no read went through the watching object, and the row checks
  // below would index into nothing.
  ASSERT_EQ(watching.rows.size(), 25u);
  EXPECT_EQ(watching.rows[10].substr(26, 26), "Building help index . . . ") << "shown while the file is read";
  EXPECT_EQ(watching.rows[8][23], '\xC9') << "framed in box set 3: top-left corner at screen row 9, column 24";
  EXPECT_EQ(watching.rows[12][54], '\xBC') << "bottom-right corner 5 rows and 32 columns on";
  EXPECT_EQ(display->row_text(10), std::string(80, ' ')) << "and gone afterwards";
  EAT_GARBAGE("pantrix");
  // Byte for byte the deleted index: in a compact pair the nodes lie in number order, so the text
  // file alone is enough to recover every record.
  EXPECT_EQ(file("pantrix.ndx"), pair.index);
  EXPECT_EQ(file("pantrix.hlp"), pair.text);
}

// Only the index knew which of the two nodes was the live text 2. Without it the nodes are
// numbered by their place in the file, so the dead one takes number 2 and the replacement becomes
// number 4.
TEST_F(HelpOpenTest, RebuildingAFileThatHoldsReplacedTextsMakesThemEntriesAndShiftsTheNumbers) {
  // Text 2 was replaced: its old node stays between 2 and 3, the new one is last.
  const std::string text = kDefaultHeaderText + "one\f" + kDefaultHeaderText + "two (old)\f" + kDefaultHeaderText +
                           "three\f" + kDefaultHeaderText + "two (new)\f";
  put_file("pantrix.hlp", text);
  ASSERT_EQ(OPENHELP("pantrix", 1), 1);
  EXPECT_EQ(READ_TOTAL(), 4);
  EXPECT_EQ(text_of(2), "two (old)\f");
  EXPECT_EQ(text_of(3), "three\f");
  EXPECT_EQ(text_of(4), "two (new)\f");
  EAT_GARBAGE("pantrix");
  const std::string index = file("pantrix.ndx");
  // Each node starts where the one before ends: 0 + 44 = 44, 44 + 50 = 94, 94 + 46 = 140. The
  // count is 0 because every node now has an entry and no space counts as free.
  EXPECT_EQ(index, count_record(0) + entry_record(0, 4) + entry_record(44, 10) + entry_record(94, 6) +
                       entry_record(140, 10));
}

TEST_F(HelpOpenTest, RebuildingADamagedTextFileMakesOnlyTheEntriesItsFormFeedsEnd) {
  struct Case {
    const char* what;
    std::string text;
    std::string entries;  // index records after record 0
  };
  // The search for a form feed starts after the 40 header bytes. In the fifth case node 2 starts
  // at 43, and its header takes "0c01\f" and 35 of the y's. The other 25 and the final form feed
  // make a text of 26 bytes. In the last case 40001 bytes do not fit a signed 16-bit size, so the
  // largest one, 32767, is stored.
  const Case cases[] = {
      {"empty file", "", ""},
      {"shorter than a header", "0c0150", ""},
      {"no form feed at all", kDefaultHeaderText + std::string(500, 'x'), ""},
      {"bytes after the last form feed", kDefaultHeaderText + "ab\f" + kDefaultHeaderText + "cd", entry_record(0, 3)},
      {"a form feed inside a header", kDefaultHeaderText + "ab\f" + "0c01\f" + std::string(60, 'y') + "\f",
       entry_record(0, 3) + entry_record(43, 26)},
      {"a node longer than a size can say", kDefaultHeaderText + std::string(40000, 'z') + "\f",
       entry_record(0, 32767)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put_file("pantrix.hlp", c.text);
    // The previous round left an index behind, and with it in place this round would not start
    // from a lost index.
    std::filesystem::remove(scratch / "pantrix.ndx");
    // Opening succeeds even when no entry can be made; the pair is then open with no texts.
    ASSERT_EQ(OPENHELP("pantrix", 1), 1);
    EAT_GARBAGE("pantrix");
    EXPECT_EQ(file("pantrix.ndx"), count_record(0) + c.entries);
  }
  EXPECT_TRUE(messages().empty());
}

TEST_F(HelpOpenTest, AnIndexTooShortForItsHeaderRecordIsRebuilt) {
  // Left so by a crash between making the index and writing its record 0.
  const PairBytes pair = compact_pair({"one\f", "two\f"});
  // Both cuts are shorter than the 6 bytes of record 0, so the index counts as lost although the
  // file exists.
  for (const std::string& cut : {std::string(), std::string(5, '\0')}) {
    put_pair(PairBytes{pair.text, cut});
    ASSERT_EQ(OPENHELP("pantrix", 1), 1);
    EXPECT_EQ(text_of(2), "two\f");
    EAT_GARBAGE("pantrix");
    EXPECT_EQ(file("pantrix.ndx"), pair.index);
  }
}

TEST_F(HelpOpenTest, AnIndexWhoseSizeIsNotAMultipleOfSixGivesOnlyItsWholeRecords) {
  const PairBytes pair = compact_pair({"one\f", "two\f"});
  put_pair(PairBytes{pair.text, pair.index + "\x05\x00\x00"});
  ASSERT_EQ(OPENHELP("pantrix", 1), 1);
  // Only whole records after record 0 are counted.
  EXPECT_EQ(READ_TOTAL(), 2);
  EXPECT_EQ(READ_INDEX(3), 0) << "half a record is no entry";
  EXPECT_EQ(text_of(2), "two\f");
  EXPECT_EQ(CREATE_NODE(3), 1);
  EXPECT_EQ(text_of(3), kEmptyText);
  EAT_GARBAGE("pantrix");
  // Entry 3 belongs at byte 3 x 6 = 18, where the incomplete record began, so the file ends up
  // with exactly 4 x 6 = 24 bytes.
  EXPECT_EQ(file("pantrix.ndx").size(), 24u) << "the new record is written over the half one";
  EXPECT_TRUE(check_pair(file("pantrix.hlp"), file("pantrix.ndx")).empty());
}

// Fourteen texts "text 1" ... "text 14".
std::vector<std::string> fourteen_texts() {
  std::vector<std::string> texts;
  for (int n = 1; n <= 14; ++n) texts.push_back("text " + std::to_string(n) + "\r\n\f");
  return texts;
}

TEST_F(HelpOpenTest, AnIndexCutShortIsMendedFromTheTextFileAtOpen) {
  const PairBytes pair = compact_pair(fourteen_texts());
  struct Case {
    const char* what;
    std::size_t index_bytes;  // of the whole index, kept
  };
  // Entry n lies at byte 6n. 48 bytes hold record 0 and entries 1-7, and 51 bytes end three bytes
  // into entry 8. Record 0 is whole in each case, so the index is completed rather than built
  // anew.
  const Case cases[] = {
      {"10 bytes: record 0 and part of entry 1", 10},
      {"record 0 alone", 6},
      {"cut at a record: entries 1-7", 48},
      {"cut inside entry 8", 51},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put_pair(PairBytes{pair.text, pair.index.substr(0, c.index_bytes)});
    ASSERT_EQ(OPENHELP("pantrix", 1), 1);
    EXPECT_EQ(READ_TOTAL(), 14);
    EXPECT_EQ(text_of(1), "text 1\r\n\f");
    EXPECT_EQ(text_of(14), "text 14\r\n\f");
    EAT_GARBAGE("pantrix");
    // The missing entries come back with the same offsets and sizes, because the texts were never
    // moved.
    EXPECT_EQ(file("pantrix.ndx"), pair.index);
    EXPECT_EQ(file("pantrix.hlp"), pair.text);
  }
  EXPECT_TRUE(messages().empty());
  EXPECT_TRUE(bottom_lines().empty()) << "no prompt to create a text";
}

TEST_F(HelpOpenTest, MendingKeepsTheEntriesTheIndexHoldsAndNumbersTheNodesAfterThem) {
  // Text 2 was replaced (its old node is dead space, the new one follows
  // text 3), then a crash came after the node of text 4 and before its entry.
  const std::string one = kDefaultHeaderText + "one\f";
  const std::string old_two = kDefaultHeaderText + "two (old)\f";
  const std::string three = kDefaultHeaderText + "three\f";
  const std::string new_two = kDefaultHeaderText + "two (new)\f";
  const std::string four = kDefaultHeaderText + kEmptyText;
  const std::string text = one + old_two + three + new_two + four;
  const std::string index = count_record(46) + entry_record(0, 4) + entry_record(94, 10) + entry_record(44, 10);
  // Only record 0 and entry 1 are taken from the string above. Entries 2 and 3 are set here: text
  // 2 is the new node at 140, text 3 the node at 94.
  put_pair(PairBytes{text, index.substr(0, 12) + entry_record(140, 10) + entry_record(94, 6)});
  ASSERT_EQ(OPENHELP("pantrix", 1), 1);
  // The last named node ends at 140 + 50 = 190, and the node found there becomes entry 4. The dead
  // node at 44 lies before that point and gets no number.
  EXPECT_EQ(READ_TOTAL(), 4);
  EXPECT_EQ(text_of(2), "two (new)\f") << "not shifted to the dead node";
  EXPECT_EQ(text_of(4), kEmptyText);
  // EAT_GARBAGE would act on the free-space count and move the nodes, which would hide what
  // mending wrote.
  help::forget_help_store();  // closed without compacting
  EXPECT_EQ(file("pantrix.ndx"), count_record(46) + entry_record(0, 4) + entry_record(140, 10) +
                                     entry_record(94, 6) + entry_record(190, 3));
  EXPECT_TRUE(check_pair(file("pantrix.hlp"), file("pantrix.ndx")).empty());
}

TEST_F(HelpOpenTest, ASoundPairIsNotTouchedAtOpen) {
  // Dead space from a replaced text lies before the node that replaced it.
  const std::string text = kDefaultHeaderText + "two (old)\f" + kDefaultHeaderText + "one\f" +
                           kDefaultHeaderText + "two (new)\f";
  // The old node takes 40 + 10 = 50 bytes, so text 1 starts at 50 and text 2 at 94. Text 2 ends at
  // 144, the end of the file, which leaves no node behind it to add.
  const std::string index = count_record(50) + entry_record(50, 4) + entry_record(94, 10);
  put_pair(PairBytes{text, index});
  ASSERT_EQ(OPENHELP("pantrix", 1), 1);
  EXPECT_EQ(READ_TOTAL(), 2);
  help::forget_help_store();
  EXPECT_EQ(file("pantrix.ndx"), index);
  EXPECT_EQ(file("pantrix.hlp"), text);
}

TEST_F(HelpOpenTest, ASecondRequestWhileAPairIsOpenOpensNothing) {
  put_pair(compact_pair({"one\f", "two\f"}));
  put_pair(compact_pair({"other\f"}), "shop");
  ASSERT_EQ(OPENHELP("pantrix", 2), 1);
  ASSERT_EQ(READ_INDEX(2), 1);
  // A copy, since H_NDX is shared by the whole store and a second request that got too far would
  // change it.
  const HELP_ENTRY current = H_NDX;
  EXPECT_EQ(OPENHELP("shop", 1), 0);
  EXPECT_TRUE(bottom_lines().empty());
  EXPECT_EQ(H_NDX.offset, current.offset);
  EXPECT_EQ(text_of(2), "two\f") << "the running request's pair is still the open one";
  EAT_GARBAGE("pantrix");
  // EAT_GARBAGE ends the request. Only after it can OPENHELP open another pair.
  EXPECT_FALSE(help::pair_is_open());
}

}  // namespace
}  // namespace help::testing
