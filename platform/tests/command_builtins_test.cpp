// The DOS built-ins of the command interpreter: DIR in the listing format
// (golden files beside this test, UPDATE_GOLDEN=1 rewrites them), places
// and patterns, the refusals, ERASE, LABEL, and lines meant to smuggle a
// command in that run nothing.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "platform/command/command_interpreter.h"
#include "platform/command/command_words.h"
#include "platform/testing/fake_processes.h"
#include "platform/testing/fixed_volumes.h"
#include "platform/video/headless_display.h"
#include "platform/devices/platform_reset.h"
#include "platform/programs/system_processes.h"
#include "platform/video/video.h"
#include "platform/testing/test_files.h"

namespace platform {
namespace {

using platform::testing::InDirectory;
using platform::testing::make_directory;
using platform::testing::read_file;
using platform::testing::ScratchDirectory;
using platform::testing::settings_with;
using platform::testing::write_file;
using platform::testing::write_script;
using Argv = std::vector<std::string>;

// DirWithoutRedirectionWritesOnTheConsole spells this figure out in its expected text, so the two
// must change together.
constexpr std::uint64_t kBytesFree = 1234567;

// Sets the file's time of last change to a local time.
void set_time(const std::string& path, int year, int month, int day, int hour, int minute) {
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  // -1 lets mktime work out whether summer time held on that date; a fixed 0 could put a summer
  // file an hour off.
  local.tm_isdst = -1;
  // The first entry is the time of last access, the second the time of last change.
  const timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
  // A failed ASSERT leaves only this helper, not the test that called it, so the path is printed
  // to tell which file it was.
  ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

void make_file(const std::string& path, std::size_t size, int year, int month, int day, int hour, int minute) {
  // The content goes first, because writing sets the time of change to now.
  write_file(path, std::string(size, 'x'));
  set_time(path, year, month, day, hour, minute);
}

// The golden file `name` beside this test, rewritten when UPDATE_GOLDEN is set.
std::string golden(const std::string& name, const std::string& seen) {
  const std::string path = std::string(PLATFORM_TEST_SOURCE_DIR) + "/golden/" + name;
  // The temporary stream is closed at the end of this statement, so the read below sees the whole
  // file. With the variable set, the text is compared with itself and the test cannot find a
  // difference.
  if (std::getenv("UPDATE_GOLDEN") != nullptr) std::ofstream(path, std::ios::binary) << seen;
  return read_file(path);
}

// Runs command lines against two scratch directories: disk_ stands for drive A: with a known set
// of files, and work_ is the current directory, where redirected output lands. Programs go to
// processes_, which only records them, and console output is read back from the headless display.
class BuiltinsTest : public ::testing::Test {
 protected:
  BuiltinsTest() : here_(work_.path()) {
    make_file(disk_ / "COMMAND.COM", 25307, 1987, 3, 17, 12, 0);
    make_file(disk_ / "HELLO.C", 120, 1990, 1, 1, 1, 5);
    make_file(disk_ / "README", 300, 1991, 4, 10, 19, 21);
    // Does not fit 8.3 and so is listed as ALONGN~1 TEX: blanks dropped, six letters kept before
    // ~1, and the extension cut to three.
    make_file(disk_ / "a long name.text", 42, 2023, 11, 5, 9, 30);
    make_file(disk_ / ".profile", 10, 2001, 1, 1, 0, 0);
    make_file(disk_ / "OLD.BAK", 77, 1992, 12, 31, 23, 59);
    make_file(disk_ / "SAVE.$$$", 0, 1993, 6, 15, 0, 0);
    make_directory(disk_ / "SUB");
    make_file(disk_ / "SUB/INNER.TXT", 5, 1994, 2, 3, 4, 5);
    // Set after INNER.TXT is made, since adding an entry changes the directory's own time.
    set_time(disk_ / "SUB", 1990, 1, 1, 1, 5);
  }

  void SetUp() override {
    // console() reads through this pointer. A test that calls use_headless() for an empty screen
    // must store the new display here, or it would go on reading the earlier one.
    display_ = &reset_platform().display;
    bios_set_cursor_position(0, 0, 0);
  }

  Settings settings(std::vector<MountedVolume> volumes) const {
    // Only these two variables exist for the interpreter, so the settings of the machine running
    // the test play no part.
    return settings_with({{"SUITE_DRIVE_A", disk_.path()}, {"SHELL", "/bin/false"}},
                         std::make_shared<FixedVolumes>(std::move(volumes), kBytesFree));
  }
  // The usual volume: a removable vfat medium labelled FIXTURE, mounted at the folder that is
  // drive A:.
  Settings settings() const { return settings({{makedev(8, 17), "/dev/sdb1", disk_.path(), "vfat", "FIXTURE", true}}); }

  Result<int> run(const std::string& line) { return run(line, settings()); }
  Result<int> run(const std::string& line, const Settings& with) {
    // A new interpreter for each line, so what carries over between lines is the files, the screen
    // and processes_.
    CommandInterpreter interpreter(processes_, with);
    return interpreter.run(line, {});
  }

  // What the console shows, rows with their trailing blanks cut, empty rows at the end dropped.
  std::string console() const {
    std::string text;
    for (int row = 0; row < kVideoRows; ++row) {
      std::string line = display_->row_text(row);
      // For a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole row is
      // erased.
      line.erase(line.find_last_not_of(' ') + 1);
      text += line + "\n";
    }
    text.erase(text.find_last_not_of('\n') + 1);
    return text;
  }

  // The 8.3 names of the entry lines of a captured listing.
  static std::vector<std::string> listed_names(const std::string& listing) {
    std::vector<std::string> names;
    std::istringstream lines(listing);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
      // The first four lines are a blank one, the volume, the directory and another blank. An
      // entry's name takes 12 columns, 8 for the name, a blank and 3 for the extension, so HELLO.C
      // comes out as "HELLO    C  " with its padding.
      if (++number > 4 && line.find("File(s)") == std::string::npos) names.push_back(line.substr(0, 12));
    }
    return names;
  }

  ScratchDirectory disk_;  // drive A:
  ScratchDirectory work_;  // the current directory
  InDirectory here_;
  HeadlessDisplay* display_ = nullptr;
  FakeProcesses processes_;
};

TEST_F(BuiltinsTest, DirOfADriveGivesTheDosListing) {
  ASSERT_EQ(run("DIR A: > TMPDIR.$$$").value(), 0);
  EXPECT_EQ(read_file(work_ / "TMPDIR.$$$"), golden("dir_drive_a.golden", read_file(work_ / "TMPDIR.$$$")));
  EXPECT_EQ(console(), "") << "the listing went to the file only";

  // Lower case, a switch joined to the command and a trailing backslash must all be understood.
  ASSERT_EQ(run("dir/w a:\\ > wide.txt").value(), 0);
  EXPECT_EQ(read_file(work_ / "wide.txt"), golden("dir_drive_a_wide.golden", read_file(work_ / "wide.txt")));
}

// Each line names a place on drive A:, by drive letter or by the host path of its folder, and must
// give the same DOS-style directory line. A name without an extension, as in a:hello, finds
// HELLO.C, and *.tex finds the long name through its short form.
TEST_F(BuiltinsTest, PlacesAndPatternsFindTheirFilesWhateverTheCase) {
  struct Case {
    std::string line;
    std::string directory_line;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"DIR a:*.com", " Directory of  A:\\", {"COMMAND  COM"}},
      {"DIR A:*.C", " Directory of  A:\\", {"HELLO    C  "}},
      {"DIR a:hello", " Directory of  A:\\", {"HELLO    C  "}},
      {"DIR a:*.tex", " Directory of  A:\\", {"ALONGN~1 TEX"}},
      {"DIR a:\\sub", " Directory of  A:\\SUB", {"INNER    TXT"}},
      {"DIR A:\\Sub\\*.txt", " Directory of  A:\\SUB", {"INNER    TXT"}},
      {"DIR a:/sub/", " Directory of  A:\\SUB", {"INNER    TXT"}},
      {"DIR " + disk_.path() + "/*.BAK", " Directory of  A:\\", {"OLD      BAK"}},
      {"DIR \"" + disk_.path() + "/SUB\"", " Directory of  A:\\SUB", {"INNER    TXT"}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(run(c.line + " > out.txt").value(), 0) << c.line;
    const std::string listing = read_file(work_ / "out.txt");
    // The search includes CR LF, which checks the line ending and also that nothing follows the
    // directory: "A:\" alone would also match "A:\SUB".
    EXPECT_NE(listing.find(c.directory_line + "\r\n"), std::string::npos) << c.line << "\n" << listing;
    EXPECT_EQ(listed_names(listing), c.names) << c.line;
  }
  ASSERT_EQ(run("DIR > out.txt").value(), 0);
  const std::string here = read_file(work_ / "out.txt");
  // The temporary directory may lie behind a symbolic link, so the path is resolved before it is
  // compared.
  EXPECT_NE(here.find(" Directory of  " + std::filesystem::canonical(work_.path()).string() + "\r\n"),
            std::string::npos)
      << "a folder outside every drive is shown by its path\n" << here;
  EXPECT_NE(here.find(" Volume in drive C has no label\r\n"), std::string::npos) << here;
  // work_ holds nothing but out.txt, so that is the single entry expected.
  EXPECT_EQ(listed_names(here), std::vector<std::string>{"OUT      TXT"}) << "the output file is made first";
}

// header_in_file tells how far DIR got. For A:*.XYZ the directory exists, so the volume header is
// already in the file when the search comes up empty; the other lines are refused before a header
// is written.
TEST_F(BuiltinsTest, RefusalsGoToTheConsoleAndLeaveNoEntries) {
  struct Case {
    std::string line;
    std::string message;
    bool header_in_file;
  };
  const Case cases[] = {
      {"DIR Q: > out.txt", "Invalid drive specification", false},
      {"DIR q:\\ > out.txt", "Invalid drive specification", false},
      {"DIR A:\\NOPE\\*.* > out.txt", "Path not found", false},
      {"DIR A:*.XYZ > out.txt", "File not found", true},
      {"DIR A: B: > out.txt", "Too many parameters - B:", false},
      {"DIR /X > out.txt", "Invalid switch - /X", false},
  };
  for (const Case& c : cases) {
    // An empty screen for each case, so that console() can be compared with one message exactly.
    display_ = &use_headless();
    bios_set_cursor_position(0, 0, 0);
    EXPECT_EQ(run(c.line).value(), 1) << c.line;
    EXPECT_EQ(console(), c.message) << c.line;
    // The cases share out.txt, and read_file gives an empty string if it is not there. The header
    // left by A:*.XYZ must be gone after the next refused line, so old output may not survive a
    // refusal.
    const std::string file = read_file(work_ / "out.txt");
    EXPECT_EQ(file.find("File not found"), std::string::npos) << c.line;
    EXPECT_EQ(file.find("Volume in drive") != std::string::npos, c.header_in_file) << c.line;
    EXPECT_EQ(file.find("File(s)"), std::string::npos) << c.line;
  }
}

TEST_F(BuiltinsTest, DirWithoutRedirectionWritesOnTheConsole) {
  ASSERT_EQ(run("DIR A:*.COM").value(), 0);
  // The text starts with the blank line that opens a listing and has no newline at the end,
  // because console() cuts it. The file's 12:00 is noon and shows as 12:00p.
  EXPECT_EQ(console(),
            "\n Volume in drive A is FIXTURE\n Directory of  A:\\\n\n"
            "COMMAND  COM    25307   3-17-87  12:00p\n"
            "        1 File(s)   1234567 bytes free");
}

TEST_F(BuiltinsTest, EraseRemovesMatchingFilesOnly) {
  // The names differ in case, length and extension, so that a match that is too loose or too
  // strict leaves the wrong files behind.
  for (const char* name : {"TMPDIR.$$$", "TMPDIR2.TXT", "tmpdir.dbf", "tmpdirx.tix", ".tmpdir", "KEEP.TXT"}) {
    write_file(work_ / name, "x");
  }
  // Fits the pattern tmpdir*.* used below, to show that ERASE passes over directories.
  make_directory(work_ / "TMPDIRS");
  EXPECT_EQ(run("ERASE TMPDIR.$$$").value(), 0);
  EXPECT_FALSE(std::filesystem::exists(work_ / "TMPDIR.$$$"));
  EXPECT_TRUE(std::filesystem::exists(work_ / "TMPDIR2.TXT"));
  // The name is typed in capitals while the file is in lower case.
  EXPECT_EQ(run("del TMPDIR.DBF").value(), 0);
  EXPECT_FALSE(std::filesystem::exists(work_ / "tmpdir.dbf"));

  // Both forms name the whole directory, and the refusal must come before a file is removed.
  EXPECT_EQ(run("ERASE *.*").value(), 1);
  EXPECT_EQ(run("ERASE .").value(), 1);
  EXPECT_TRUE(std::filesystem::exists(work_ / "KEEP.TXT")) << "a pattern for every file is refused";

  EXPECT_EQ(run("ERASE tmpdir*.*").value(), 0);
  EXPECT_FALSE(std::filesystem::exists(work_ / "TMPDIR2.TXT"));
  EXPECT_FALSE(std::filesystem::exists(work_ / "tmpdirx.tix"));
  EXPECT_TRUE(std::filesystem::exists(work_ / "TMPDIRS")) << "directories stay";
  EXPECT_TRUE(std::filesystem::exists(work_ / ".tmpdir")) << "hidden files stay";
  EXPECT_TRUE(std::filesystem::exists(work_ / "KEEP.TXT"));

  // The two refusals above may have left text on the screen, so the message is read from a new
  // one.
  display_ = &use_headless();
  bios_set_cursor_position(0, 0, 0);
  // The file was already erased at the start of the test, so nothing matches now.
  EXPECT_EQ(run("ERASE TMPDIR.$$$").value(), 1);
  EXPECT_EQ(console(), "File not found");
  EXPECT_EQ(run("ERASE a:*.bak").value(), 0);
  EXPECT_FALSE(std::filesystem::exists(disk_ / "OLD.BAK"));
}

TEST_F(BuiltinsTest, LabelRunsTheRelabelToolOfARemovableFatMediumOnly) {
  // One volume mounted at the folder of drive A:, so that LABEL A: meets the given file system
  // type and removable flag.
  const auto stick = [&](std::string type, bool removable) {
    return std::vector<MountedVolume>{{makedev(8, 17), "/dev/sdb1", disk_.path(), std::move(type), "OLD", removable}};
  };
  struct Case {
    std::string line;
    std::vector<MountedVolume> volumes;
    std::vector<Argv> runs;
    std::string message;
  };
  // The file system type picks the tool, and the label reaches it in capitals as one argument,
  // blanks included. An empty `runs` means that the line is refused before a program starts. The
  // length limit is tried from both sides: ELEVEN CHRS has 11 characters and passes, TWELVECHARSX
  // has 12 and is refused.
  const Case cases[] = {
      {"LABEL A:BACKUP", stick("vfat", true), {{"fatlabel", "/dev/sdb1", "BACKUP"}}, ""},
      {"label a:backup 1", stick("vfat", true), {{"fatlabel", "/dev/sdb1", "BACKUP 1"}}, ""},
      {"LABEL A:DISK", stick("exfat", true), {{"exfatlabel", "/dev/sdb1", "DISK"}}, ""},
      {"LABEL A:DISK", stick("ext4", true), {}, "Cannot LABEL a JOINed, SUBSTed or ASSIGNed drive"},
      {"LABEL A:DISK", stick("vfat", false), {}, "Cannot LABEL a JOINed, SUBSTed or ASSIGNed drive"},
      {"LABEL A:DISK", stick("nfs4", false), {}, "Cannot LABEL a network drive"},
      {"LABEL Q:DISK", stick("vfat", true), {}, "Invalid drive specification"},
      {"LABEL DISK", stick("vfat", true), {}, "Invalid drive specification"},
      {"LABEL A:", stick("vfat", true), {}, "Volume label required"},
      {"LABEL A:ELEVEN CHRS", stick("vfat", true), {{"fatlabel", "/dev/sdb1", "ELEVEN CHRS"}}, ""},  // the longest
      {"LABEL A:TWELVECHARSX", stick("vfat", true), {}, "Too many characters in volume label"},
      {"LABEL A:A.B", stick("vfat", true), {}, "Invalid characters in volume label"},
  };
  for (const Case& c : cases) {
    display_ = &use_headless();
    bios_set_cursor_position(0, 0, 0);
    // Hides the fixture's processes_, so runs() holds what this case started and nothing from
    // earlier ones.
    FakeProcesses processes;
    CommandInterpreter interpreter(processes, settings(c.volumes));
    // An empty message stands for success: status 0 and nothing on the console.
    EXPECT_EQ(interpreter.run(c.line, {}).value(), c.message.empty() ? 0 : 1) << c.line;
    EXPECT_EQ(processes.runs(), c.runs) << c.line;
    EXPECT_EQ(console(), c.message) << c.line;
  }
}

TEST_F(BuiltinsTest, LabelToolThatFailsOrIsMissingIsTold) {
  // Here the tool starts and ends with status 1, so the message gives the status. The second half
  // queues an error, as when the program cannot be started, and the message carries the error's
  // own text.
  processes_.queue_run_result(1);
  EXPECT_EQ(run("LABEL A:BACKUP").value(), 1);
  EXPECT_EQ(console(), "Cannot change the volume label: fatlabel ended with status 1");
  display_ = &use_headless();
  bios_set_cursor_position(0, 0, 0);
  processes_.queue_run_result(Error{ENOENT, "cannot find program fatlabel"});
  EXPECT_EQ(run("LABEL A:BACKUP").value(), 1);
  EXPECT_EQ(console(), "Cannot change the volume label: cannot find program fatlabel");
}

// Lines that a shell would have run a second command from. The built-ins
// read them as words: nothing starts, and no file but the redirected output
// appears.
TEST_F(BuiltinsTest, TextMeantToSmuggleACommandInRunsNothing) {
  const std::string marker = work_ / "SHELL-RAN";
  write_script(work_ / "recording-shell", "echo \"$@\" > '" + marker + "'");
  // PATH leads to the system's programs, so a touch that got through would really run and leave
  // its file.
  const Settings real = settings_with({{"SUITE_DRIVE_A", disk_.path()},
                                       {"SHELL", work_ / "recording-shell"},
                                       {"PATH", "/usr/bin:/bin"}},
                                      std::make_shared<FixedVolumes>(
                                          std::vector<MountedVolume>{{makedev(8, 17), "/dev/sdb1", disk_.path(),
                                                                      "vfat", "FIXTURE", true}},
                                          kBytesFree));
  const std::string lines[] = {
      "DIR a:; touch INJECTED > out.txt",
      "DIR \"a:\"; touch INJECTED > out.txt",
      "DIR \"a:\"\"; touch INJECTED; \"\"\" > out.txt",
      "DIR $(touch INJECTED) > out.txt",
      "DIR `touch INJECTED` > out.txt",
      "DIR a: && touch INJECTED > out.txt",
      "DIR a: | touch INJECTED > out.txt",
      "DIR/W a:';touch INJECTED;' > out.txt",
      "ERASE x;touch INJECTED",
      "ERASE $(touch INJECTED)",
      "DEL `touch INJECTED`",
      "LABEL A:$(touch INJECTED)",
      "LABEL A:`touch INJECTED`",
      "LABEL A:\";touch INJECTED;\"",
      "LABEL A:X; touch INJECTED",
  };
  for (const std::string& line : lines) {
    // System processes in place of the fake, since the test looks for the effects of a program
    // that really ran.
    SystemProcesses processes(real);
    CommandInterpreter interpreter(processes, real);
    // The result is not looked at: a line may succeed or be refused, as long as nothing in it is
    // run.
    interpreter.run(line, {});
    EXPECT_FALSE(std::filesystem::exists(marker)) << line;
    for (const std::string& folder : {work_.path(), disk_.path()}) {
      for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Looks for the word anywhere in a name, so a file made with a quote or a bracket stuck to
        // it is found too.
        EXPECT_EQ(entry.path().filename().string().find("INJECTED"), std::string::npos) << line;
      }
    }
  }
}

TEST_F(BuiltinsTest, AQuotedArgumentComesBackAsOneWord) {
  // The name holds blanks and a >, which without quoting would split the word and send the output
  // to a file called x.
  make_directory(disk_ / "my dir > x");
  make_file(disk_ / "my dir > x/IN.TXT", 1, 2000, 1, 1, 0, 0);
  const std::string target = "a:\\my dir > x";
  ASSERT_EQ(run("DIR " + quoted_argument(target) + " > out.txt").value(), 0);
  EXPECT_EQ(listed_names(read_file(work_ / "out.txt")), std::vector<std::string>{"IN       TXT"});
  // No file x means that the > inside the quotes was not taken as a redirection, while the one
  // after them was.
  EXPECT_FALSE(std::filesystem::exists(work_ / "x"));
}

}  // namespace
}  // namespace platform
