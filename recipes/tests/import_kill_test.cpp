// An import killed at one moment after another: a child process runs
// `recipes --import` over the fault-injecting file system, which kills it
// before its n-th change of a file or halfway through it. After each kill
// the table holds the recipes it held before or those and the whole
// import, and the checker finds its data file and indexes clean.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "editor_fixture.h"
#include "platform/testing/faulty_file_system.h"
#include "platform/testing/test_files.h"
#include "xbase/check/check.h"
#include "xbase/files/files.h"

namespace recipes::testing {
namespace {

std::vector<std::string> names_of(const std::vector<RECIPE_REC>& recipes) {
  std::vector<std::string> names;
  for (const RECIPE_REC& r : recipes) names.push_back(std::to_string(r.NUMBER) + " " + text(r.NAME));
  return names;
}

int import(const char* file) { return command({"--import", "--cut", file}).status; }

class ImportKillTest : public EditorTest {
 protected:
  std::vector<std::string> findings() {
    std::vector<std::string> found;
    const std::string data = scratch / "RECIPES.DBF";
    xbase::check_data_file(xbase::posix_file_system(), data, &found);
    for (int k = 1; k <= 6; ++k) {
      xbase::check_index(xbase::posix_file_system(), data, scratch / ("RECIPES" + std::to_string(k) + ".NTX"), &found);
    }
    return found;
  }
};

// A kill halfway through the write of the appended records once left
// them in the table: the append blanked the record buffer through the
// kit's navigation before each record, which on a shared table took the
// load's own journal for a dead writer's and cleared it.
TEST_F(ImportKillTest, LeavesTheTableAsBeforeOrWithTheWholeImport) {
  std::string archive;
  for (int n = 1; n <= 40; ++n) {
    archive += "MMMMM----- Recipe via Meal-Master (tm) v8.05\r\n\r\n      Title: Killed " + std::to_string(n) +
               "\r\n\r\n      2 c  Flour                               1    Egg\r\n\r\n  Stir " + std::to_string(n) +
               " times.\r\n\r\nMMMMM\r\n";
  }
  platform::testing::write_file(scratch / "in.mmf", archive);
  make_recipes({recipe(1, "Old Bread", "Breads"), recipe(7, "Old Soup", "Soups")});
  const std::vector<std::string> names = {"RECIPES.DBF", "RECIPES1.NTX", "RECIPES2.NTX", "RECIPES3.NTX",
                                          "RECIPES4.NTX", "RECIPES5.NTX", "RECIPES6.NTX"};
  std::vector<std::string> saved;
  for (const std::string& name : names) saved.push_back(platform::testing::read_file(scratch / name));
  const auto restore = [&] {
    for (std::size_t i = 0; i < names.size(); ++i) platform::testing::write_file(scratch / names[i], saved[i]);
    ::unlink((scratch / "RECIPES.DBF.jnl").c_str());  // what a killed run left
  };
  const std::vector<std::string> before = names_of(stored_recipes());
  long total = 0;
  {
    platform::FaultyFileSystem counting(platform::FaultyFileSystem::kChanges);
    platform::UsingFileSystem in_use(counting);
    ASSERT_EQ(import("in.mmf"), 0);
    total = counting.calls();
  }
  const std::vector<std::string> after = names_of(stored_recipes());
  ASSERT_EQ(after.size(), 42u);
  ASSERT_GT(total, 5);
  int whole = 0;
  for (long moment = 2; moment <= 2 * total + 1; ++moment) {
    restore();
    const long call = moment / 2;
    const bool halfway = moment % 2 == 1;
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 1);
      ::dup2(null, 2);
      platform::FaultyFileSystem faulty(platform::FaultyFileSystem::kChanges);
      if (halfway) {
        faulty.stop_halfway_at(call);
      } else {
        faulty.stop_at(call);
      }
      platform::UsingFileSystem in_use(faulty);
      ::_exit(import("in.mmf") == 0 ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    const std::string when = std::string("killed ") + (halfway ? "in" : "before") + " change " +
                             std::to_string(call) + " of " + std::to_string(total);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << when << ": " << status;
    const std::vector<std::string> got = names_of(stored_recipes());  // its open settles the journal
    EXPECT_TRUE(got == before || got == after) << when << ": " << got.size() << " recipes";
    whole += got == after ? 1 : 0;
    const std::vector<std::string> found = findings();
    EXPECT_TRUE(found.empty()) << when << ": " << found.front();
    if (HasFailure()) break;
  }
  EXPECT_GT(whole, 0) << "a kill after the last change leaves the whole import";
}

}  // namespace
}  // namespace recipes::testing
