// The command line read into the run settings: the switches of the table,
// the target keeping its case and its hyphens, unknown switches dropped.
#include "tagsheet/command_line.h"

#include <algorithm>
#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace tagsheet {
namespace {

// The settings that the switch table compares. parsed() fills the members by position, so their
// order must match its return statement: columns and margin are both int, and a swap of the two
// would still compile.
struct Parsed {
  char dest = 'P';
  std::string out_file;
  int columns = 3;
  int margin = 0;
  std::string target;
};

// Each call starts from a fresh RunSettings, so no row sees the switches of the row before. The
// check is an EXPECT because gtest's ASSERT macros return without a value and cannot stand in a
// function that returns one.
Parsed parsed(std::string_view tail) {
  RunSettings settings;
  EXPECT_EQ(parse_command_line(tail, settings), ParseOutcome::settings_read) << tail;
  return {settings.dest, settings.out_file, settings.columns, settings.margin, settings.target};
}

TEST(CommandLine, SwitchesAndTarget) {
  struct Case {
    const char* tail;
    char dest;
    const char* out_file;
    int columns;
    int margin;
    const char* target;
  };
  // A setting that the tail does not mention is expected at its default: 'P', no file, 3 columns,
  // margin 0, empty target. "-m5 a:" thus moves only the margin and the target. In "-fOut-List.TXT
  // /srv/my-s" the final "-s" follows a letter, so it belongs to the target and the destination
  // stays 'F'.
  const Case cases[] = {
      {"-s -#5 a:*.com", 'S', "", 5, 0, "a:*.com"},
      {"-s -#5 a:*.*", 'S', "", 5, 0, "a:*.*"},
      {"-fout.txt a:", 'F', "out.txt", 3, 0, "a:"},
      {"a: -fout.txt", 'F', "out.txt", 3, 0, "a:"},
      {"-#12 a:", 'P', "", 12, 0, "a:"},
      {"-#4", 'P', "", 4, 0, ""},
      {"-x a:", 'P', "", 3, 0, "a:"},
      {"a:", 'P', "", 3, 0, "a:"},
      {"-s", 'S', "", 3, 0, ""},
      {"-p -s a:", 'P', "", 3, 0, "a:"},           // a later switch of the order wins
      {"-s -p -fLIST a:", 'F', "LIST", 3, 0, "a:"},  // -f wins over -p and -s
      {"-m5 a:", 'P', "", 3, 5, "a:"},
      {"-m12 -#9 a:", 'P', "", 9, 12, "a:"},
      {"-f a:", 'P', "", 3, 0, "a:"},  // -f without a name is an unknown switch, dropped
      {"a: -s -s", 'S', "", 3, 0, "a:"},  // only the first occurrence counts; the second is dropped
      // The target keeps its case, and a hyphen inside a word stays.
      {"-s -#5 A:\\Docs\\*.TXT", 'S', "", 5, 0, "A:\\Docs\\*.TXT"},
      {"-s /home/ann/Disk-Labels", 'S', "", 3, 0, "/home/ann/Disk-Labels"},
      {"-fOut-List.TXT /srv/my-s", 'F', "Out-List.TXT", 3, 0, "/srv/my-s"},
      {"-S -#5 A:", 'S', "", 5, 0, "A:"},
  };
  // The checks go on after a mismatch, and each one prints the tail, so one run shows every wrong
  // row.
  for (const Case& c : cases) {
    const Parsed result = parsed(c.tail);
    EXPECT_EQ(result.dest, c.dest) << c.tail;
    EXPECT_EQ(result.out_file, c.out_file) << c.tail;
    EXPECT_EQ(result.columns, c.columns) << c.tail;
    EXPECT_EQ(result.margin, c.margin) << c.tail;
    EXPECT_EQ(result.target, c.target) << c.tail;
  }
}

TEST(CommandLine, YesNoSwitches) {
  RunSettings settings;
  // Set by hand, so that the 'N' expected below must come from -q.
  settings.run_once = 'Y';
  ASSERT_EQ(parse_command_line("-j -k -e -t -q -i b:", settings), ParseOutcome::settings_read);
  EXPECT_EQ(settings.eject, 'Y');
  EXPECT_EQ(settings.keep_files, 'Y');
  EXPECT_EQ(settings.epson, 'N');
  EXPECT_EQ(settings.testing, 1);
  EXPECT_EQ(settings.run_once, 'N');
  EXPECT_EQ(settings.use_index, 'N');
  EXPECT_EQ(settings.target, "b:");

  // The counterpart without switches: the flags must keep the values they had before the parse,
  // including the 'Y' put into run_once.
  RunSettings untouched;
  untouched.run_once = 'Y';
  ASSERT_EQ(parse_command_line("b:", untouched), ParseOutcome::settings_read);
  EXPECT_EQ(untouched.eject, 'N');
  EXPECT_EQ(untouched.keep_files, 'N');
  EXPECT_EQ(untouched.epson, 'Y');
  EXPECT_EQ(untouched.testing, 0);
  EXPECT_EQ(untouched.run_once, 'Y');
  EXPECT_EQ(untouched.use_index, 'Y');
}

TEST(CommandLine, HelpWinsWhereverItStands) {
  for (const char* tail : {"-h", "-s -h", "a: -H -#5"}) {
    RunSettings settings;
    EXPECT_EQ(parse_command_line(tail, settings), ParseOutcome::usage_wanted) << tail;
  }
  // The tail ends in "-h", but a letter stands before the hyphen, so it is read as a target.
  RunSettings settings;
  EXPECT_EQ(parse_command_line("/srv/x-h", settings), ParseOutcome::settings_read) << "a hyphen inside a word";
}

TEST(CommandLine, TestingModeShowsTheStepsAndWaitsThreeTimes) {
  RunSettings settings;
  // The flag is taken from the tail before the parse starts, because the first line expected in
  // the trace is the command line itself.
  settings.testing = asks_for_testing("-t -s -#5 -x a:") ? 1 : 0;
  std::vector<std::string> shown;
  int pauses = 0;
  // The line arrives as a view and is copied into a string, since the viewed text need not outlive
  // the call. The second callback only counts and lets the parse go on.
  const ParseTrace trace{[&](std::string_view line) { shown.emplace_back(line); }, [&] {
                           ++pauses;
                           return true;
                         }};
  ASSERT_EQ(parse_command_line("-t -s -#5 -x a:", settings, trace), ParseOutcome::settings_read);
  EXPECT_EQ(pauses, 3) << "after the destination, the columns and the target";
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.front(), " The command line -t -s -#5 -x a:");
  EXPECT_EQ(shown.back(), "* the target directory\\files a:");
  EXPECT_NE(std::find(shown.begin(), shown.end(), "* number of columns5"), shown.end());
  // The count compares whole lines, so "got one" must appear exactly once as a line of its own.
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "got one"), 1);

  // The same trace is passed again, but testing keeps its default of 0 here, so pauses must stay
  // at the 3 left by the first parse.
  RunSettings quiet;
  EXPECT_FALSE(asks_for_testing("-s /srv/a-t"));
  parse_command_line("-s a:", quiet, trace);
  EXPECT_EQ(pauses, 3) << "no steps shown outside testing mode";
}

TEST(CommandLine, UnknownSwitchesAreFoundForTheProgramToRefuse) {
  struct Case {
    const char* tail;
    std::optional<std::string> unknown;
  };
  // The tails "-x a:", "-f a:" and "a: -s -s" also stand in the switch table above, where the
  // parse drops the switch and still reports settings_read. unknown_switch is the separate call
  // that names the dropped one; nullopt means there is nothing to refuse.
  const Case cases[] = {
      {"-s -#5 a:*.com", std::nullopt},
      {"-j -k -e -t -q -i -m12 -fOut-List.TXT /srv/my-s", std::nullopt},
      {"-x a:", "-x"},
      {"-s -Xyz a:", "-Xyz"},   // as typed
      {"-f a:", "-f"},          // no file name after it
      {"a: -s -s", "-s"},       // a second one is not read
      {"-#x a:", "-#x"},        // no number after it
      {"-x -h", std::nullopt},  // the usage screen comes first
  };
  for (const Case& c : cases) EXPECT_EQ(unknown_switch(c.tail), c.unknown) << c.tail;
}

TEST(CommandLine, TailIsTheArgumentsJoinedAndTrimmed) {
  // The program's name at index 0 counts in the 4 but is left out of the tail. Only the outer
  // blanks go: those before -s and those after a:*.com.
  const char* argv[] = {"tagsheet", "  -s", "-#5", "a:*.com  "};
  EXPECT_EQ(command_tail(4, argv), "-s -#5 a:*.com");
  const char* none[] = {"tagsheet"};
  EXPECT_EQ(command_tail(1, none), "");
  // Joining these two gives nothing but white space, which trims to an empty tail, the same as no
  // arguments at all.
  const char* blank[] = {"tagsheet", " \t ", ""};
  EXPECT_EQ(command_tail(3, blank), "");
}

}  // namespace
}  // namespace tagsheet
