// The printer device: each job goes where PRN points when it is opened, and
// a test's fake takes the system printer's place.
#include "platform/core/services.h"
#include "platform/devices/system_printer.h"
#include "runtime/services/printer_device.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/testing/fake_printer.h"
#include "platform/testing/test_files.h"
#include "runtime/testing/services_fixture.h"

namespace runtime::testing {
namespace {

using platform::testing::read_file;
using platform::testing::ScratchDirectory;

// Sends one complete job through the printer now in force. A failed ASSERT leaves this helper
// only; the calling test goes on.
void print(const std::string& bytes) {
  auto job = platform::printer().open_job();
  ASSERT_TRUE(job.ok());
  ASSERT_TRUE(job.value()->write(bytes).ok());
  ASSERT_TRUE(job.value()->close().ok());
}

TEST(PrinterDeviceTest, EachJobGoesWherePrnPointsWhenItOpens) {
  ScratchDirectory dir;
  {
    // The inner scope ends the first setting before the second is made, so each job opens under
    // its own PRN.
    ScopedVariable prn("PRN", dir / "first.prn");
    print("one\r\n");
  }
  ScopedVariable prn("PRN", dir / "second.prn");
  EXPECT_TRUE(platform::printer().ready());
  print("two\f");
  EXPECT_EQ(read_file(dir / "first.prn"), "one\r\n");
  EXPECT_EQ(read_file(dir / "second.prn"), "two\f");
}

TEST(PrinterDeviceTest, AFakeTakesThePlaceOfTheSystemPrinter) {
  platform::FakePrinter fake;
  platform::services().printer = &fake;
  print("page");
  // Reset before the assertions: a failed ASSERT returns at once, and the service would be left
  // pointing at the destroyed fake.
  platform::services().printer = nullptr;
  ASSERT_EQ(fake.jobs().size(), 1u);
  EXPECT_EQ(fake.jobs()[0], "page");
}

class PrintJobTest : public ServicesTest {
 protected:
  // The message line at the wait for Enter, or "" when there was none.
  std::string told(const std::function<void()>& print) {
    std::string seen;
    keep_row_at_each_wait(23, &seen);
    // Queued before printing, because a message blocks until Enter. If no message comes, the key
    // stays in the queue and `seen` stays empty.
    keys->push_bytes("\r");
    print();
    return seen;
  }
  static bool print_page() {
    return print_job([](platform::PrintJob& job) { return job.write("page\f"); });
  }
};

TEST_F(PrintJobTest, AJobThatDoesNotArriveIsToldOnTheMessageLine) {
  ScratchDirectory dir;
  // The script reads its whole input before it fails, so the job can be written in full and the
  // failure comes from the exit status. The text on stderr is expected back as the reason.
  platform::testing::write_script(dir / "jammed", "cat > /dev/null; echo 'out of paper' >&2; exit 3");
  struct Case {
    const char* what;
    std::string prn;
    std::string message;
  };
  const Case cases[] = {
      {"a file in a missing folder", "/nonexistent/out.prn",
       "PRN not ready: /nonexistent/out.prn: No such file or directory"},
      {"a command that fails", "|" + (dir / "jammed"), "ended with status 3: out of paper"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScopedVariable prn("PRN", c.prn);
    // Starts as true, so that false can come only from print_page.
    bool arrived = true;
    const std::string seen = told([&] { arrived = print_page(); });
    EXPECT_FALSE(arrived);
    // Searched for within the row, since the path of the script changes with the scratch
    // directory.
    EXPECT_NE(seen.find(c.message), std::string::npos) << seen;
    EXPECT_NE(seen.find("CR to Continue"), std::string::npos);
    EXPECT_EQ(keys->remaining(), 0u) << "it waited for Enter";
  }
  // Two jobs have failed by now; this one shows that they don't hinder the next.
  ScopedVariable prn("PRN", dir / "printer.prn");
  EXPECT_TRUE(print_page());
  EXPECT_EQ(read_file(dir / "printer.prn"), "page\f");
}

TEST_F(PrintJobTest, AFailedWriteIsToldAndTheJobStillClosed) {
  platform::FakePrinter fake;
  platform::services().printer = &fake;
  fake.fail_writes(platform::Error{28, "out of paper"});
  const std::string seen = told([] { EXPECT_FALSE(print_page()); });
  // Taken back before the fake goes out of scope.
  platform::services().printer = nullptr;
  EXPECT_NE(seen.find("PRN not ready: out of paper"), std::string::npos) << seen;
  // The failed write must not skip the close; the fake still lists the job.
  EXPECT_EQ(fake.jobs().size(), 1u) << "closed";
}

}  // namespace
}  // namespace runtime::testing
