// The main loop of the menu: what each choice does once invoked, what a key
// does before the first Enter, the editor command, and the two ways out with
// exit code 0.
#include "menu/main_menu.h"

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "help/viewer/help_editor.h"
#include "menu/prompt_table.h"
#include "menu_fixture.h"
#include "platform/core/services.h"
#include "platform/keys/keys_in_use.h"
#include "platform/testing/fake_processes.h"
#include "runtime/services/printer_device.h"
#include "screen/core/keyboard.h"
#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"

namespace menu::testing {
namespace {

using platform::testing::write_file;
using platform::testing::write_script;
using ::testing::ExitedWithCode;

// The tabs and CR LF pairs would show up in the comparison if printing changed or dropped a
// control character.
constexpr const char* kList = "\t*> \t\t\t Today's Grocery List \r\n\r\n\t  1:  2 eggs\r\n";

// Drives the real DO_MENU0 with scripted keys. Callbacks given to at_each_wait run before each key
// is taken, so they see the screen as the previous key left it; waits are numbered from 1.
class MainMenuTest : public MenuTest {
 protected:
  // DO_MENU0 until it returns on Esc, or the program it chains to.
  std::string run_menu() {
    try {
      DO_MENU0();
    } catch (const platform::ProgramReplaced& replaced) {
      // Here a chain arrives as an exception instead of replacing the test process, and its path
      // names the program that would have taken over.
      return replaced.path;
    }
    return "";
  }
};

TEST_F(MainMenuTest, BeforeTheFirstEnterATriggerOnlyMovesTheHighlight) {
  write_file(scratch / "grocery.lst", kList);
  std::vector<std::string> forms;
  at_each_wait([&](int) { forms.push_back(prompt_form(kPrint)); });
  // Until the first Enter step_flag stays 1, and DO_MENU0 carries nothing out: p returns index 2,
  // and the next call only draws it highlighted.
  press({"p", kEsc});
  EXPECT_EQ(run_menu(), "");
  EXPECT_EQ(forms, (std::vector<std::string>{"normal", "highlighted"}));
  EXPECT_TRUE(printer.jobs().empty());
}

TEST_F(MainMenuTest, PThenEnterPrintsAndAfterThatFEjectsAtOnce) {
  write_file(scratch / "grocery.lst", kList);
  std::vector<std::size_t> jobs_at_wait;
  std::vector<std::string> print_forms;
  at_each_wait([&](int) {
    jobs_at_wait.push_back(printer.jobs().size());
    print_forms.push_back(prompt_form(kPrint));
  });
  // Enter clears step_flag for the rest of the run, so f is carried out without an Enter of its
  // own. The job counts at the four waits are 0 before p, 0 before Enter, 1 before f and 2 before
  // Esc.
  press({"p", kEnter, "f", kEsc});
  EXPECT_EQ(run_menu(), "");
  EXPECT_EQ(printer.jobs(), (std::vector<std::string>{kList, "\f"}));
  EXPECT_EQ(jobs_at_wait, (std::vector<std::size_t>{0, 0, 1, 2}));
  EXPECT_EQ(print_forms[2], "highlighted") << "after printing, the menu comes back on Print";
  EXPECT_EQ(prompt_form(kFormfeed), "normal") << "the Esc after the eject shows it in normal form";
}

TEST_F(MainMenuTest, UpOnTheFirstChoiceAndDownOnTheLastWrap) {
  std::vector<std::string> highlighted;
  at_each_wait([&](int) {
    // Looks at all the choices at each wait, so two prompts highlighted at once would add an extra
    // entry and fail the comparison.
    for (int choice = 0; choice < kChoiceCount; ++choice) {
      if (prompt_form(choice) == "highlighted") highlighted.push_back(kMainPrompts[choice].text);
    }
  });
  press({kUp, kDown, kEsc});
  EXPECT_EQ(run_menu(), "");
  EXPECT_EQ(highlighted, (std::vector<std::string>{"Recipes - add, edit, review  ", "Formfeed -  eject a page     ",
                                                   "Recipes - add, edit, review  "}));
}

TEST_F(MainMenuTest, ChoicesThatChainFindTheirProgramsWhereVornexPoints) {
  for (const char* program : {"recipes", "shop", "dishbook"}) write_script(scratch / (std::string("bin/") + program), "exit 0\n");
  const std::vector<std::pair<std::string_view, std::string>> cases = {
      {"r", "recipes"}, {"g", "shop"}, {"t", "dishbook"}, {"T", "dishbook"}};
  for (const auto& [key, program] : cases) {
    press({key, kEnter});
    EXPECT_EQ(run_menu(), scratch / ("bin/" + program)) << "key " << key;
    // DO_MENU0 creates its window anew on every run and was left here by an exception, so the
    // stack is emptied before the next case.
    screen::discard_window_stack();
  }
}

TEST_F(MainMenuTest, TheEditorRunsAsAChildWithItsWordsAsArgumentsThenTheScreenIsRepainted) {
  ScopedVariable ed("ED", "myedit -n  +1");
  // Only the first of the two editor runs takes this queued failure.
  processes.queue_run_result(platform::Error{ENOENT, "not found"});
  // The prompt after a failed start reads standard input, not the scripted keys, so its Enter
  // comes from a file holding one newline.
  write_file(scratch / "enter.txt", "\n");
  int forgets_before_run = -1;
  at_each_wait([&](int wait) {
    // The third wait falls between the two runs: the first e needs an Enter, while the second is
    // invoked at once. A higher count at the end therefore belongs to the second run.
    if (wait == 3) forgets_before_run = display->forgets();
  });
  press({"e", kEnter, "e", kEsc});
  ::testing::internal::CaptureStderr();
  {
    platform::testing::StandardInputFrom enter(scratch / "enter.txt");
    EXPECT_EQ(run_menu(), "");
    EXPECT_EQ(std::getchar(), EOF) << "the Enter after the failed start was read";
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Error from editor call: myedit -n +1: No such file or directory\nPress Enter to continue\n");
  // ED has two blanks before +1. The name is rebuilt from its words with one blank between them.
  EXPECT_EQ(EDITORNAME, "myedit -n +1");
  ASSERT_EQ(processes.runs().size(), 2u) << "after the failed start the next one runs";
  EXPECT_EQ(processes.runs()[0], (std::vector<std::string>{"myedit", "-n", "+1"}));
  EXPECT_EQ(display->releases(), 2) << "the terminal is handed back for the message, and lent to the editor";
  EXPECT_EQ(display->reclaims(), 2);
  EXPECT_GT(display->forgets(), 0) << "the whole screen is repainted";
  EXPECT_GT(display->forgets(), forgets_before_run);
  EXPECT_EQ(prompt_form(kEditor), "normal");
  EXPECT_EQ(screen_text(0, 32, 11), "PANTRIX 1.0");
}

TEST_F(MainMenuTest, EditorCommandComesFromEdElseVisualElseEditorElseOneAlongPath) {
  platform::testing::make_directory(scratch / "path");
  ScopedVariable path("PATH", scratch / "path");
  write_script(scratch / "path/vi", "exit 0\n");
  PARS_ED();
  EXPECT_EQ(help::editor_name(), "vi") << "no variable, no TWRP, no editor";
  // The file name is in lower case and the result is TWRP, so the search ignores case and gives
  // the name in its own spelling. It also wins over vi, which is still on the path.
  write_script(scratch / "path/twrp", "exit 0\n");
  PARS_ED();
  EXPECT_EQ(help::editor_name(), "TWRP") << "no variable";
  {
    ScopedVariable editor("EDITOR", "nano");
    PARS_ED();
    EXPECT_EQ(EDITORNAME, "nano");
    // EDITOR stays set while VISUAL is added, and both stay set under ED, so each check shows the
    // newer variable outranking the earlier ones.
    ScopedVariable visual("VISUAL", "vim");
    PARS_ED();
    EXPECT_EQ(EDITORNAME, "vim");
    ScopedVariable ed("ED", "a-long-editor-name --flag");
    PARS_ED();
    EXPECT_EQ(EDITORNAME, "a-long-editor-name --flag") << "not cut at 10 characters";
    EXPECT_EQ(help::editor_name(), "a-long-editor-name --flag");
  }
  // The three variables went out of scope with the block, so the name taken from ED is dropped and
  // the Editor choice searches PATH again.
  PARS_ED();
  press({"e", kEnter, kEsc});
  EXPECT_EQ(run_menu(), "");
  EXPECT_EQ(processes.runs(), (std::vector<std::vector<std::string>>{{"TWRP"}}));
}

// The start reads no directory of PATH for the editor: without a variable
// the editor is looked for when the Editor choice first needs one, so an
// editor put on the path after the start is the one that runs.
TEST_F(MainMenuTest, TheEditorIsLookedForAlongPathOnlyWhenFirstNeeded) {
  platform::testing::make_directory(scratch / "path");
  ScopedVariable path("PATH", scratch / "path");
  PARS_ED();
  EXPECT_EQ(EDITORNAME, "") << "not looked for at the start";
  write_script(scratch / "path/Twrp", "exit 0\n");
  // DO_MENU0 calls PARS_ED once more, still without a search. The name is found when run_editor
  // asks help::editor_name for it.
  press({"e", kEnter, kEsc});
  EXPECT_EQ(run_menu(), "");
  EXPECT_EQ(EDITORNAME, "TWRP");
  EXPECT_EQ(processes.runs(), (std::vector<std::vector<std::string>>{{"TWRP"}}));
}

TEST_F(MainMenuTest, WithNoEditorFoundTheSelectionWindowAsksForOne) {
  // An empty directory as the whole PATH keeps editors installed on the test machine from being
  // found.
  platform::testing::make_directory(scratch / "empty");
  ScopedVariable path("PATH", scratch / "empty");
  std::string asked;
  at_each_wait([&](int wait) {
    // The menu takes e and Enter at the first two waits; the third is the name field waiting for
    // its first character.
    if (wait == 3) asked = screen_text(9, 30, 18);
  });
  press({"e", kEnter, "joe", kEnter, kEsc});
  EXPECT_EQ(run_menu(), "");
  EXPECT_EQ(asked, " Editor Selection ");
  EXPECT_EQ(processes.runs(), (std::vector<std::vector<std::string>>{{"joe"}}));
  EXPECT_EQ(screen_text(0, 32, 11), "PANTRIX 1.0");
}

TEST_F(MainMenuTest, DosEscapeStartsTheShellInteractively) {
  ScopedVariable comspec("COMSPEC", "/bin/dash");
  press({"d", kEnter, kEsc});
  EXPECT_EQ(run_menu(), "");
  // The menu asks for "command", but what runs is the shell COMSPEC names, with no arguments, so
  // it reads its commands from the user.
  EXPECT_EQ(processes.runs(), (std::vector<std::vector<std::string>>{{"/bin/dash"}}));
  EXPECT_EQ(screen_text(0, 32, 11), "PANTRIX 1.0") << "the menu is repainted after the shell";
}

TEST_F(MainMenuTest, ADosEscapeWhoseShellCannotStartIsToldAndTheMenuGoesOn) {
  processes.queue_run_result(platform::Error{ENOENT, "cannot find program /nonexistent/shell"});
  std::vector<std::string> legend_rows;
  at_each_wait([&](int) { legend_rows.push_back(screen_text(23, 0, 80)); });
  // The second Enter answers the message. If the message did not wait for it, the menu would take
  // it as another Dos escape, since Enter invokes the highlighted choice.
  press({"d", kEnter, kEnter, kEsc});
  EXPECT_EQ(run_menu(), "");
  ASSERT_EQ(legend_rows.size(), 4u);
  EXPECT_EQ(legend_rows[2].substr(0, 56), " Command not run: cannot find program /nonexistent/shell");
  EXPECT_EQ(legend_rows[3], legend_rows[1]) << "the key legend is back";
  EXPECT_EQ(screen_text(0, 32, 11), "PANTRIX 1.0");
}

TEST_F(MainMenuTest, ThePaletteFollowsTheDisplay) {
  // The palette is chosen inside DO_MENU0, so each check needs a run of the menu; an immediate Esc
  // is enough.
  press({kEsc});
  run_menu();
  EXPECT_EQ(COLOUR, screen::kColourPalette);
  // Mode 7 is the PC's monochrome text mode.
  start(platform::HeadlessSetup{.mode = 7});
  platform::services().printer = &printer;
  press({kEsc});
  run_menu();
  EXPECT_EQ(COLOUR, screen::kMonochromePalette);
}

using MainMenuDeathTest = MainMenuTest;

TEST_F(MainMenuDeathTest, EscEndsTheProgramWithExitCodeZeroAndNothingStarted) {
  // Before the first Enter, r only selects Recipes, so the Esc that follows ends the program
  // through the empty name.
  press({"r", kEsc});
  EXPECT_EXIT(MAIN(), ExitedWithCode(0), "");
}

TEST_F(MainMenuDeathTest, ExitEndsTheProgramWithExitCodeZero) {
  for (const std::string_view exit_key : {"x", "X"}) {
    // EXPECT_EXIT runs its statement in a child process, so the keys taken there remain queued in
    // this one. A fresh key source keeps x and Enter out of the next case.
    keys = &platform::use_scripted_keys();
    press({exit_key, kEnter});
    EXPECT_EXIT(DO_MENU0(), ExitedWithCode(0), "") << "DO_MENU0 returns only on Esc; key " << exit_key;
  }
}

TEST_F(MainMenuDeathTest, AProgramThatCannotStartIsReportedAndTheMenuEnds) {
  // EXPECT_EXIT matches its pattern against the child's standard error, so the message row has to
  // be shown there while the message waits.
  show_row_at_each_wait(23);
  // No shop program is written in this test. The second Enter answers the message, and the exit
  // code is 0 in spite of the failed start.
  press({"g", kEnter, kEnter});
  EXPECT_EXIT(MAIN(), ExitedWithCode(0), "Can't execute " + scratch.path() + "/bin/shop");
}

}  // namespace
}  // namespace menu::testing
