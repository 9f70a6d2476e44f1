// Editing a help text: the editor from the environment or the selection
// window, the work file it gets, the new text stored and compacted at the
// end of the request, and an editor that cannot be started.
#include "help/viewer/help_editor.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <list>
#include <optional>
#include <string>
#include <vector>

#include "help/store/help_format.h"
#include "help/viewer/help_viewer.h"
#include "pair_bytes.h"
#include "platform/core/services.h"
#include "platform/testing/fake_processes.h"
#include "platform/testing/faulty_file_system.h"
#include "runtime/services/program_services.h"
#include "screen/widgets/help_request.h"
#include "viewer_fixture.h"

namespace help::testing {
namespace {

// Sets an environment variable (or unsets it) for the scope of the object.
class EnvironmentVariable {
 public:
  // The old value is copied before setenv runs, because the pointer from getenv may not survive
  // the change.
  EnvironmentVariable(const char* name, std::optional<std::string> value) : name_(name) {
    if (const char* before = std::getenv(name)) before_ = before;
    if (value) ::setenv(name, value->c_str(), 1);
    else ::unsetenv(name);
  }
  // A variable that was not set before is unset again and not left empty.
  ~EnvironmentVariable() {
    if (before_) ::setenv(name_, before_->c_str(), 1);
    else ::unsetenv(name_);
  }
  // A copy would put the old value back a second time, perhaps over a later change.
  EnvironmentVariable(const EnvironmentVariable&) = delete;
  EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

 private:
  // Only the pointer is kept, so the name has to outlive the object; the tests pass string
  // literals.
  const char* name_;
  std::optional<std::string> before_;
};

// Replacing the 11 bytes of text 2 makes a free-space count of 11 + 40 = 51, above 40, so the end
// of the request compacts the pair.
const std::vector<std::string> kThreeTexts{"one\r\n\f", "old text\r\n\f", "three\r\n\f"};

// The header in the form it has in the text file, for comparing with stored_header.
std::string coded(const HELP_HEADER& header) {
  const format::HeaderText text = format::encode_header(header);
  return std::string(text.begin(), text.end());
}

class HelpEditorTest : public HelpViewerTest {
 protected:
  void SetUp() override {
    HelpViewerTest::SetUp();
    // Without this the editor named in the environment of whoever runs the tests would decide
    // their outcome.
    for (const char* name : {"ED", "VISUAL", "EDITOR"}) variables_.emplace_back(name, std::nullopt);
  }
  // ED for the rest of the test.
  void set_ed(const std::string& value) { variables_.emplace_back("ED", value); }

  // Keeps the argument list of each command in runs(); a test that wants it puts it into
  // services().processes itself.
  platform::FakeProcesses fake;

 private:
  // A list, because EnvironmentVariable can be neither copied nor moved and a vector would have to
  // move its elements when it grows.
  std::list<EnvironmentVariable> variables_;
};

TEST_F(HelpEditorTest, AScriptedEditorsTextIsStoredWithTheArrangementAndThePairCompacted) {
  put_pair(kThreeTexts);
  // The loop over the arguments leaves the last one, the work file, in "last". The copy to
  // prochelp.bak gives the request a backup to remove as well.
  platform::testing::write_script(scratch / "editor.sh",
                                  "for last; do :; done\n"
                                  "echo \"$@\" > args.txt\n"
                                  "cp \"$last\" seen.txt\n"
                                  "cp \"$last\" prochelp.bak\n"
                                  "printf 'new text\\r\\nsecond\\r\\n' > \"$last\"");
  set_ed(scratch / "editor.sh" + " -x");
  EDITORNAME = editor_name_from_environment();
  // Each key answers one wait: "r", Left and Enter narrow the window, "e" runs the editor, and
  // wait 5 is the first one after it.
  press({kF2, "r", kLeft, kEnter, "e", kEsc});
  HELP_MSG(2);

  EXPECT_EQ(file("args.txt"), "-x prochelp.txt\n");
  EXPECT_EQ(file("seen.txt"), "old text\r\n") << "the text without its form feed";
  ASSERT_EQ(waits().size(), 6u);
  EXPECT_EQ(at_wait(5, 12, 1, 10), "new text  ") << "shown after the editor";
  EXPECT_EQ(at_wait(5, 13, 1, 10), "second    ");
  EXPECT_EQ(at_wait(5, 11, 0, 3), "\xDA\xC4\xC4") << "the screen is repainted";
  // The terminal is handed over once for the editor and taken back once.
  EXPECT_EQ(display->releases(), 1);
  EXPECT_EQ(display->reclaims(), 1);

  HELP_HEADER narrower = DEFAULT_HEADER;
  // The one step to the left during the request; the edit stores it together with the text.
  narrower.width = 79;
  EXPECT_EQ(stored_text(2), "new text\r\nsecond\r\n\f");
  EXPECT_EQ(stored_header(2), coded(narrower)) << "stored with the text";
  EXPECT_EQ(stored_text(1), kThreeTexts[0]);
  EXPECT_EQ(stored_text(3), kThreeTexts[2]);
  EXPECT_EQ(count_in(file("pantrix.ndx")), 0) << "compacted";
  // 19 is the new text, 8 + 2 + 6 + 2 bytes and the form feed. Node 2 follows the 46 bytes of node
  // 1, although it was written last.
  EXPECT_EQ(file("pantrix.hlp").size(), 3u * 40 + 6 + 19 + 8);
  EXPECT_EQ(entry_in(file("pantrix.ndx"), 2).offset, 46u) << "in help-number order";
  for (const char* gone : {"prochelp.txt", "prochelp.bak", "pantrix.ohf", "pantrix.onf"}) {
    EXPECT_FALSE(exists(gone)) << gone;
  }
}

// A program's start reads no directory of PATH for the editor: with no
// variable set, "Edit text" looks for one along PATH when it is chosen.
TEST_F(HelpEditorTest, WithoutAVariableTheEditorIsLookedForWhenATextIsEdited) {
  put_pair(kThreeTexts);
  platform::testing::make_directory(scratch / "path");
  EnvironmentVariable path("PATH", scratch / "path");
  name_editor_from_environment();
  EXPECT_EQ(EDITORNAME, "") << "not looked for at the start";
  // PATH holds nothing but this directory, so the script keeps to echo and printf, which the shell
  // has built in; cp would not be found. It is created after the start, so only a search made
  // later can find it.
  platform::testing::write_script(scratch / "path/twrp", "echo \"$@\" > args.txt\nprintf 'edited\\r\\n' > \"$1\"");
  press({kF2, "e", kEsc});
  HELP_MSG(2);
  // The name is reported in capitals although the file is twrp: the search ignores case.
  EXPECT_EQ(EDITORNAME, "TWRP");
  EXPECT_EQ(file("args.txt"), "prochelp.txt\n");
  EXPECT_EQ(stored_text(2), "edited\r\n\f");
}

TEST_F(HelpEditorTest, AnEditorThatCannotBeStartedLeavesTheTextUnchanged) {
  put_pair(kThreeTexts);
  const std::string text_before = file("pantrix.hlp");
  const std::string index_before = file("pantrix.ndx");
  // Holds one line end, the answer to "Press Enter to continue".
  platform::testing::write_file(scratch / "enter.txt", "\n");
  set_ed("/nonexistent/editor");
  EDITORNAME = editor_name_from_environment();
  press({kF2, "e", kEsc});
  ::testing::internal::CaptureStderr();
  {
    // Standard input is replaced for this block only. One getchar that gives EOF afterwards shows
    // that the message took exactly the one Enter.
    platform::testing::StandardInputFrom enter(scratch / "enter.txt");
    HELP_MSG(2);
    EXPECT_EQ(std::getchar(), EOF) << "the Enter was read";
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Error from editor call: /nonexistent/editor prochelp.txt: No such file or directory\n"
            "Press Enter to continue\n");
  EXPECT_EQ(at_wait(2, 12, 1, 10), "old text  ");
  EXPECT_EQ(at_wait(2, 11, 0, 3), "\xDA\xC4\xC4");
  EXPECT_EQ(display->releases(), 1) << "the message stands on the handed-back terminal";
  EXPECT_EQ(display->reclaims(), 1);
  EXPECT_EQ(file("pantrix.hlp"), text_before);
  EXPECT_EQ(file("pantrix.ndx"), index_before);
  EXPECT_FALSE(exists("prochelp.txt"));
}

TEST_F(HelpEditorTest, TheEditorCommandIsNotCutAndRunsWithTheWorkFile) {
  put_pair(kThreeTexts);
  set_ed("/a/rather/long/path/to/the/editor  -n");
  EDITORNAME = editor_name_from_environment();
  // The command is split into words and joined again with single blanks, so the two blanks before
  // -n become one. The words go to the editor as separate arguments, with the work file last.
  EXPECT_EQ(EDITORNAME, "/a/rather/long/path/to/the/editor -n");
  platform::services().processes = &fake;
  press({kF2, "e", kEsc});
  HELP_MSG(2);
  ASSERT_EQ(fake.runs().size(), 1u);
  EXPECT_EQ(fake.runs()[0], (std::vector<std::string>{"/a/rather/long/path/to/the/editor", "-n", "prochelp.txt"}));
  EXPECT_EQ(stored_text(2), kThreeTexts[1]) << "an editor left without saving gives the old text back";
  EXPECT_EQ(count_in(file("pantrix.ndx")), 0) << "as a new node, compacted";
}

TEST_F(HelpEditorTest, WithoutAVariableTheEditorIsTheFirstOfTwrpEditorAndViAlongPath) {
  platform::testing::make_directory(scratch / "bin");
  EnvironmentVariable path("PATH", scratch / "bin");
  EXPECT_EQ(editor_name_from_environment(), "") << "none: the selection window asks";
  platform::testing::write_script(scratch / "bin/vi", "exit 0");
  EXPECT_EQ(editor_name_from_environment(), "vi");
  platform::testing::write_script(scratch / "bin/TWRP", "exit 0");
  EXPECT_EQ(editor_name_from_environment(), "TWRP");
  // A variable wins over the programs along PATH, and its value is taken as it stands: there is no
  // nano in the directory searched.
  EnvironmentVariable editor("EDITOR", "nano");
  EXPECT_EQ(editor_name_from_environment(), "nano");
  set_ed("");
  EXPECT_EQ(editor_name_from_environment(), "nano") << "an empty ED counts as unset";
}

TEST_F(HelpEditorTest, WithoutEditorNameTheSelectionWindowAsksForOne) {
  put_pair(kThreeTexts);
  platform::services().processes = &fake;
  // The letters of "joe" are typed one by one into the window. Wait 2, the first after "e", shows
  // it with the name still empty.
  press({kF2, "e", "joe", kEnter, kEsc});
  HELP_MSG(2);
  EXPECT_EQ(at_wait(2, 8, 29, 20), "\xDA" + std::string(18, '\xC4') + "\xBF");
  EXPECT_EQ(at_wait(2, 9, 30, 18), " Editor Selection ");
  EXPECT_EQ(at_wait(2, 10, 29, 20), "\xC3" + std::string(18, '\xC4') + "\xB4");
  EXPECT_EQ(at_wait(2, 12, 31, 16), "Name: __________");
  EXPECT_EQ(EDITORNAME, "joe");
  ASSERT_EQ(fake.runs().size(), 1u);
  EXPECT_EQ(fake.runs()[0], (std::vector<std::string>{"joe", "prochelp.txt"}));
}

TEST_F(HelpEditorTest, EscInTheSelectionWindowRunsNoEditor) {
  put_pair(kThreeTexts);
  const std::string text_before = file("pantrix.hlp");
  platform::services().processes = &fake;
  // The same keys as above with Esc in place of Enter: the name typed so far is thrown away, and
  // EDITORNAME stays empty.
  press({kF2, "e", "joe", kEsc, kEsc});
  HELP_MSG(2);
  EXPECT_EQ(EDITORNAME, "");
  EXPECT_TRUE(fake.runs().empty());
  EXPECT_EQ(file("pantrix.hlp"), text_before);
  EXPECT_FALSE(exists("prochelp.txt"));
  EXPECT_EQ(at_wait(5, 12, 1, 10), "old text  ");
}

// Everything a nested request could disturb.
struct RequestState {
  std::int16_t number;
  HELP_ENTRY entry;
  // The raw bytes of H_HEADER, so a change in any of its fields shows.
  std::string header;
  std::string buffer;
  std::string base;
  bool open;
  // The bytes of both files of the pair, one after the other.
  std::string files;
  friend bool operator==(const RequestState& a, const RequestState& b) {
    return a.number == b.number && a.entry.offset == b.entry.offset && a.entry.size == b.entry.size &&
           a.header == b.header && a.buffer == b.buffer && a.base == b.base && a.open == b.open && a.files == b.files;
  }
};

TEST_F(HelpEditorTest, F1InTheSelectionWindowLeavesTheRunningRequestAlone) {
  // Twenty texts, so that help number 14 exists and could be loaded. They are all alike, but the
  // offsets tell them apart: 13 * 52 = 676 for number 14 against 52 for number 2.
  put_pair(std::vector<std::string>(20, "some text\r\n\f"));
  std::vector<RequestState> states;
  // Runs at each wait for a key: states[2] is taken in the selection window just before F1 is
  // handed over, states[3] when F1 has been dealt with.
  on_wait = [&] {
    states.push_back({H_NUM, H_NDX, std::string(reinterpret_cast<const char*>(&H_HEADER), sizeof H_HEADER),
                      std::string(H_BUFFER, sizeof H_BUFFER), H_FILE, pair_is_open(),
                      file("pantrix.hlp") + file("pantrix.ndx")});
  };
  press({kF2, "e", kF1, kEsc, kEsc});
  HELP_MSG(2);
  ASSERT_EQ(states.size(), 5u);
  EXPECT_EQ(states[2].number, 2);
  EXPECT_TRUE(states[3] == states[2]) << "help number 14 was asked for while help number 2 runs";
  EXPECT_EQ(waits()[3], waits()[2]) << "nothing shown";
  EXPECT_EQ(H_NUM, 2);
}

TEST_F(HelpEditorTest, TheTextLengthIncludesTheFormFeedAnywhereInTheBuffer) {
  struct Case {
    const char* what;
    std::string text;
    std::int16_t length;
  };
  // text_length counts the form feed, as BUFTOFILE expects it, while the length from FILETOBUF
  // leaves it out.
  const Case cases[] = {
      {"an empty text", "\f", 1},
      {"two lines", "a\r\nb\r\n\f", 7},
      {"the first form feed counts", "a\fb\f", 2},
      {"the longest text", std::string(8191, 'x') + "\f", 8192},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Only the front of the buffer is overwritten. What an earlier case left behind it must not
    // matter, since the first form feed ends the text.
    std::memcpy(H_BUFFER, c.text.data(), c.text.size());
    EXPECT_EQ(text_length(), c.length);
  }
}

// 8191 bytes is the most a text can have beside its form feed, so the way to the editor and back
// must neither cut it nor add to it.
TEST_F(HelpEditorTest, TheLongestTextGoesToTheEditorWhole) {
  const std::string longest(8191, 'x');
  put_pair({longest + "\f"});
  platform::testing::write_script(scratch / "editor.sh", "cp \"$1\" seen.txt");
  set_ed(scratch / "editor.sh");
  EDITORNAME = editor_name_from_environment();
  press({kF2, "e", kEsc});
  HELP_MSG(1);
  EXPECT_EQ(file("seen.txt"), longest);
  EXPECT_EQ(stored_text(1), longest + "\f");
}

TEST_F(HelpEditorTest, AnEditedTextThatWasCutComesBackWholeForTheNextEdit) {
  put_pair(kThreeTexts);
  std::string lines;
  for (int i = 0; i < 728; ++i) lines += "0123456789\n";  // 8008 bytes, 8736 with CR LF
  platform::testing::write_file(scratch / "long.txt", lines);
  // The first run finds long.txt and moves it over the work file. The second finds it gone, keeps
  // a copy of what it was given and writes the short text.
  platform::testing::write_script(scratch / "editor.sh",
                                  "if [ -e long.txt ]; then mv long.txt \"$1\"\n"
                                  "else cp \"$1\" seen.txt; printf 'short\\n' > \"$1\"; fi");
  set_ed(scratch / "editor.sh");
  EDITORNAME = editor_name_from_environment();
  // The two Enters answer the two messages about the cut, at waits 2 and 3; F2 and "e" then start
  // the second edit.
  press({kF2, "e", kEnter, kEnter, kF2, "e", kEsc});
  HELP_MSG(2);
  ASSERT_EQ(waits().size(), 7u);
  EXPECT_NE(at_wait(2, kLegendRow).find("cannot read more than 8191 bytes, read truncated"), std::string::npos);
  EXPECT_NE(at_wait(3, kLegendRow).find("Whole text kept in prochelp.txt: shorten it and edit again"),
            std::string::npos);
  EXPECT_EQ(file("seen.txt"), lines) << "the second edit starts from the whole text";
  EXPECT_EQ(stored_text(2), "short\r\n\f");
  EXPECT_FALSE(exists("prochelp.txt"));

  press({kF2, "e", kEsc});
  HELP_MSG(3);
  EXPECT_EQ(file("seen.txt"), "three\r\n") << "another help number starts from its own text";
}

TEST_F(HelpEditorTest, AReadOnlyPairShowsItsTextsAndRefusesEditingAndSavingASetup) {
  put_pair(kThreeTexts);
  const std::string text_before = file("pantrix.hlp");
  platform::FaultyFileSystem disk(0);
  // Marks the two files of the pair and nothing else, so other files in the directory can still be
  // written.
  disk.immutable = [](const std::string& path) { return path.ends_with(".hlp") || path.ends_with(".ndx"); };
  const platform::UsingFileSystem in_use(disk);
  platform::services().processes = &fake;
  // With a name set no selection window comes up, so the count of waits below holds only the menu
  // and the message lines.
  EDITORNAME = "joe";
  press({kF2, "e", kEnter, kF2, "m", kUp, kEnter, "s", kEnter, kEsc});
  HELP_MSG(2);
  ASSERT_EQ(waits().size(), 10u);
  EXPECT_EQ(at_wait(0, 12, 1, 10), "old text  ") << "shown, not offered for creation";
  const std::string refused = "Help file pantrix.hlp cannot be written";
  EXPECT_NE(at_wait(2, kLegendRow).find(refused), std::string::npos) << "Edit text";
  EXPECT_TRUE(fake.runs().empty()) << "no editor for a text that could not be stored";
  // One row higher than at wait 0: moving works without writing, and only "Save setup" is refused.
  EXPECT_EQ(at_wait(6, 11, 1, 10), "old text  ") << "moved for this request";
  EXPECT_NE(at_wait(8, kLegendRow).find(refused), std::string::npos) << "Save setup";
  EXPECT_EQ(file("pantrix.hlp"), text_before);
}

// The result 0 cannot be mistaken for an empty text, which has length 1 for its form feed.
TEST_F(HelpEditorTest, ABufferWithoutFormFeedIsReportedAndGivesNothingToWrite) {
  std::memset(H_BUFFER, 'x', sizeof H_BUFFER);
  press({kEnter});
  EXPECT_EQ(text_length(), 0);
  ASSERT_EQ(waits().size(), 1u);
  EXPECT_NE(at_wait(0, kLegendRow).find("No FormFeed in buffer_size"), std::string::npos);
}

}  // namespace
}  // namespace help::testing
