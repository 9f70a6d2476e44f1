// Compaction: the pair rewritten with its current nodes in help-number
// order, replacing the old one only when it is whole and on disk. A failure
// at any file call leaves the old pair; a kill at any file call leaves the
// old pair or the new one, which the next opening completes.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/services.h"
#include "store_faults.h"
#include "help/store/help_pair_check.h"
#include "help/store/help_store.h"
#include "help_fixture.h"
#include "pair_bytes.h"
#include "platform/testing/test_files.h"

namespace help::testing {
namespace {

const std::vector<std::string> kTexts{"one\r\n\f", "two, as edited\r\n\f", "three\r\n\f"};

// Help number 2 replaced once: its old node is dead space between 1 and 3,
// the new one is last; the count asks for compaction.
PairBytes replaced_pair() {
  const std::string node1 = kDefaultHeaderText + kTexts[0];
  const std::string dead = kDefaultHeaderText + "two\r\n\f";
  const std::string node3 = kDefaultHeaderText + kTexts[2];
  const std::string node2 = kDefaultHeaderText + kTexts[1];
  PairBytes pair;
  pair.text = node1 + dead + node3 + node2;
  const auto at = [&](std::size_t offset) { return static_cast<std::uint32_t>(offset); };
  const auto size_of_two = static_cast<std::int16_t>(kTexts[1].size());
  pair.index = count_record(46) + entry_record(0, 6) +
               entry_record(at(node1.size() + dead.size() + node3.size()), size_of_two) +
               entry_record(at(node1.size() + dead.size()), 8);
  return pair;
}

class HelpCompactionTest : public HelpStoreTest {
 protected:
  void put_pair(const PairBytes& pair) {
    put_file("pantrix.hlp", pair.text);
    put_file("pantrix.ndx", pair.index);
  }
  PairBytes pair_on_disk() const { return PairBytes{file("pantrix.hlp"), file("pantrix.ndx")}; }
  bool leftovers() const { return exists("pantrix.ohf") || exists("pantrix.onf"); }
  void kill_while_finishing();

  // Opens the pair (finishing or undoing an interrupted compaction) and
  // checks that every help number gives its text; closes it again.
  void expect_every_text() {
    ASSERT_EQ(OPENHELP("pantrix", 1), 1);
    ASSERT_EQ(READ_TOTAL(), 3);
    for (std::int16_t n = 1; n <= 3; ++n) {
      ASSERT_EQ(READ_INDEX(n), 1) << n;
      ASSERT_EQ(READ_HDR(H_NDX), 1) << n;
      ASSERT_EQ(READ_HELP(H_NDX), 1) << n;
      EXPECT_EQ(std::string(H_BUFFER, static_cast<std::size_t>(H_NDX.size)), kTexts[n - 1]) << n;
    }
    const PairBytes before_end = pair_on_disk();
    H_GARBAGE = 0;
    WRITE_GARBAGE();  // end this check without compacting
    EAT_GARBAGE("pantrix");
    put_pair(before_end);
  }

  // Whether the pair on disk is the old one or the compacted one.
  void expect_old_or_new(const PairBytes& old_pair) const {
    const PairBytes now = pair_on_disk();
    const PairBytes compacted = compact_pair(kTexts);
    const bool is_old = now.text == old_pair.text && now.index == old_pair.index;
    const bool is_new = now.text == compacted.text && now.index == compacted.index;
    EXPECT_TRUE(is_old || is_new) << "a mix of the two";
  }
};

TEST_F(HelpCompactionTest, CompactionKeepsTheCurrentNodesInHelpNumberOrderAndNothingElse) {
  put_pair(replaced_pair());
  ASSERT_EQ(OPENHELP("pantrix", 1), 1);
  EXPECT_EQ(EAT_GARBAGE("pantrix"), 1);
  EXPECT_EQ(H_GARBAGE, 0);
  EXPECT_FALSE(help::pair_is_open());
  const PairBytes compacted = compact_pair(kTexts);
  EXPECT_EQ(file("pantrix.hlp"), compacted.text);
  EXPECT_EQ(file("pantrix.ndx"), compacted.index);
  EXPECT_TRUE(check_compact_pair(file("pantrix.hlp"), file("pantrix.ndx")).empty());
  EXPECT_EQ(directory(), (std::vector<std::string>{"pantrix.hlp", "pantrix.ndx"}));
  EXPECT_TRUE(messages().empty());
}

TEST_F(HelpCompactionTest, ThePairKeepsTheSpellingOfItsNames) {
  const PairBytes pair = replaced_pair();
  put_file("PANTRIX.HLP", pair.text);
  put_file("PANTRIX.NDX", pair.index);
  ASSERT_EQ(OPENHELP("pantrix", 1), 1);
  EAT_GARBAGE("pantrix");
  EXPECT_EQ(directory(), (std::vector<std::string>{"PANTRIX.HLP", "PANTRIX.NDX"}));
  EXPECT_EQ(file("pantrix.hlp"), compact_pair(kTexts).text);
}

TEST_F(HelpCompactionTest, FilesLeftOverFromAnInterruptedCompactionDoNotGetIntoTheNewPair) {
  put_pair(replaced_pair());
  put_file("pantrix.ohf", std::string(5000, 'o'));
  put_file("pantrix.onf", count_record(0) + std::string(600, 'n'));
  ASSERT_EQ(OPENHELP("pantrix", 1), 1);
  EXPECT_FALSE(leftovers()) << "the old pair has its index: they were never a finished pair";
  put_file("pantrix.ohf", std::string(5000, 'o'));  // appearing while the pair is open
  put_file("pantrix.onf", std::string(600, 'n'));
  EAT_GARBAGE("pantrix");
  EXPECT_EQ(file("pantrix.hlp"), compact_pair(kTexts).text);
  EXPECT_EQ(file("pantrix.ndx"), compact_pair(kTexts).index);
}

TEST_F(HelpCompactionTest, ANewFileThatCannotBeOpenedLeavesTheOldPair) {
  const PairBytes old_pair = replaced_pair();
  for (const std::string blocked : {"pantrix.onf", "pantrix.ohf"}) {
    SCOPED_TRACE(blocked);
    put_pair(old_pair);
    ASSERT_EQ(OPENHELP("pantrix", 1), 1);
    platform::testing::make_directory(scratch / blocked);
    EAT_GARBAGE("pantrix");
    EXPECT_EQ(file("pantrix.hlp"), old_pair.text);
    EXPECT_EQ(file("pantrix.ndx"), old_pair.index);
    std::filesystem::remove(scratch / blocked);
    EXPECT_EQ(directory(), (std::vector<std::string>{"pantrix.hlp", "pantrix.ndx"})) << "the new files removed";
  }
}

TEST_F(HelpCompactionTest, AnEntryThatCannotBeCopiedLeavesTheOldPair) {
  PairBytes damaged = replaced_pair();
  damaged.index += entry_record(99999, 5);  // help number 4 points past the end
  put_pair(damaged);
  ASSERT_EQ(OPENHELP("pantrix", 1), 1);
  EAT_GARBAGE("pantrix");
  EXPECT_EQ(messages(), (std::vector<std::string>{"read_hdr() : help does not exist"}));
  EXPECT_EQ(file("pantrix.hlp"), damaged.text);
  EXPECT_EQ(file("pantrix.ndx"), damaged.index);
  EXPECT_FALSE(leftovers());
}

TEST_F(HelpCompactionTest, AFailureAtAnyFileCallLeavesTheOldPairOrTheWholeNewOne) {
  const PairBytes old_pair = replaced_pair();
  int calls_of_a_clean_run = 0;
  {
    put_pair(old_pair);
    ASSERT_EQ(OPENHELP("pantrix", 1), 1);
    StoreFaults counting;
    const platform::UsingFileSystem in_use(counting);
    EAT_GARBAGE("pantrix");
    calls_of_a_clean_run = counting.calls();
  }
  ASSERT_GT(calls_of_a_clean_run, 20);
  for (int call = 1; call <= calls_of_a_clean_run; ++call) {
    SCOPED_TRACE("failing call " + std::to_string(call));
    std::filesystem::remove(scratch / "pantrix.ohf");
    std::filesystem::remove(scratch / "pantrix.onf");
    put_pair(old_pair);
    ASSERT_EQ(OPENHELP("pantrix", 1), 1);
    {
      StoreFaults faulty;
      faulty.fail_at(call);
      const platform::UsingFileSystem in_use(faulty);
      EXPECT_EQ(EAT_GARBAGE("pantrix"), 1);
    }
    EXPECT_FALSE(help::pair_is_open());
    if (exists("pantrix.ndx")) {
      expect_old_or_new(old_pair);
    } else {
      EXPECT_TRUE(exists("pantrix.onf")) << "after the commit the new index is there to finish with";
    }
    expect_every_text();
    expect_old_or_new(old_pair);
    EXPECT_FALSE(leftovers());
  }
}

// Runs one help request on the pair in a child process that is killed at
// file call `call` of its compaction (or, with `in_opening`, of its
// opening); true when the kill came (false: the call was never made).
bool request_killed_at(int call, bool in_opening = false) {
  const pid_t child = ::fork();
  if (child == 0) {
    StoreFaults calls;
    calls.stop_at(call);
    if (in_opening) platform::services().files = &calls;
    if (OPENHELP("pantrix", 1) != 1) ::_exit(3);
    platform::services().files = &calls;
    EAT_GARBAGE("pantrix");
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status)) {
    EXPECT_EQ(WEXITSTATUS(status), 0);
    return false;
  }
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  return true;
}

// After a kill between the commit and the last rename: a kill at any call
// of the next opening, which finishes the renames, leaves the switch to be
// finished by the opening after it.
void HelpCompactionTest::kill_while_finishing() {
  const std::vector<std::string> interrupted = directory();
  std::vector<std::pair<std::string, std::string>> files;
  for (const std::string& name : interrupted) files.emplace_back(name, file(name));
  for (int call = 1;; ++call) {
    SCOPED_TRACE("and at call " + std::to_string(call) + " of the next opening");
    for (const std::string& name : directory()) std::filesystem::remove(scratch / name);
    for (const auto& [name, bytes] : files) put_file(name, bytes);
    const bool killed = request_killed_at(call, true);
    expect_every_text();
    expect_old_or_new(replaced_pair());
    if (!killed) break;
  }
  for (const std::string& name : directory()) std::filesystem::remove(scratch / name);
  for (const auto& [name, bytes] : files) put_file(name, bytes);
}

TEST_F(HelpCompactionTest, AKillAtAnyFileCallOfACompactionLeavesEveryText) {
  const PairBytes old_pair = replaced_pair();
  int call = 1;
  int after_the_commit = 0;
  for (;; ++call) {
    SCOPED_TRACE("killed at call " + std::to_string(call));
    put_pair(old_pair);
    if (!request_killed_at(call)) break;
    if (exists("pantrix.ndx")) {
      expect_old_or_new(old_pair);
    } else {
      ++after_the_commit;
      kill_while_finishing();
    }
    expect_every_text();
    expect_old_or_new(old_pair);
    EXPECT_FALSE(leftovers());
    std::filesystem::remove(scratch / "pantrix.ohf");
    std::filesystem::remove(scratch / "pantrix.onf");
  }
  EXPECT_GT(call, 20) << "the compaction was killed at every one of its calls";
  EXPECT_GE(after_the_commit, 2) << "some kills came between the commit and the last rename";
  EXPECT_EQ(pair_on_disk().text, compact_pair(kTexts).text) << "the run that was not killed compacted";
}

TEST_F(HelpCompactionTest, AnUnfinishedNewPairBesideAMissingIndexIsRemoved) {
  // The user deleted the index after a compaction was killed while writing.
  const PairBytes old_pair = replaced_pair();
  put_file("pantrix.hlp", old_pair.text);
  put_file("pantrix.ohf", compact_pair(kTexts).text.substr(0, 50));
  put_file("pantrix.onf", count_record(-1) + entry_record(0, 6));
  ASSERT_EQ(OPENHELP("pantrix", 1), 1);
  EXPECT_FALSE(leftovers());
  EXPECT_EQ(READ_TOTAL(), 4) << "rebuilt from the text file";
  EAT_GARBAGE("pantrix");
  EXPECT_EQ(file("pantrix.hlp"), old_pair.text);
}

}  // namespace
}  // namespace help::testing
