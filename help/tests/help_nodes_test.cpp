// Index entries and nodes: finding a help number, creating missing ones,
// reading a node whatever a damaged pair holds, and writing nodes before
// the entries that point at them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store_faults.h"
#include "help/store/help_pair_check.h"
#include "help/store/help_store.h"
#include "help_fixture.h"
#include "pair_bytes.h"
#include "screen/core/drawing.h"
#include "screen/core/window_stack.h"

namespace help::testing {
namespace {

class HelpNodesTest : public HelpStoreTest {
 protected:
  // Writes the pair and opens it.
  void open_pair(const PairBytes& pair) {
    put_file("pantrix.hlp", pair.text);
    put_file("pantrix.ndx", pair.index);
    // A failed ASSERT leaves only this helper, and the calling test runs on. Opening also needs
    // that no other pair is open, so a test that opens several must close or forget the previous
    // one first.
    ASSERT_EQ(OPENHELP("pantrix", 1), 1);
  }
  // Meaningful only after READ_HELP has returned 1, because it relies on H_NDX.size being the
  // length that was really read. A negative size would turn into a huge length here.
  std::string buffer_text() const { return std::string(H_BUFFER, static_cast<std::size_t>(H_NDX.size)); }
  std::vector<std::string> screen_rows() const {
    std::vector<std::string> rows;
    for (int row = 0; row < 25; ++row) rows.push_back(display->row_text(row));
    return rows;
  }
};

const std::vector<std::string> kThreeTexts{"one\r\n\f", "two\r\n\f", "three\r\n\f"};

TEST_F(HelpNodesTest, CreatingSevenInAPairOfThreeAppendsFourToSevenAndLeavesOneToThree) {
  const PairBytes pair = compact_pair(kThreeTexts);
  open_pair(pair);
  EXPECT_EQ(READ_INDEX(7), 0);
  EXPECT_EQ(CREATE_NODE(7), 1);
  EXPECT_EQ(READ_INDEX(7), 1);
  // Closes the pair, so the files compared below are in their final state.
  EAT_GARBAGE("pantrix");

  const std::string index = file("pantrix.ndx");
  ASSERT_EQ(index.size(), 48u);
  // Record 0 and entries 1-3 take 4 x 6 = 24 bytes and must be unchanged, which also means that
  // creating nodes adds nothing to the free-space count.
  EXPECT_EQ(index.substr(0, 24), pair.index);
  std::string appended;
  for (int n = 4; n <= 7; ++n) {
    // Each new node goes to the end of the text file. The three old nodes take 46 + 46 + 48 = 140
    // bytes and a new one 43, so entries 4 to 7 lie at 140, 183, 226 and 269.
    EXPECT_EQ(entry_in(index, n).offset, pair.text.size() + appended.size()) << n;
    EXPECT_EQ(entry_in(index, n).size, 3) << n;
    appended += kDefaultHeaderText + kEmptyText;
  }
  EXPECT_EQ(file("pantrix.hlp"), pair.text + appended);
}

TEST_F(HelpNodesTest, OnlyNumbersWithAWholeRecordHaveAnEntry) {
  open_pair(compact_pair({"a\f", "b\f", "c\f", "d\f", "e\f"}));
  EXPECT_EQ(READ_TOTAL(), 5);
  EXPECT_EQ(READ_INDEX(5), 1);
  // The position of a record is its number times 6, which must not be worked out in 16 bits: 10923
  // x 6 = 65538 would wrap to 2 and -10922 x 6 to 4, both inside this 36-byte index. Number 0 is
  // the header record and is no entry either.
  for (const std::int16_t missing : {6, 0, -1, -10922, 10923, 32767}) {
    EXPECT_EQ(READ_INDEX(missing), 0) << missing << " (the program goes on: no record read past the end)";
  }
  // Refused before anything is added: the total stays 5 and no message appears.
  EXPECT_EQ(CREATE_NODE(10923), 0);
  EXPECT_EQ(READ_TOTAL(), 5);
  EXPECT_TRUE(messages().empty());
}

TEST_F(HelpNodesTest, ANodeReadsAsItsDecodedHeaderAndItsText) {
  PairBytes pair = compact_pair(kThreeTexts);
  pair.text.replace(46, 13, "05033c0a21f02");  // node 2: row 5, col 3, 60 x 10, box 2 1, text f, tabs 2
  open_pair(pair);
  ASSERT_EQ(READ_INDEX(2), 1);
  // Both positions come from the entry that READ_INDEX just put into H_NDX. The text starts 40
  // bytes after the header: 46 + 40 = 86.
  EXPECT_EQ(HDR_SEEK(), 46u);
  EXPECT_EQ(TEXT_SEEK(), 86u);
  ASSERT_EQ(READ_HDR(H_NDX), 1);
  ASSERT_EQ(READ_HELP(H_NDX), 1);
  EXPECT_EQ(H_HEADER.row, 5);
  EXPECT_EQ(H_HEADER.col, 3);
  EXPECT_EQ(H_HEADER.width, 60);
  EXPECT_EQ(H_HEADER.height, 10);
  EXPECT_EQ(H_HEADER.box_style, 2);
  EXPECT_EQ(H_HEADER.box_attr, 1);
  EXPECT_EQ(H_HEADER.display_attr, 15);
  EXPECT_EQ(H_HEADER.option_flag, 0);
  EXPECT_EQ(H_HEADER.tab_setting, 2);
  EXPECT_EQ(buffer_text(), "two\r\n\f");
  EXPECT_EQ(TEXT_SIZE(), 6);
}

// A pair of one good node and entry 2 as the case makes it.
struct DamagedEntry {
  const char* what;
  std::string text_after;    // bytes after the good node
  std::string entry;         // index record 2
  // The two results are separate because a header can be read although the size of its text is
  // unusable.
  std::int16_t header_result;
  std::int16_t help_result;
  // Compared only when help_result is 1. After a failure the test looks just at the first byte of
  // H_BUFFER.
  std::string text;          // what READ_HELP leaves in H_BUFFER, form feed included
  std::vector<std::string> shown;
};

TEST_F(HelpNodesTest, ADamagedEntryGivesTheFailureAndItsMessageOrATextThatFitsTheBuffer) {
  const std::string good = kDefaultHeaderText + "good\f";  // 45 bytes
  const std::string header = kDefaultHeaderText;
  // Entry 2 points at byte 45, right behind the good node, except in the first case. Where a text
  // can be read, it always ends in a form feed: size 300 finds only "short" and gets one added,
  // size 4 cuts "abcdefgh" to "abcd" and adds one, and size 30000 is held to 8191 bytes plus the
  // form feed.
  const DamagedEntry cases[] = {
      {"offset past the end", "", entry_record(4000, 5), 0, 0, "\f",
       {"read_hdr() : help does not exist", "read_help() : help does not exist"}},
      {"header cut off by the end", "0c0150", entry_record(45, 5), 0, 0, "\f",
       {"read_hdr() : Read failed (0)", "read_help() : Read failed (0)"}},
      {"negative size", header + "text\f", entry_record(45, -5), 1, 0, "\f", {"read_help() : Read failed (0)"}},
      {"size 0", header + "text\f", entry_record(45, 0), 1, 0, "\f", {"read_help() : Read failed (0)"}},
      {"size past the end of the file", header + "short", entry_record(45, 300), 1, 1, "short\f", {}},
      {"text without its form feed", header + "abcdefgh", entry_record(45, 4), 1, 1, "abcd\f", {}},
      {"header of other characters", std::string(40, '~') + "x\f", entry_record(45, 2), 1, 1, "x\f", {}},
      {"oversized size", header + std::string(9000, 'q'), entry_record(45, 30000), 1, 1,
       std::string(8191, 'q') + "\f", {"cannot read more than 8191 bytes, read truncated"}},
      // The largest size, 8192 bytes, and none of them a form feed: the
      // form feed takes the last byte of H_BUFFER, never the one after it.
      {"largest size without its form feed", header + std::string(9000, 'q'), entry_record(45, 8192), 1, 1,
       std::string(8191, 'q') + "\f", {}},
  };
  // The screen the user was on when asking for help.
  CREATE_W(1, 1, 24, 80);
  DISP_W(5, 10, 2, "the user's screen");
  screen::give_status_line();
  FDISP_W(0, 1, 5, 80, " F1 Help   Esc Exit");  // the key legend on the bottom line
  FLUSHSCR();
  const std::vector<std::string> screen_before = screen_rows();
  // These two checks make sure there is something on the screen to lose. Otherwise the comparison
  // after each case could pass on blank rows.
  ASSERT_NE(screen_before[4].find("the user's screen"), std::string::npos);
  ASSERT_NE(screen_before[23].find("F1 Help"), std::string::npos);
  for (const DamagedEntry& c : cases) {
    SCOPED_TRACE(c.what);
    // The store keeps its state between cases, and OPENHELP refuses while a pair is open, so each
    // case starts from nothing.
    help::forget_help_store();
    open_pair(PairBytes{good + c.text_after, count_record(0) + entry_record(0, 5) + c.entry});
    // Messages pile up over the whole test, so each case compares only those that came after this
    // point.
    const std::size_t messages_before = messages().size();
    ASSERT_EQ(READ_INDEX(2), 1);
    EXPECT_EQ(READ_HDR(H_NDX), c.header_result);
    EXPECT_EQ(READ_HELP(H_NDX), c.help_result);
    if (c.help_result == 1) {
      EXPECT_EQ(buffer_text(), c.text);
    } else {
      EXPECT_EQ(H_BUFFER[0], '\f') << "an empty text";
    }
    const std::vector<std::string> all = messages();
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(messages_before), all.end()), c.shown);
    EAT_GARBAGE("pantrix");
    FLUSHSCR();
    EXPECT_EQ(screen_rows(), screen_before) << "back to the screen the user was on";
  }
}

TEST_F(HelpNodesTest, AHeaderOfOtherCharactersReadsAsTheDefaultsOfItsFields) {
  // '~' is 126, so one digit reads as 78 and two as 78 x 16 + 78 = 1326. Both are out of range for
  // their fields, and each field falls back on its own.
  open_pair(PairBytes{std::string(40, '~') + "x\f", count_record(0) + entry_record(0, 2)});
  ASSERT_EQ(READ_INDEX(1), 1);
  ASSERT_EQ(READ_HDR(H_NDX), 1);
  EXPECT_EQ(H_HEADER.row, 12);
  EXPECT_EQ(H_HEADER.width, 80);
  EXPECT_EQ(H_HEADER.tab_setting, 4);
  // The places after the 13 field digits hold '~' as well, yet nothing of them reaches the unused
  // members.
  for (const std::int16_t unused : H_HEADER.unused) EXPECT_EQ(unused, 0);
}

TEST_F(HelpNodesTest, ATextOfTheLongestLengthKeepsItsFormFeed) {
  // 8191 bytes and the form feed fill H_BUFFER: read whole, without a message.
  const std::string longest = std::string(8191, 'L') + "\f";
  open_pair(compact_pair({longest}));
  ASSERT_EQ(READ_INDEX(1), 1);
  ASSERT_EQ(READ_HELP(H_NDX), 1);
  EXPECT_EQ(H_NDX.size, 8192);
  EXPECT_EQ(buffer_text(), longest);
  EXPECT_TRUE(messages().empty());
}

TEST_F(HelpNodesTest, SaveSetupWritesTheHeaderOverTheCurrentNode) {
  const PairBytes pair = compact_pair(kThreeTexts);
  open_pair(pair);
  ASSERT_EQ(READ_INDEX(2), 1);
  // WRITE_HDR writes the whole of H_HEADER, so the header is read first. Without that, the fields
  // not changed here would be overwritten with whatever H_HEADER held before.
  ASSERT_EQ(READ_HDR(H_NDX), 1);
  H_HEADER.width = 60;
  H_HEADER.row = 3;
  EXPECT_EQ(WRITE_HDR(H_NDX), 1);
  EAT_GARBAGE("pantrix");
  std::string expected = pair.text;
  // Row 03, column 01 and width 3c (60) are the first six characters of node 2. The other fields
  // encode to the digits they had, so nothing else in the file may differ.
  expected.replace(46, 6, "03013c");
  EXPECT_EQ(file("pantrix.hlp"), expected);
}

TEST_F(HelpNodesTest, ASizeOutsideTheBufferIsNeverWritten) {
  open_pair(compact_pair(kThreeTexts));
  const std::string before = file("pantrix.hlp");
  for (const std::int16_t size : {-1, 8193, 30000}) {
    EXPECT_EQ(WRITE_HELP(HELP_ENTRY{0, size}), 0) << size;
  }
  // Each refused size gives one message of its own, and the file stays as it was.
  EXPECT_EQ(messages(), std::vector<std::string>(3, "read_write() : Write failed (22)"));
  EXPECT_EQ(file("pantrix.hlp"), before);
}

// A first run without faults counts the file calls CREATE_NODE makes. Then the creation is
// repeated once for each of those calls, with that call failing, so every point of interruption is
// covered.
TEST_F(HelpNodesTest, AFailedWriteWhileCreatingNodesLeavesEveryEntryOnAWholeNode) {
  const PairBytes pair = compact_pair(kThreeTexts);
  int calls_of_a_clean_run = 0;
  {
    StoreFaults counting;
    const platform::UsingFileSystem in_use(counting);
    open_pair(pair);
    // Calls made while opening are taken off, so that the number covers CREATE_NODE alone.
    const long calls_of_opening = counting.calls();
    ASSERT_EQ(CREATE_NODE(6), 1);
    calls_of_a_clean_run = static_cast<int>(counting.calls() - calls_of_opening);
    EAT_GARBAGE("pantrix");
  }
  // A lower bound of 1 + 3 x 3 = 10 calls. If the calls were not counted, the loop below would run
  // too few rounds, or none, and still pass.
  ASSERT_GE(calls_of_a_clean_run, 10) << "the count, then size, header and text of each of three nodes";
  for (int call = 1; call <= calls_of_a_clean_run; ++call) {
    SCOPED_TRACE("failing call " + std::to_string(call));
    help::forget_help_store();
    {
      StoreFaults faulty;
      const platform::UsingFileSystem in_use(faulty);
      // Writes both files afresh, so nodes left by the previous round do not carry over.
      open_pair(pair);
      // fail_at takes a position in the running count of calls, hence the calls already made by
      // opening are added.
      faulty.fail_at(faulty.calls() + call);
      EXPECT_EQ(CREATE_NODE(6), 0);
      EAT_GARBAGE("pantrix");  // the pair's files go before the file system they were opened through
    }
    const std::string text = file("pantrix.hlp");
    const std::string index = file("pantrix.ndx");
    EXPECT_EQ(index.substr(0, 24), pair.index);
    // Record 0 and six entries would take 7 x 6 = 42 bytes. Entries 4 and 5 may be there, if their
    // nodes were finished before the failure.
    EXPECT_LT(index.size(), 42u) << "entry 6 is not there";
    // The compact check also demands that the text file ends where the last named node ends, so a
    // node begun but not entered must have been cut off again.
    EXPECT_TRUE(check_compact_pair(text, index).empty()) << "no entry on a half node, no half node left";
  }
}

}  // namespace
}  // namespace help::testing
