// The table lock against a second program: a child process with a kit of
// its own, opening the same table. Reads and searches take it and let it go.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>

#include "data/table/table_search.h"
#include "table_fixture.h"
#include "xbase/table/kit.h"

namespace data::testing {
namespace {

// Another program with the table open. It answers one byte per command:
// 'l' lock record 1 ('0' locked, '2' held by another), 'u' unlock all,
// 'q' end.
class OtherProgram {
 public:
  // Forks after making two pipes, `down` for commands and `up` for replies. The child goes into
  // serve and never returns from it, so only the parent carries on with the test.
  explicit OtherProgram(const std::string& path) {
    int down[2], up[2];
    if (::pipe(down) != 0 || ::pipe(up) != 0) ADD_FAILURE() << "pipe";
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(down[1]);
      ::close(up[0]);
      serve(path, down[0], up[1]);
    }
    ::close(down[0]);
    ::close(up[1]);
    to_child_ = down[1];
    from_child_ = up[0];
    // The child sends its first reply unasked once it has tried to open the table. Waiting for it
    // here means that no test goes on before the table is open on both sides.
    EXPECT_EQ(answer(0), 'o') << "the other program opened the table";
  }
  // The child is told to end and then waited for, so it is gone, with its hold on the table,
  // before the next test starts.
  ~OtherProgram() {
    answer('q');
    int status = 0;
    ::waitpid(pid_, &status, 0);
    ::close(to_child_);
    ::close(from_child_);
  }
  OtherProgram(const OtherProgram&) = delete;
  OtherProgram& operator=(const OtherProgram&) = delete;

  bool lock() { return answer('l') == '0'; }
  void unlock() { EXPECT_EQ(answer('u'), 'u'); }

 private:
  // Runs in the child and leaves through _exit, so the copied test program runs no exit handlers
  // and does not write the parent's buffered output a second time.
  [[noreturn]] static void serve(const std::string& path, int in, int out) {
    xbase::Kit kit;
    char reply = kit.open_data(path) >= 0 ? 'o' : 'x';
    if (::write(out, &reply, 1) != 1) ::_exit(1);
    char command = 0;
    // The loop also ends when the parent's end of the pipe closes, as read then gives 0.
    while (::read(in, &command, 1) == 1 && command != 'q') {
      // A result of 0 becomes '0' and one of -2 becomes '2'.
      if (command == 'l') reply = char('0' - kit.lock_record(1));
      if (command == 'u') reply = kit.unlock_all() == 0 ? 'u' : 'x';
      if (::write(out, &reply, 1) != 1) break;
    }
    ::_exit(0);
  }

  // Sends `command` (none for 0) and waits for the reply.
  char answer(char command) {
    if (command != 0 && ::write(to_child_, &command, 1) != 1) return 0;
    // serve leaves its loop on 'q' without writing, so there is no reply to wait for.
    if (command == 'q') return 'q';
    char reply = 0;
    return ::read(from_child_, &reply, 1) == 1 ? reply : 0;
  }

  pid_t pid_ = -1;
  int to_child_ = -1;
  int from_child_ = -1;
};

TEST_F(TableTest, ALockHeldByAnotherProgramTimesOutAfterAboutTwoSecondsWithItsMessage) {
  const std::int16_t handle = people_with({person("Ann")});
  OtherProgram other("PEOPLE.DBF");
  ASSERT_TRUE(other.lock());
  // The answer must be queued before the call, because the message waits for its key inside
  // TBL_RESET.
  press_enter();
  Person p = person("kept");
  EXPECT_EQ(TBL_RESET(handle, &p), kTblReported);
  EXPECT_EQ(messages, std::vector<std::string>{"Required record locked, timeout exceeded"});
  // The first attempt comes without a wait, so 500 waits lie between 501 attempts; two seconds in
  // all makes 4 ms each.
  EXPECT_EQ(pause.waits(), 500) << "501 attempts";
  EXPECT_EQ(pause.total(), std::chrono::seconds(2));
  // A read that fails on the lock leaves the caller's record as it was.
  EXPECT_EQ(name_of(p), "kept");
}

TEST_F(TableTest, ALockLetGoWhileRetryingIsTakenAndTheReadGoesOn) {
  const std::int16_t handle = people_with({person("Ann"), person("Bob")});
  OtherProgram other("PEOPLE.DBF");
  ASSERT_TRUE(other.lock());
  // The test is inside TBL_EXACT while the lock is retried, so the wait itself is the place to let
  // the other program go. Unlocking in the tenth wait makes the eleventh attempt succeed, hence
  // exactly 10 waits.
  pause.set_on_wait([&] {
    if (pause.waits() == 10) other.unlock();
  });
  Person p = person("Bob");
  EXPECT_EQ(TBL_EXACT(handle, &p), kTblOk);
  EXPECT_EQ(pause.waits(), 10);
  EXPECT_TRUE(messages.empty());
  EXPECT_FALSE(other.lock()) << "the read holds the lock now";
}

TEST_F(TableTest, TheLockOfAReadKeepsTheOtherProgramOutUntilTheCallerReleasesIt) {
  const std::int16_t handle = people_with({person("Ann"), person("Bob")});
  OtherProgram other("PEOPLE.DBF");
  Person p{};
  ASSERT_EQ(TBL_RESET(handle, &p), kTblOk);
  EXPECT_FALSE(other.lock());
  ASSERT_EQ(TBL_ULCKREC(handle), kTblOk);
  EXPECT_TRUE(other.lock());
  // Without this the next read would meet the other program's lock and time out.
  other.unlock();
  ASSERT_EQ(TBL_NEXT(handle, &p), kTblOk);
  EXPECT_EQ(name_of(p), "Bob");
  EXPECT_FALSE(other.lock()) << "next takes the lock again for its read";
  ASSERT_EQ(TBL_ULCKREC(handle), kTblOk);
  EXPECT_TRUE(other.lock());
}

TEST_F(TableTest, ASearchWaitsForALockLetGoAndLeavesTheTableFreeAfterIt) {
  const std::int16_t handle = people_with({person("Ann", "Paris"), person("Bob", "Oslo"), person("Cy", "Paris")});
  OtherProgram other("PEOPLE.DBF");
  ASSERT_TRUE(other.lock());
  pause.set_on_wait([&] {
    if (pause.waits() == 10) other.unlock();
  });
  Person p{};
  std::vector<std::int32_t> found;
  EXPECT_EQ(find_records(handle, WordSearch("paris"), &p,
                         [&](std::int32_t record) {
                           found.push_back(record);
                           EXPECT_TRUE(other.lock()) << "the lock is let go before the records are handed on";
                           // Given back at once, so that the search finds no foreign lock when it
                           // goes on and the check at the end takes the lock afresh.
                           other.unlock();
                           return true;
                         }),
            kTblOk);
  // The word matches "Paris" whatever its case; these are record numbers, and record 2 lives in
  // Oslo.
  EXPECT_EQ(found, (std::vector<std::int32_t>{1, 3}));
  EXPECT_EQ(pause.waits(), 10);
  EXPECT_TRUE(other.lock()) << "nothing is left locked";
}

TEST_F(TableTest, ASearchMeetingALockHeldThroughoutEndsWithTheLocksMessage) {
  const std::int16_t handle = people_with({person("Ann", "Paris")});
  OtherProgram other("PEOPLE.DBF");
  ASSERT_TRUE(other.lock());
  press_enter();
  Person p{};
  bool any = false;
  // The assignment notes that a record was handed on and is also the callback's return value.
  EXPECT_EQ(find_records(handle, WordSearch("paris"), &p, [&](std::int32_t) { return any = true; }), kTblReported);
  EXPECT_FALSE(any);
  EXPECT_EQ(messages, std::vector<std::string>{"Required record locked, timeout exceeded"});
}

TEST_F(TableTest, APackRefusedWhileAnotherProgramHasTheTableOpenLeavesTheRecordDeleted) {
  const std::int16_t handle = people_with({person("Ann"), person("Bob")});
  OtherProgram other("PEOPLE.DBF");
  Person p = person("Bob");
  // TBL_DELREC takes no record, only the handle: it deletes the one this read has found.
  ASSERT_EQ(TBL_EXACT(handle, &p), kTblOk);
  press_enter();  // yes, pack
  // The other program holds no lock here; having the table open is enough to refuse the pack.
  EXPECT_EQ(TBL_DELREC(handle), kTblLocked);
  EXPECT_EQ(records_in("PEOPLE.DBF"), 2);
  // The deletion mark stays although the pack did not happen: the file keeps both records, but
  // reading in index order passes over Bob.
  EXPECT_EQ(raw_record("PEOPLE.DBF", 2)[0], '*');
  EXPECT_EQ(names_in_order(handle, 1), std::vector<std::string>{"Ann"});
}

}  // namespace
}  // namespace data::testing
