// Finding programs: with and without a program directory, names beginning
// with "/", case, and the .COM/.EXE tries; and chaining to what was found.
#include "platform/programs/program_search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/testing/fake_processes.h"
#include "platform/programs/program_chain.h"
#include "platform/programs/program_location.h"
#include "platform/testing/test_files.h"

namespace platform {
namespace {

using platform::testing::InDirectory;
using platform::testing::make_directory;
using platform::testing::ScratchDirectory;
using platform::testing::write_file;
using platform::testing::write_script;

class ProgramSearchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    make_directory(dir_ / "suite");
    make_directory(dir_ / "bin");
    make_directory(dir_ / "work");
    write_script(dir_ / "suite/shop", "exit 0");
    write_script(dir_ / "suite/dishbook.exe", "exit 0");
    write_script(dir_ / "suite/recipes.COM", "exit 0");
    write_script(dir_ / "bin/pantrix", "exit 0");
    // The name is there but cannot be run, so a search that looked merely for existence would
    // wrongly take it.
    write_file(dir_ / "bin/notes", "not executable");
  }
  // The path still names bin although a directory is given, so a search that fell through to the
  // path would find pantrix and be noticed.
  ProgramPlace in_suite() const { return {dir_ / "suite", true, dir_ / "bin", std::nullopt}; }
  // No program directory, and the current directory is looked at before bin, so the result can
  // depend on where the test stands.
  ProgramPlace along_path() const { return {std::nullopt, true, dir_ / "bin", std::nullopt}; }
  ScratchDirectory dir_;
};

TEST_F(ProgramSearchTest, WithADirectoryThatDirectoryOnly) {
  EXPECT_EQ(find_program("shop", in_suite()), dir_ / "suite/shop");
  EXPECT_EQ(find_program("pantrix", in_suite()), std::nullopt) << "PATH is not searched";
}

TEST_F(ProgramSearchTest, UpperCaseNameFindsLowerCaseProgram) {
  EXPECT_EQ(find_program("SHOP", in_suite()), dir_ / "suite/shop");
  EXPECT_EQ(find_program("PANTRIX", along_path()), dir_ / "bin/pantrix");
}

// The extensions are tried on a name that has none: "dishbook" leads to dishbook.exe, and
// "RECIPES" to recipes.COM. The path returned carries the file's spelling on disk, not the one
// asked for.
TEST_F(ProgramSearchTest, ComAndExeAreTriedWithoutRegardToCase) {
  EXPECT_EQ(find_program("dishbook", in_suite()), dir_ / "suite/dishbook.exe");
  EXPECT_EQ(find_program("RECIPES", in_suite()), dir_ / "suite/recipes.COM");
  EXPECT_EQ(find_program("dishbook.exe", in_suite()), dir_ / "suite/dishbook.exe");
  EXPECT_EQ(find_program("shop.com", in_suite()), std::nullopt) << "a name with an extension is tried as it is";
}

TEST_F(ProgramSearchTest, NameAsItIsComesBeforeComAndExe) {
  write_script(dir_ / "suite/shop.com", "exit 0");
  EXPECT_EQ(find_program("shop", in_suite()), dir_ / "suite/shop");
}

// A full path leaves out the directory and the path, but the other rules still hold:
// suite/DISHBOOK is found as suite/dishbook.exe. The last case has a shop in the suite directory,
// which must not stand in for the one named.
TEST_F(ProgramSearchTest, NameBeginningWithSlashIgnoresTheDirectory) {
  EXPECT_EQ(find_program(dir_ / "bin/pantrix", in_suite()), dir_ / "bin/pantrix");
  EXPECT_EQ(find_program(dir_ / "suite/DISHBOOK", along_path()), dir_ / "suite/dishbook.exe");
  EXPECT_EQ(find_program("/nonexistent/shop", in_suite()), std::nullopt);
}

TEST_F(ProgramSearchTest, WithoutADirectoryTheCurrentDirectoryComesBeforePath) {
  write_script(dir_ / "work/pantrix", "exit 0");
  // The path found is relative, "./pantrix", so it is good for as long as the current directory
  // stays the same.
  InDirectory inside(dir_ / "work");
  EXPECT_EQ(find_program("pantrix", along_path()), "./pantrix");
  // The test still stands in work, where a pantrix lies, so the flag alone makes the difference.
  ProgramPlace path_only = along_path();
  path_only.current_directory_first = false;
  EXPECT_EQ(find_program("pantrix", path_only), dir_ / "bin/pantrix");
}

// The first of several names found anywhere along the path wins over a
// later name found in an earlier directory; each name is found as
// find_program finds it.
TEST_F(ProgramSearchTest, OfSeveralNamesTheFirstFoundAnywhereIsTaken) {
  make_directory(dir_ / "early");
  make_directory(dir_ / "late");
  // The division binds tighter than the plus, so this reads as two full paths joined by a colon.
  const ProgramPlace place{std::nullopt, false, dir_ / "early:" + dir_ / "late", std::nullopt};
  const std::vector<std::string> names = {"TWRP", "editor", "vi"};
  // Searches afresh at every call, so each file written below shows its effect on the next line.
  // The name comes back as spelt in the list and the path as spelt on disk.
  const auto found = [&]() -> std::string {
    const auto program = find_first_program(names, place);
    return program ? program->name + " " + program->path : "none";
  };
  EXPECT_EQ(found(), "none");
  write_script(dir_ / "early/vi", "exit 0");
  EXPECT_EQ(found(), "vi " + dir_ / "early/vi");
  write_script(dir_ / "late/EDITOR.EXE", "exit 0");
  EXPECT_EQ(found(), "editor " + dir_ / "late/EDITOR.EXE") << "an earlier name in a later directory";
  // The first name now exists in the earliest directory but cannot be run, so the answer must not
  // change.
  write_file(dir_ / "early/twrp", "not executable");
  EXPECT_EQ(found(), "editor " + dir_ / "late/EDITOR.EXE");
  // TWRP lies in the later directory while vi lies in the earlier one; the order of names decides
  // before the order of directories.
  write_script(dir_ / "late/Twrp.com", "exit 0");
  EXPECT_EQ(found(), "TWRP " + dir_ / "late/Twrp.com");
}

TEST_F(ProgramSearchTest, EveryPathEntryIsSearchedInOrder) {
  // The first entry does not exist and must be passed over without ending the search; shop is
  // found in the third entry and pantrix in the second.
  ProgramPlace place{std::nullopt, false, dir_ / "nothing:" + dir_ / "bin:" + dir_ / "suite", std::nullopt};
  EXPECT_EQ(find_program("shop", place), dir_ / "suite/shop");
  EXPECT_EQ(find_program("pantrix", place), dir_ / "bin/pantrix");
}

TEST_F(ProgramSearchTest, FilesThatCannotBeRunAreNotPrograms) {
  // Directories usually carry execute permission, so a check of the permission alone would take
  // this for a program.
  make_directory(dir_ / "suite/tools");
  EXPECT_EQ(find_program("notes", along_path()), std::nullopt);
  EXPECT_EQ(find_program("tools", in_suite()), std::nullopt);
  // An empty name joined to the directory would name the directory itself.
  EXPECT_EQ(find_program("", in_suite()), std::nullopt);
}

// A name beginning with "/" stands as it is, and without a directory nothing is put before the
// name. Chaining reports these same forms when it finds no program.
TEST(ProgramPathAsNamed, DirectoryAndNameOrTheNameAlone) {
  EXPECT_EQ(program_path_as_named("shop", std::string("/opt/suite")), "/opt/suite/shop");
  EXPECT_EQ(program_path_as_named("/usr/bin/shop", std::string("/opt/suite")), "/usr/bin/shop");
  EXPECT_EQ(program_path_as_named("shop", std::nullopt), "shop");
}

}  // namespace
}  // namespace platform

// Chaining: the path found is started; the path shown on failure.
namespace platform {
namespace {

// Inherits the tree of programs. The base part is built first, so dir_ exists when settings_ takes
// its path from it; the programs themselves are written later, in SetUp.
class ProgramChainTest : public ProgramSearchTest {
 protected:
  Settings settings_ = platform::testing::settings_with({{"PATH", dir_ / "bin"}});
  FakeProcesses processes_;
};

// Chaining returns just when it fails. The fake processes throw ProgramReplaced where a real
// replacement would not come back, and keep the path in replacements().
TEST_F(ProgramChainTest, FoundProgramReplacesThisOne) {
  try {
    chain_to_program("SHOP", dir_ / "suite", settings_, processes_, {});
    FAIL() << "chaining returned";
  } catch (const ProgramReplaced& replaced) {
    EXPECT_EQ(replaced.path, dir_ / "suite/shop");
  }
  EXPECT_THROW(chain_to_program("pantrix", std::nullopt, settings_, processes_, {}), ProgramReplaced);
  EXPECT_EQ(processes_.replacements().back(), dir_ / "bin/pantrix");
}

TEST_F(ProgramChainTest, MissingProgramShowsThePathAsNamedAndLendsNothing) {
  // Set by the callback handed to the chain. It must stay false, as nothing was found to start and
  // the caller goes on running.
  bool released = false;
  const ChainFailure in_suite =
      chain_to_program("pantrix", dir_ / "suite", settings_, processes_, {[&] { released = true; }, {}});
  EXPECT_EQ(in_suite.path, dir_ / "suite/pantrix");
  EXPECT_EQ(in_suite.error.system_error, ENOENT);
  // The recipes program lies in suite, which is neither given nor on the path, so the bare name is
  // reported.
  EXPECT_EQ(chain_to_program("recipes", std::nullopt, settings_, processes_, {}).path, "recipes");
  EXPECT_EQ(chain_to_program("/opt/x/shop", dir_ / "suite", settings_, processes_, {}).path, "/opt/x/shop");
  EXPECT_FALSE(released);
  EXPECT_TRUE(processes_.replacements().empty());
}

TEST_F(ProgramChainTest, WithoutADirectoryTheRunningProgramsOwnDirectoryComesAfterPath) {
  // A second pantrix beside the running program, so that the last two places compete and the order
  // between them shows.
  write_script(dir_ / "suite/pantrix", "exit 0");
  pretend_program_directory(dir_ / "suite");
  // The pretended directory would outlast this test and change later ones, so a destructor takes
  // it back, even when the test is left by an exception.
  struct Restored {
    ~Restored() { pretend_program_directory(std::nullopt); }
  } restored;
  EXPECT_THROW(chain_to_program("shop", std::nullopt, settings_, processes_, {}), ProgramReplaced);
  EXPECT_EQ(processes_.replacements().back(), dir_ / "suite/shop") << "beside the running program";
  EXPECT_THROW(chain_to_program("pantrix", std::nullopt, settings_, processes_, {}), ProgramReplaced);
  EXPECT_EQ(processes_.replacements().back(), dir_ / "bin/pantrix") << "PATH first";
  // A shop lies beside the running program, yet it is not taken once a directory is given.
  EXPECT_EQ(chain_to_program("shop", dir_ / "bin", settings_, processes_, {}).path, dir_ / "bin/shop")
      << "a program directory is the only place looked at";
}

TEST_F(ProgramChainTest, FailedStartShowsThePathFound) {
  // The program is found, but starting it fails. The path shown then has the extension that was
  // found, dishbook.exe, where a missing program would show the name as asked.
  processes_.fail_next_replacement(Error{ENOEXEC, "Exec format error"});
  const ChainFailure failure = chain_to_program("dishbook", dir_ / "suite", settings_, processes_, {});
  EXPECT_EQ(failure.path, dir_ / "suite/dishbook.exe");
  EXPECT_EQ(failure.error.system_error, ENOEXEC);
}

}  // namespace
}  // namespace platform
