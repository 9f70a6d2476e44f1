// The printer device: each job goes where PRN points when it is opened, and
// a test's fake takes the system printer's place.
#include "runtime/printer_device.h"

#include <gtest/gtest.h>

#include "platform/fake_printer.h"
#include "platform/tests/test_files.h"
#include "services_fixture.h"

namespace runtime::testing {
namespace {

using platform::testing::read_file;
using platform::testing::ScratchDirectory;

void print(const std::string& bytes) {
  auto job = printer().open_job();
  ASSERT_TRUE(job.ok());
  ASSERT_TRUE(job.value()->write(bytes).ok());
  ASSERT_TRUE(job.value()->close().ok());
}

TEST(PrinterDeviceTest, EachJobGoesWherePrnPointsWhenItOpens) {
  ScratchDirectory dir;
  {
    ScopedVariable prn("PRN", dir / "first.prn");
    print("one\r\n");
  }
  ScopedVariable prn("PRN", dir / "second.prn");
  EXPECT_TRUE(printer().ready());
  print("two\f");
  EXPECT_EQ(read_file(dir / "first.prn"), "one\r\n");
  EXPECT_EQ(read_file(dir / "second.prn"), "two\f");
}

TEST(PrinterDeviceTest, AFakeTakesThePlaceOfTheSystemPrinter) {
  platform::FakePrinter fake;
  use_printer(&fake);
  print("page");
  use_printer(nullptr);
  ASSERT_EQ(fake.jobs().size(), 1u);
  EXPECT_EQ(fake.jobs()[0], "page");
}

}  // namespace
}  // namespace runtime::testing
