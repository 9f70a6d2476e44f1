// The settings read from the environment, with their fallbacks.
#include "platform/settings/settings.h"

#include "platform/programs/editor_choice.h"

#include <gtest/gtest.h>

#include "platform/testing/fixed_volumes.h"
#include "platform/testing/test_files.h"

namespace platform {
namespace {

using platform::testing::settings_with;
using Words = std::vector<std::string>;

// ED comes before VISUAL, and VISUAL before EDITOR. A variable that is empty or holds blanks
// counts as not set, so the next one is asked. The value is split into words, which lets it carry
// options.
TEST(Settings, EditorFallsBackFromEdToVisualToEditor) {
  struct Case {
    std::map<std::string, std::string, std::less<>> variables;
    Words command;
  };
  const Case cases[] = {
      {{}, {}},
      {{{"EDITOR", "nano"}}, {"nano"}},
      {{{"EDITOR", "nano"}, {"VISUAL", "vim"}}, {"vim"}},
      {{{"EDITOR", "nano"}, {"VISUAL", "vim"}, {"ED", "joe"}}, {"joe"}},
      {{{"ED", ""}, {"VISUAL", "vim"}}, {"vim"}},
      {{{"ED", "   "}, {"EDITOR", "nano"}}, {"nano"}},
      {{{"ED", "vi -n +3"}}, {"vi", "-n", "+3"}},
      {{{"ED", "/usr/local/bin/longeditorname"}}, {"/usr/local/bin/longeditorname"}},
  };
  for (const Case& c : cases) EXPECT_EQ(settings_with(c.variables).editor_command(), c.command);
}

// The files are added from the least wanted name to the most wanted, so each step must overrule
// the one before.
TEST(Settings, WithoutAVariableTheEditorIsTwrpThenEditorThenViAlongPath) {
  using platform::testing::make_directory;
  using platform::testing::write_file;
  using platform::testing::write_script;
  platform::testing::ScratchDirectory dir;
  make_directory(dir / "first");
  make_directory(dir / "second");
  // Builds the settings and searches again at every call, so it sees the files written in between.
  const auto chosen = [&] { return chosen_editor(settings_with({{"PATH", dir / "first:" + dir / "second"}})); };
  EXPECT_EQ(chosen(), Words{}) << "none found: the caller asks";
  // This vi comes first along the path but cannot be run; the one written to second below is taken
  // instead.
  write_file(dir / "first/vi", "not executable");
  EXPECT_EQ(chosen(), Words{});
  write_script(dir / "second/vi", "exit 0");
  EXPECT_EQ(chosen(), Words{"vi"});
  write_script(dir / "second/editor", "exit 0");
  EXPECT_EQ(chosen(), Words{"editor"});
  write_script(dir / "first/twrp", "exit 0");
  // The answer is the name as the search list spells it, not the file's name twrp or its path.
  EXPECT_EQ(chosen(), Words{"TWRP"}) << "found whatever its case";
  // A variable that is set wins over the twrp in that directory, and its command is taken though
  // no nano is there.
  EXPECT_EQ(chosen_editor(settings_with({{"PATH", dir / "first"}, {"EDITOR", "nano -w"}})), (Words{"nano", "-w"}));
}

// An empty COMSPEC is passed over like a missing one, so SHELL is still asked before /bin/sh.
TEST(Settings, CommandInterpreterFallsBackFromComspecToShellToBinSh) {
  EXPECT_EQ(settings_with({}).command_interpreter(), "/bin/sh");
  EXPECT_EQ(settings_with({{"SHELL", "/bin/bash"}}).command_interpreter(), "/bin/bash");
  EXPECT_EQ(settings_with({{"SHELL", "/bin/bash"}, {"COMSPEC", "/bin/dash"}}).command_interpreter(), "/bin/dash");
  EXPECT_EQ(settings_with({{"SHELL", "/bin/bash"}, {"COMSPEC", ""}}).command_interpreter(), "/bin/bash");
}

TEST(Settings, PrinterIsAFileACommandOrLp) {
  const PrinterSetting lp = settings_with({}).printer();
  EXPECT_EQ(lp.kind, PrinterSetting::Kind::pipe_to_command);
  EXPECT_EQ(lp.command, (Words{"lp", "-o", "raw"}));

  // A value without a leading bar is a path, and output is appended to it.
  const PrinterSetting file = settings_with({{"PRN", "/dev/usb/lp0"}}).printer();
  EXPECT_EQ(file.kind, PrinterSetting::Kind::append_to_file);
  EXPECT_EQ(file.path, "/dev/usb/lp0");

  // The bar marks a command. It is taken off and the rest split into words, so the two blanks
  // before -P leave no empty word.
  const PrinterSetting command = settings_with({{"PRN", "| lpr  -P office"}}).printer();
  EXPECT_EQ(command.kind, PrinterSetting::Kind::pipe_to_command);
  EXPECT_EQ(command.command, (Words{"lpr", "-P", "office"}));
}

// An empty program directory counts as none, which matters to the search: with a directory it
// looks there and nowhere else. The search path has a fixed fallback, so it is there even without
// PATH.
TEST(Settings, ProgramDirectoryAndPath) {
  EXPECT_EQ(settings_with({}).program_directory(), std::nullopt);
  EXPECT_EQ(settings_with({{"VORNEX", ""}}).program_directory(), std::nullopt);
  EXPECT_EQ(settings_with({{"VORNEX", "/opt/suite"}}).program_directory(), "/opt/suite");
  EXPECT_EQ(settings_with({}).search_path(), "/usr/local/bin:/usr/bin:/bin");
  EXPECT_EQ(settings_with({{"PATH", "/x:/y"}}).search_path(), "/x:/y");
}

// An empty value counts as not set for all three variables; for NO_COLOR that means colour stays
// on.
TEST(Settings, TheTerminalsVariables) {
  EXPECT_FALSE(settings_with({}).no_color());
  EXPECT_FALSE(settings_with({{"NO_COLOR", ""}}).no_color());
  EXPECT_TRUE(settings_with({{"NO_COLOR", "1"}}).no_color());
  EXPECT_EQ(settings_with({}).terminal_type(), std::nullopt);
  EXPECT_EQ(settings_with({{"TERM", ""}}).terminal_type(), std::nullopt);
  EXPECT_EQ(settings_with({{"TERM", "vt100"}}).terminal_type(), "vt100");
  EXPECT_EQ(settings_with({{"SUITE_TERMLOG", ""}}).terminal_log(), std::nullopt);
  EXPECT_EQ(settings_with({{"SUITE_TERMLOG", "sent.log"}}).terminal_log(), "sent.log");
}

// The letter may be given in either case, and the variable's name has it in upper case: 'd' reads
// SUITE_DRIVE_D. What is not a letter, such as '1', has no directory.
TEST(Settings, DriveLettersMapThroughVariables) {
  // HOME is set so that a drive C falling back to the home directory would be noticed.
  const Settings settings = settings_with({{"HOME", "/home/ann"}, {"SUITE_DRIVE_D", "/srv/d"}});
  EXPECT_EQ(settings.drive_directory('d'), "/srv/d");
  EXPECT_EQ(settings.drive_directory('C'), std::nullopt) << "no letter stands for the home directory";
  EXPECT_EQ(settings.drive_directory('E'), std::nullopt);
  EXPECT_EQ(settings.drive_directory('1'), std::nullopt);
  EXPECT_EQ(settings_with({{"SUITE_DRIVE_A", "/mnt/floppy"}}).drive_directory('a'), "/mnt/floppy");
}

TEST(Settings, DrivesAAndBNameTheOneRemovableMediumMounted) {
  const MountedVolume root{1, "/dev/sda2", "/", "ext4", "", false};
  const MountedVolume stick{2, "/dev/sdb1", "/media/ann/STICK", "vfat", "STICK", true};
  // Has the same first number and device as stick, so the two count as one medium; the place
  // listed first is the one given.
  const MountedVolume stick_again{2, "/dev/sdb1", "/srv/stick", "vfat", "STICK", true};  // a bind mount of it
  const MountedVolume card{3, "/dev/mmcblk0p1", "/media/ann/CARD", "exfat", "", true};
  struct Case {
    std::vector<MountedVolume> mounted;
    std::optional<std::string> a_and_b;
  };
  // The medium is named when there is exactly one. With a stick and a card there is no telling
  // which is meant, so neither is given, and a fixed disk does not count.
  const Case cases[] = {
      {{root}, std::nullopt},
      {{root, stick}, "/media/ann/STICK"},
      {{root, stick, stick_again}, "/media/ann/STICK"},
      {{root, stick, card}, std::nullopt},
  };
  // A and B must agree in each case, whatever the letter's case, and C must stay without a
  // directory even when a medium is mounted.
  for (const Case& c : cases) {
    const Settings settings = settings_with({}, std::make_shared<FixedVolumes>(c.mounted, 0));
    EXPECT_EQ(settings.drive_directory('A'), c.a_and_b) << c.mounted.size() << " volumes";
    EXPECT_EQ(settings.drive_directory('b'), c.a_and_b) << c.mounted.size() << " volumes";
    EXPECT_EQ(settings.drive_directory('C'), std::nullopt);
  }
  // The variable overrules the mounted stick for its own letter; B has no variable and still names
  // the stick.
  const Settings mapped = settings_with({{"SUITE_DRIVE_A", "/mnt/floppy"}}, std::make_shared<FixedVolumes>(
                                                                                 std::vector{root, stick}, 0));
  EXPECT_EQ(mapped.drive_directory('A'), "/mnt/floppy");
  EXPECT_EQ(mapped.drive_directory('B'), "/media/ann/STICK");
}

// Runs of blanks and tabs part words as one, and those at the ends add nothing. Empty text gives
// no words, not one empty word, which lets an empty variable count as no command.
TEST(Settings, SplitWordsAtBlanksAndTabs) {
  EXPECT_EQ(split_words("  a\tbb  c "), (Words{"a", "bb", "c"}));
  EXPECT_EQ(split_words(""), Words{});
}

}  // namespace
}  // namespace platform
