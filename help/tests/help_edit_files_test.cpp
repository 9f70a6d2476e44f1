// Edited texts: loading the editor's file, writing a text out for it,
// storing an edited text as a new node, and the free-space count that
// decides on compaction.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "store_faults.h"
#include "help/store/help_pair_check.h"
#include "help/store/help_store.h"
#include "help_fixture.h"
#include "pair_bytes.h"

namespace help::testing {
namespace {

// In the pairs used here a node is a 40-byte header followed by the text and its form feed, and
// the index record of help number n takes the 6 bytes from 6 * n on. Offsets and sizes written out
// in the tests rest on both numbers.
class HelpEditFilesTest : public HelpStoreTest {
 protected:
  // Writes both files before opening them, so a loop can start each round from the same bytes; the
  // loops below call forget_help_store before they open a pair again.
  void open_pair(const PairBytes& pair) {
    put_file("pantrix.hlp", pair.text);
    put_file("pantrix.ndx", pair.index);
    ASSERT_EQ(OPENHELP("pantrix", 1), 1);
  }
  // Reads help number n as the viewer does.
  void read_node(std::int16_t n) {
    // The order is fixed: READ_INDEX sets H_NDX, and the next two calls use that entry to find the
    // header and the text.
    ASSERT_EQ(READ_INDEX(n), 1);
    ASSERT_EQ(READ_HDR(H_NDX), 1);
    ASSERT_EQ(READ_HELP(H_NDX), 1);
  }
  // H_NDX.size counts the form feed, so the returned string ends with it.
  std::string text_of(std::int16_t n) {
    read_node(n);
    return std::string(H_BUFFER, static_cast<std::size_t>(H_NDX.size));
  }
  // The text of `length` bytes FILETOBUF left, with its form feed.
  static std::string loaded(std::int16_t length) { return std::string(H_BUFFER, static_cast<std::size_t>(length) + 1); }
};

// 6, 6 and 8 bytes long, which makes a compact text file of 3 * 40 + 20 = 140 bytes with its nodes
// at offsets 0, 46 and 92.
const std::vector<std::string> kThreeTexts{"one\r\n\f", "two\r\n\f", "three\r\n\f"};

TEST_F(HelpEditFilesTest, ALoadedFileIsCleanedIntoAText) {
  struct Case {
    const char* what;
    std::string file;
    std::string text;  // with the form feed
  };
  const Case cases[] = {
      {"kept as it is", "line 1\r\n\tline 2\r\n", "line 1\r\n\tline 2\r\n\f"},
      {"a final Ctrl+Z dropped", "text\r\n\x1a", "text\r\n\f"},
      {"only the last Ctrl+Z", "a\x1a\x1a", "a \f"},
      {"bell and vertical tab blanked", "a\x07" "b\x0b" "c", "a b c\f"},
      {"bytes above 127 and DEL blanked", "caf\x82 \x7f!", "caf   !\f"},
      {"a form feed in the file stays and ends the cleaning", "ab\fc\x07", "ab\fc\x07\f"},
      {"an empty file", "", "\f"},
      {"bare line feeds get their carriage return", "a\nb\r\n\nc\n", "a\r\nb\r\n\r\nc\r\n\f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    put_file("prochelp.txt", c.file);
    const std::int16_t length = FILETOBUF("prochelp.txt");
    // The returned length leaves out the closing form feed, which is why loaded() adds one. For
    // "a" and two Ctrl+Z it is 2: the last Ctrl+Z is dropped and the one before it becomes a
    // blank.
    EXPECT_EQ(length, static_cast<std::int16_t>(c.text.size() - 1));
    EXPECT_EQ(loaded(length), c.text);
  }
  EXPECT_TRUE(messages().empty());
}

TEST_F(HelpEditFilesTest, AFileOf9000BytesLoadsAsItsFirst8191AfterTheMessage) {
  std::string big;
  for (int i = 0; i < 9000; ++i) big.push_back(static_cast<char>('a' + i % 26));
  // Written in capitals and loaded in small letters: the name is found whatever its case.
  put_file("PROCHELP.TXT", big);
  const std::int16_t length = FILETOBUF("prochelp.txt");
  EXPECT_EQ(messages(), (std::vector<std::string>{"cannot read more than 8191 bytes, read truncated"}));
  // 8191 bytes of text and the form feed fill the 8192 bytes of H_BUFFER; the last 809 bytes of
  // the file are not loaded.
  EXPECT_EQ(length, 8191);
  EXPECT_EQ(loaded(length), big.substr(0, 8191) + "\f") << "the form feed in the last byte of H_BUFFER";
}

// The cut at the longest text is decided after the line ends got their CR:
// a file of bare line feeds under 8191 bytes may grow past it.
TEST_F(HelpEditFilesTest, TheCutIsDecidedOnTheTextWithItsCarriageReturns) {
  struct Case {
    const char* what;
    int lines;        // of "0123456789\n" (11 bytes, 12 with the CR)
    bool cut;
  };
  // The limit lies between 682 * 12 = 8184 and 683 * 12 = 8196. In the file 683 lines are only
  // 7513 bytes, so a test of the file size alone would let the last case through uncut.
  const Case cases[] = {
      {"8008 bytes that grow to 8736", 728, true},
      {"682 lines that grow to 8184", 682, false},
      {"683 lines that grow to 8196", 683, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string lines;
    for (int i = 0; i < c.lines; ++i) lines += "0123456789\n";
    put_file("prochelp.txt", lines);
    // messages() holds everything shown since the test began, so just the part added in this round
    // is compared.
    const std::size_t shown = messages().size();
    const std::int16_t length = FILETOBUF("prochelp.txt");
    const int converted = c.lines * 12;
    EXPECT_EQ(length, c.cut ? 8191 : converted);
    EXPECT_EQ(std::string(H_BUFFER, 12), "0123456789\r\n");
    EXPECT_EQ(H_BUFFER[length], '\f');
    const std::vector<std::string> all = messages();
    const std::vector<std::string> said(all.begin() + static_cast<long>(shown), all.end());
    EXPECT_EQ(said, c.cut ? std::vector<std::string>{"cannot read more than 8191 bytes, read truncated"}
                          : std::vector<std::string>{});
  }
}

// A text held in memory is stored as an edited file is, and the work
// files (another edit's, another build's) are neither read nor removed.
TEST_F(HelpEditFilesTest, ATextFromMemoryIsStoredAsAnEditWithoutTheWorkFiles) {
  open_pair(compact_pair(kThreeTexts));
  put_file("prochelp.txt", "another edit\n");
  put_file("prochelp.bak", "its backup\n");
  // A store needs more than H_NUM: the old size comes from H_NDX and the header from H_HEADER, so
  // the node to be replaced is read first.
  read_node(2);
  H_NUM = 2;
  ASSERT_EQ(store_text("line 1\n\tline 2\x07\n"), 1);
  EXPECT_EQ(text_of(2), "line 1\r\n\tline 2 \r\n\f");
  std::string long_text;
  for (int i = 0; i < 9000; ++i) long_text.push_back(static_cast<char>('a' + i % 26));
  read_node(3);
  H_NUM = 3;
  ASSERT_EQ(store_text(long_text), 1);
  EXPECT_EQ(messages(), (std::vector<std::string>{"cannot read more than 8191 bytes, read truncated"}));
  EXPECT_EQ(text_of(3), long_text.substr(0, 8191) + "\f");
  EXPECT_EQ(file("prochelp.txt"), "another edit\n");
  EXPECT_EQ(file("prochelp.bak"), "its backup\n");
  // The first store raised the free-space count from 0 to 6 + 40 = 46, above 40, so this call
  // rewrites the pair before it is checked.
  EAT_GARBAGE("pantrix");
  for (const std::string& finding : check_pair(file("pantrix.hlp"), file("pantrix.ndx"))) ADD_FAILURE() << finding;
}

// SAVE_EDIT gives 1 for a cut text too, because a text was stored. work_file_kept() is what tells
// that the work file still holds more than the pair does, and the next store without a cut clears
// it.
TEST_F(HelpEditFilesTest, AnEditedTextThatWasCutKeepsTheWorkFilesForEditingAgain) {
  open_pair(compact_pair(kThreeTexts));
  read_node(2);
  H_NUM = 2;
  // The loop ends at 728 lines, since 727 * 11 = 7997 is still below 8000. The 8008 bytes grow to
  // 8736 with their carriage returns and are cut.
  std::string lines;
  while (lines.size() < 8000) lines += "0123456789\n";
  put_file("prochelp.txt", lines);
  put_file("prochelp.bak", "two\n");
  ASSERT_EQ(SAVE_EDIT(), 1);
  EXPECT_EQ(messages(), (std::vector<std::string>{"cannot read more than 8191 bytes, read truncated"}));
  EXPECT_TRUE(work_file_kept());
  EXPECT_EQ(file("prochelp.txt"), lines) << "the user's whole text";
  EXPECT_EQ(file("prochelp.bak"), "two\n");
  EXPECT_EQ(text_of(2).size(), 8192u) << "the cut text is stored";

  put_file("prochelp.txt", "short\n");  // shortened, stored again
  ASSERT_EQ(SAVE_EDIT(), 1);
  EXPECT_FALSE(work_file_kept());
  EXPECT_EQ(text_of(2), "short\r\n\f");
  EXPECT_FALSE(exists("prochelp.txt"));
  EXPECT_FALSE(exists("prochelp.bak"));
}

// An empty file gives length 0 as well; the message is what tells a missing file apart from it.
TEST_F(HelpEditFilesTest, AMissingFileLoadsAsAnEmptyText) {
  EXPECT_EQ(FILETOBUF("prochelp.txt"), 0);
  EXPECT_EQ(H_BUFFER[0], '\f');
  EXPECT_EQ(messages(), (std::vector<std::string>{"fsize() : Error getting status on index file"}));
}

TEST_F(HelpEditFilesTest, AnEditedFileThatCannotBeReadStoresNothing) {
  const PairBytes pair = compact_pair(kThreeTexts);
  open_pair(pair);
  read_node(2);
  H_NUM = 2;
  EXPECT_EQ(SAVE_EDIT(), 0) << "no prochelp.txt";
  EXPECT_EQ(H_GARBAGE, 0);
  EXPECT_EQ(text_of(2), "two\r\n\f");
  // The open pair is let go before the bytes on disk are compared.
  help::forget_help_store();
  EXPECT_EQ(file("pantrix.hlp"), pair.text);
  EXPECT_EQ(file("pantrix.ndx"), pair.index);
}

TEST_F(HelpEditFilesTest, ATextIsWrittenOutWithoutItsFormFeed) {
  const std::string text = "help\r\ntext\r\n\f";
  std::copy(text.begin(), text.end(), H_BUFFER);
  // The length passed in counts the form feed and one byte less is written: 12 of 13 here, and
  // none for the length 1 below, which still creates the file.
  BUFTOFILE("prochelp.txt", static_cast<std::int16_t>(text.size()));
  EXPECT_EQ(file("prochelp.txt"), "help\r\ntext\r\n");
  BUFTOFILE("empty.txt", 1);
  EXPECT_TRUE(exists("empty.txt"));
  EXPECT_EQ(file("empty.txt"), "");
  // Length 3 writes two bytes over the first two of the 12 already in the file; the other ten
  // remain.
  H_BUFFER[0] = 'X';
  H_BUFFER[1] = 'Y';
  BUFTOFILE("prochelp.txt", 3);  // an existing file is not shortened
  EXPECT_EQ(file("prochelp.txt"), "XYlp\r\ntext\r\n");
}

TEST_F(HelpEditFilesTest, HdeleteAndRenfileGiveTheSystemsResult) {
  put_file("Old.Txt", "x");
  EXPECT_EQ(RENFILE("old.txt", "new.txt"), 0);
  EXPECT_EQ(directory(), (std::vector<std::string>{"new.txt"}));
  // The first rename took old.txt away, so the same call now fails; the second delete below fails
  // for the same reason.
  EXPECT_EQ(RENFILE("old.txt", "new.txt"), -1);
  EXPECT_EQ(HDELETE("NEW.TXT"), 0);
  EXPECT_EQ(HDELETE("NEW.TXT"), -1);
  EXPECT_TRUE(directory().empty());
}

TEST_F(HelpEditFilesTest, TheFreeSpaceCountRisesAboveFortyOncePerRequest) {
  struct Case {
    std::int16_t count;
    std::int16_t old_size;
    std::int16_t after;
  };
  // A count below 40 grows by the old text's size plus 40 for its header, as in 10 + 20 + 40 = 70.
  // An old text of 40 bytes or more takes the count from 0 to just 41, which is enough to ask for
  // compaction. A count of 40 or more stays as it is.
  const Case cases[] = {
      {0, 6, 46}, {0, 39, 79}, {0, 40, 41}, {0, 500, 41}, {10, 20, 70}, {30, 5, 75}, {40, 5, 40}, {45, 300, 45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.count) + " + " + std::to_string(c.old_size));
    help::forget_help_store();
    open_pair(compact_pair(kThreeTexts, c.count));
    read_node(2);
    // Only the entry in memory is changed; the node on disk keeps its 6 bytes, so large old sizes
    // need no large texts.
    H_NDX.size = c.old_size;
    H_GARBAGE = c.count;
    H_NUM = 2;
    put_file("prochelp.txt", "new\r\n");
    ASSERT_EQ(SAVE_EDIT(), 1);
    EXPECT_EQ(H_GARBAGE, c.after);
    help::forget_help_store();
    EXPECT_EQ(count_in(file("pantrix.ndx")), c.after);
  }
}

TEST_F(HelpEditFilesTest, AReplacedTextIsAppendedAndTheRequestsEndCompactsThePair) {
  const PairBytes pair = compact_pair(kThreeTexts);
  open_pair(pair);
  read_node(2);
  H_HEADER.width = 60;  // changed during the request: stored with the new text
  H_NUM = 2;
  put_file("prochelp.txt", "the new text\r\n\x1a");
  put_file("prochelp.bak", "two\r\n");
  ASSERT_EQ(SAVE_EDIT(), 1);

  EXPECT_FALSE(exists("prochelp.txt"));
  EXPECT_FALSE(exists("prochelp.bak"));
  EXPECT_GE(H_GARBAGE, 41);
  EXPECT_GE(count_in(file("pantrix.ndx")), 41);
  const std::string new_text = "the new text\r\n\f";
  // The new node of 40 + 15 bytes goes behind the 140 old ones, giving 195. The old node of 46
  // bytes stays as dead space until the compaction, which leaves 149.
  EXPECT_EQ(file("pantrix.hlp").size(), pair.text.size() + 40 + new_text.size());
  EXPECT_EQ(text_of(2), new_text);
  EXPECT_EQ(H_HEADER.width, 60);

  EXPECT_EQ(EAT_GARBAGE("pantrix"), 1);
  EXPECT_EQ(H_GARBAGE, 0);
  EXPECT_FALSE(help::pair_is_open());
  PairBytes compacted = compact_pair({"one\r\n\f", new_text, "three\r\n\f"});
  // Node 2 starts at 46, behind 40 + 6 bytes. The last two hex digits, 3c, are the width 60 set
  // above.
  compacted.text.replace(46, 6, "0c013c");
  EXPECT_EQ(file("pantrix.hlp"), compacted.text) << "nodes in help-number order, nothing else";
  EXPECT_EQ(file("pantrix.ndx"), compacted.index);
  EXPECT_EQ(directory(), (std::vector<std::string>{"pantrix.hlp", "pantrix.ndx"}));
}

// The limit itself: 40 is left alone, while the 46 of the test before compacts. EAT_GARBAGE gives
// 1 either way, so its result does not tell whether the pair was rewritten.
TEST_F(HelpEditFilesTest, ACountOfFortyDoesNotCompact) {
  PairBytes pair = compact_pair(kThreeTexts, 40);
  // Text 3 was replaced: its old node is dead space before the new one.
  const auto end = static_cast<std::uint32_t>(pair.text.size());
  pair.text += kDefaultHeaderText + "new three\f";
  // The first 18 bytes, up to the record of help number 3, are kept. The new record points to
  // offset 140 and to the 10 bytes of the new text.
  pair.index = pair.index.substr(0, 18) + entry_record(end, 10);
  open_pair(pair);
  EXPECT_EQ(EAT_GARBAGE("pantrix"), 1);
  EXPECT_EQ(H_GARBAGE, 40);
  EXPECT_EQ(file("pantrix.hlp"), pair.text);
  EXPECT_EQ(file("pantrix.ndx"), pair.index);
}

TEST_F(HelpEditFilesTest, ALongestEditedTextIsStoredAndReadBackWithItsFormFeed) {
  open_pair(compact_pair(kThreeTexts));
  read_node(3);
  H_NUM = 3;
  put_file("prochelp.txt", std::string(9000, 'w'));
  ASSERT_EQ(SAVE_EDIT(), 1);
  EXPECT_EQ(H_NDX.size, 8192);
  const std::size_t shown = messages().size();
  EXPECT_EQ(text_of(3), std::string(8191, 'w') + "\f");
  EXPECT_EQ(messages().size(), shown) << "reading it back cuts nothing";
  // The replaced text had 8 bytes, so the count is 8 + 40 = 48 and the pair is rewritten;
  // check_compact_pair relies on that.
  EAT_GARBAGE("pantrix");
  EXPECT_TRUE(check_compact_pair(file("pantrix.hlp"), file("pantrix.ndx")).empty());
}

TEST_F(HelpEditFilesTest, AFailedWriteOfAnEditedTextLeavesTheOldEntryAndItsText) {
  const PairBytes pair = compact_pair(kThreeTexts);
  // A run without a fault counts the file system calls SAVE_EDIT makes, and the loop below then
  // fails each of them in turn. A call added to SAVE_EDIT is covered without a change here.
  int calls_of_a_clean_run = 0;
  {
    StoreFaults counting;
    const platform::UsingFileSystem in_use(counting);
    open_pair(pair);
    read_node(2);
    H_NUM = 2;
    put_file("prochelp.txt", "new\r\n");
    // Taken after the set-up, at the same point where the loop calls fail_at, so call 1 is the
    // first one made by SAVE_EDIT in both places.
    const long calls_before = counting.calls();
    ASSERT_EQ(SAVE_EDIT(), 1);
    calls_of_a_clean_run = static_cast<int>(counting.calls() - calls_before);
    help::forget_help_store();
  }
  for (int call = 1; call <= calls_of_a_clean_run; ++call) {
    SCOPED_TRACE("failing call " + std::to_string(call));
    help::forget_help_store();
    std::string text;
    {
      StoreFaults faulty;
      const platform::UsingFileSystem in_use(faulty);
      open_pair(pair);
      read_node(2);
      H_NUM = 2;
      put_file("prochelp.txt", "new\r\n");
      faulty.fail_at(faulty.calls() + call);
      // The result is not looked at, because the fault may come before or after the new text is in
      // place; the text read back decides which it was.
      SAVE_EDIT();
      text = text_of(2);
      help::forget_help_store();  // the pair's files go before the file system they were opened through
    }
    EXPECT_TRUE(text == "two\r\n\f" || text == "new\r\n\f") << text;
    if (text == "two\r\n\f") {
      EXPECT_EQ(file("prochelp.txt"), "new\r\n") << "the edit not stored stays in the work file";
    }
    // The 6 bytes before the first entry may differ and are skipped. Entry 2, bytes 12 to 17, is
    // compared with itself, so it may be the old or the new one.
    const std::string index = file("pantrix.ndx");
    EXPECT_EQ(index.substr(6), pair.index.substr(6, 6) + index.substr(12, 6) + pair.index.substr(18))
        << "entries 1 and 3 untouched";
    EXPECT_TRUE(check_pair(file("pantrix.hlp"), index).empty());
  }
}

}  // namespace
}  // namespace help::testing
