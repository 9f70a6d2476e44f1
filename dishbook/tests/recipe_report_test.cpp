// The print run: the golden report of three recipes, the page heading and
// the columns of a recipe, an empty report, the order of the selected key,
// ranges applied, a second run, Esc during the run, a missing table, the
// report on the screen, and the message line of a run to the printer or disk.
#include "dishbook/recipe_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "dishbook/report_ranges.h"
#include "platform/testing/test_files.h"
#include "recipe_fixture.h"
#include "report_fixture.h"
#include "screen/core/window_stack.h"

namespace dishbook::testing {
namespace {

using platform::testing::read_file;
using platform::testing::write_file;

constexpr const char* kGolden = DISHBOOK_TEST_SOURCE_DIR "/three_recipes.golden";

// Splits only at CR LF. Text left after the last one is kept but marked, so "a\r\nb" gives "a" and
// "b<no line end>" and a comparison with the expected lines fails. Empty text gives no lines.
std::vector<std::string> crlf_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  if (start < text.size()) lines.push_back(text.substr(start) + "<no line end>");
  return lines;
}

// Columns count from 1, as the report counts them.
std::string columns(const std::string& line, std::size_t from, std::size_t to) {
  // Both ends are included: 49 to 55 takes 7 characters from index 48. A line that ends before
  // `from` gives an empty string instead of an exception from substr.
  return from - 1 < line.size() ? line.substr(from - 1, to - from + 1) : "";
}

// The names on the report's pages, in order (line 3 of each recipe block).
std::vector<std::string> printed_names(const std::vector<std::string>& lines) {
  std::vector<std::string> names;
  for (std::size_t page = 0; page * kPageLines < lines.size(); ++page) {
    // An index from 0, so adding 2 to the heading's lines reaches the third line of the block.
    const std::size_t name_line = page * kPageLines + kHeadingLines + 2;
    if (name_line >= lines.size()) break;
    std::string name = columns(lines[name_line], 17, 46);
    // For a name of blanks only, find_last_not_of returns npos, and npos + 1 is 0, so the whole
    // string is erased. The test below then leaves out pages that carry no recipe.
    name.erase(name.find_last_not_of(' ') + 1);
    if (!name.empty()) names.push_back(name);
  }
  return names;
}

class RecipeReportTest : public ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    CREATE_W(1, 1, 24, 80);
    RECIPE_LAYOUT();
  }

  // One print run to the disk file NAME.TXT; its lines.
  std::vector<std::string> print_to_disk(const std::string& name = "REPORT") {
    // The keys are queued before the run starts, because PRINT_REPORT reads its destination and
    // the file name from them and returns only when the run is over.
    keys->push_bytes("d");
    keys->push_bytes(name);
    keys->push_bytes(kEnter);
    PRINT_REPORT();
    return crlf_lines(scratch_file(name + ".TXT"));
  }
};

TEST_F(RecipeReportTest, ThreeRecipesGiveTheGoldenReport) {
  make_recipe_table(fixture_recipes("three_recipes.tsv"));
  print_to_disk();
  const std::string report = scratch_file("REPORT.TXT");
  // Written before the comparison, so a run with UPDATE_GOLDEN set compares the report with itself
  // and passes; the changed golden file has to be read by eye.
  if (std::getenv("UPDATE_GOLDEN") != nullptr) write_file(kGolden, report);
  EXPECT_EQ(report, read_file(kGolden)) << "UPDATE_GOLDEN=1 rewrites " << kGolden << " after an intended change";
  EXPECT_TRUE(messages.empty());
}

TEST_F(RecipeReportTest, EachRecipeHasAPageOf66LinesWithItsHeadingAndColumns) {
  make_recipe_table(fixture_recipes("three_recipes.tsv"));
  const std::vector<std::string> lines = print_to_disk();
  ASSERT_EQ(lines.size(), 3u * kPageLines);
  for (int page = 0; page < 3; ++page) {
    const auto line = [&](int n) { return lines[static_cast<std::size_t>(page * kPageLines + n - 1)]; };
    EXPECT_EQ(line(1), "");
    EXPECT_EQ(line(2), std::string(33, ' ') + "PANTRIX RECIPES");
    EXPECT_EQ(line(3), std::string(9, ' ') + "Jan-11-90" + std::string(50, ' ') + "Page   " + std::to_string(page + 1));
    EXPECT_EQ(line(4), "");
    EXPECT_EQ(line(5), "");
    EXPECT_EQ(line(6), std::string(9, ' ') + "No.:   Name:" + std::string(27, ' ') + "Catagory:" + std::string(12, ' ') +
                           "PrepTime:");
    EXPECT_EQ(line(7), std::string(8, ' ') + std::string(71, '-'));
    EXPECT_EQ(line(10), std::string(8, ' ') + "Ingredients:");
    EXPECT_EQ(line(11), std::string(8, ' ') + std::string(70, '-'));
    EXPECT_EQ(line(23), std::string(8, ' ') + "Instructions:");
    EXPECT_EQ(line(43), std::string(8, ' ') + "Hint 1:" + std::string(31, ' ') + "Hint 2:");
    EXPECT_EQ(line(44), std::string(8, ' ') + "-------" + std::string(31, ' ') + "-------");
    EXPECT_EQ(line(47), std::string(8, ' ') + "Remarks:");
    for (int n = 50; n <= kPageLines; ++n) EXPECT_EQ(line(n), "") << "page " << page + 1 << " line " << n;
  }
  // In number order: 7 Pancakes, 42 Lentil Soup, 123 Apple Pie.
  EXPECT_EQ(printed_names(lines), (std::vector<std::string>{"Pancakes", "Lentil Soup", "Apple Pie"}));
  // Counts from the first line of the third page's recipe block, past two pages and five heading
  // lines: n = 3 is index 132 + 5 + 3 - 1 = 139, the line with number, name and category.
  const auto apple_pie = [&](int n) { return lines[static_cast<std::size_t>(2 * kPageLines + 5 + n - 1)]; };
  EXPECT_EQ(columns(apple_pie(3), 9, 13), "  123");
  EXPECT_EQ(columns(apple_pie(3), 49, 55), "Dessert");
  EXPECT_EQ(columns(apple_pie(3), 73, 75), " 45");
  EXPECT_EQ(apple_pie(3).size(), 75u);
  // The second ingredient column starts at column 49: 8 blanks, 14 characters of text and 26
  // blanks make 48.
  EXPECT_EQ(apple_pie(7), std::string(8, ' ') + "Apples, 6 tart" + std::string(26, ' ') + "Water, 6 tbsp ice cold");
  EXPECT_EQ(apple_pie(14), std::string(8, ' ') + "Egg, 1 for the glaze") << "ingredient 8 stands alone";
  EXPECT_EQ(apple_pie(44), std::string(8, ' ') + "Family favourite");
  // Pancakes has three ingredients: its other ingredient lines still print.
  const auto pancakes = [&](int n) { return lines[static_cast<std::size_t>(5 + n - 1)]; };
  // The blanks up to the second column are printed even when nothing follows them, so these lines
  // are 48 characters long. The expected strings must keep these trailing blanks.
  EXPECT_EQ(pancakes(9), std::string(8, ' ') + "Eggs, 2" + std::string(33, ' '));
  for (int n = 10; n <= 13; ++n) EXPECT_EQ(pancakes(n), std::string(48, ' ')) << n;
  // The eighth ingredient has no neighbour on its right, so an empty one leaves only the indent of
  // 8.
  EXPECT_EQ(pancakes(14), std::string(8, ' '));
  EXPECT_EQ(pancakes(22), std::string(8, ' ')) << "an empty instruction line";
}

TEST_F(RecipeReportTest, NoRecipeInRangeGivesOnePageWithTheHeadingOnly) {
  make_recipe_table(fixture_recipes("three_recipes.tsv"));
  // The fixture's numbers are 7, 42 and 123, so this range lets none through.
  report_ranges().number = NumberRange{kRangeActive, 500, 600};
  const std::vector<std::string> lines = print_to_disk();
  // The column titles must be missing as well: they come with a recipe, while the title and page
  // number come with the page.
  std::vector<std::string> expected(kPageLines, "");
  expected[1] = std::string(33, ' ') + "PANTRIX RECIPES";
  expected[2] = std::string(9, ' ') + "Jan-11-90" + std::string(50, ' ') + "Page   1";
  EXPECT_EQ(lines, expected);
}

TEST_F(RecipeReportTest, AnEmptyTableGivesOnePageWithTheHeadingOnlyToo) {
  make_recipe_table({});
  EXPECT_EQ(print_to_disk().size(), static_cast<std::size_t>(kPageLines));
  EXPECT_TRUE(messages.empty()) << "the end of the table is no failure";
}

TEST_F(RecipeReportTest, TheSelectedKeyGivesTheOrder) {
  // Stored in an order that fits neither key, so a report in record order would fail both cases.
  // The number -5 shows that key 1 sorts signed numbers: it comes before 1.
  make_recipe_table({recipe(3, "Crumble"), recipe(1, "Brownies"), recipe(2, "Apple Cake"), recipe(-5, "Dumplings")});
  const std::vector<std::pair<std::int16_t, std::vector<std::string>>> cases = {
      {1, {"Dumplings", "Brownies", "Apple Cake", "Crumble"}},
      {2, {"Apple Cake", "Brownies", "Crumble", "Dumplings"}},
  };
  for (const auto& [key, names] : cases) {
    // Set directly in the run's state, without the key window; each pass overwrites the same
    // REPORT.TXT.
    report_run().selected_key = key;
    EXPECT_EQ(printed_names(print_to_disk()), names) << "key " << key;
  }
}

TEST_F(RecipeReportTest, OnlyRecipesInsideTheActiveRangesArePrinted) {
  make_recipe_table({recipe(1, "APPLE PIE"), recipe(2, "APPLE"), recipe(3, "APP"), recipe(4, "AP"),
                     recipe(5, "BANANA BREAD"), recipe(0, "B")});
  TextRange& names = report_ranges().texts[0];
  // Both bounds are included, so APP and APPLE are printed. AP ends before APP does and is below
  // FROM; APPLE PIE goes on after APPLE and is above TO.
  names = TextRange{kRangeActive, "APP", "APPLE"};
  EXPECT_EQ(printed_names(print_to_disk()), (std::vector<std::string>{"APPLE", "APP"}));
  names = TextRange{kRangeActive, "A", "B"};
  // B equals TO and is printed, while BANANA BREAD goes on after it and is not. B comes first
  // because the order is by number and its number is 0.
  EXPECT_EQ(printed_names(print_to_disk()), (std::vector<std::string>{"B", "APPLE PIE", "APPLE", "APP", "AP"}));
  names.status = kRangeInactive;
  // An active range of 0 to 0 is a real range, not an unset one: only recipe number 0 passes. The
  // name range is switched off first, since a recipe must lie inside every active range.
  report_ranges().number = NumberRange{kRangeActive, 0, 0};
  EXPECT_EQ(printed_names(print_to_disk()), std::vector<std::string>{"B"});
}

TEST_F(RecipeReportTest, ASecondRunStartsAgainAtPage1) {
  make_recipe_table(fixture_recipes("three_recipes.tsv"));
  const std::vector<std::string> first = print_to_disk("FIRST");
  const std::vector<std::string> second = print_to_disk("SECOND");
  EXPECT_EQ(second, first);
  // Index 2 is the third line of the first page, which carries the page number; a counter left
  // over from the first run would show 4 here.
  EXPECT_TRUE(second[2].ends_with("Page   1"));
  // The line count stays at a full page after a run, so the second run has to begin correctly from
  // that state rather than from a cleared one.
  EXPECT_EQ(report_run().line, kPageLines) << "a run leaves the page full";
}

TEST_F(RecipeReportTest, ADifferentRemarkStartsANewPageAndTheSameOneDoesToo) {
  // A recipe block never shares a page, so both cases give one recipe a page.
  make_recipe_table({with_remarks(recipe(1, "One"), "same"), with_remarks(recipe(2, "Two"), "same"),
                     with_remarks(recipe(3, "Three"), "other")});
  const std::vector<std::string> lines = print_to_disk();
  ASSERT_EQ(lines.size(), 3u * kPageLines);
  EXPECT_EQ(printed_names(lines), (std::vector<std::string>{"One", "Two", "Three"}));
}

// The Esc is already waiting when the run begins, so it takes effect before a recipe is printed.
// The file still gets a complete page of 66 lines, with no name on it.
TEST_F(RecipeReportTest, EscWhileTheReportRunsAbortsItWithThePageFilled) {
  make_recipe_table(fixture_recipes("three_recipes.tsv"));
  press({"d", "stopped", kEnter, kEsc, kEnter});
  PRINT_REPORT();
  EXPECT_EQ(messages, std::vector<std::string>{"Report Program Aborted"});
  const std::vector<std::string> lines = crlf_lines(scratch_file("STOPPED.TXT"));
  EXPECT_EQ(lines.size(), static_cast<std::size_t>(kPageLines));
  EXPECT_TRUE(printed_names(lines).empty());
}

TEST_F(RecipeReportTest, OtherKeysTypedWhileTheReportRunsAreDropped) {
  make_recipe_table(fixture_recipes("three_recipes.tsv"));
  press({"d", "typed", kEnter, "x", "y"});
  PRINT_REPORT();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(crlf_lines(scratch_file("TYPED.TXT")).size(), 3u * kPageLines);
}

TEST_F(RecipeReportTest, AMissingTableIsToldAndTheOutputClosed) {
  press({"d", "none", kEnter, kEnter});
  PRINT_REPORT();
  EXPECT_EQ(messages, std::vector<std::string>{"Can't Find File"});
  // The output was opened before the table was found missing, so the file exists, with a single
  // empty line in it.
  EXPECT_EQ(scratch_file("NONE.TXT"), "\r\n");
  EXPECT_EQ(WINPTR, WINBASE);
}

TEST_F(RecipeReportTest, OnTheScreenTheReportShows22LinesAPage) {
  make_recipe_table(fixture_recipes("three_recipes.tsv"));
  // Keys typed ahead would be dropped by the run: each pause is answered
  // when it shows, Enter at the first and Esc at the second.
  std::vector<std::vector<std::string>> pauses;
  at_each_wait([&](int) {
    // The handler runs at other waits too; without this test it would answer them and record
    // screens that are not pauses.
    if (display->row_text(kBottomRow).find("CR More  Esc Exit") == std::string::npos) return;
    pauses.push_back(screen_rows());
    // The screen has just been added, so size 1 means the first pause. One key is pushed for each
    // pause, which leaves nothing typed ahead for the run to drop.
    keys->push_bytes(pauses.size() == 1 ? kEnter : kEsc);
  });
  press({"s"});
  PRINT_REPORT();
  ASSERT_EQ(pauses.size(), 2u) << "Esc at the second pause stops the output";
  const std::vector<std::string>& first = pauses[0];
  EXPECT_EQ(first[0].substr(33, 15), "PANTRIX RECIPES") << "the empty first line is left out";
  EXPECT_EQ(first[1].substr(9, 9), "Jan-11-90");
  EXPECT_EQ(first[6].substr(8, 16), "    7   Pancakes");
  EXPECT_EQ(first[21].substr(8, 13), "Instructions:") << "line 23 of the page, the 22nd shown";
  EXPECT_EQ(pauses[1][0].substr(8, 10), std::string(10, '-')) << "the dashes under Instructions:";
  EXPECT_EQ(WINPTR, WINBASE) << "no end prompt after Esc, and the output window is gone";
}

// The run shows the recipe it is at from the first one on (later ones as
// often as the terminal is brought up to date, some ten times a second);
// the line is gone at the end. The screen shows its own pages instead.
TEST_F(RecipeReportTest, APrintRunToThePrinterOrDiskShowsTheRecipeItIsAt) {
  make_recipe_table(fixture_recipes("three_recipes.tsv"));
  std::vector<std::string> shown;
  // Samples the bottom row whenever the keyboard is polled, which the run does while it looks for
  // Esc. A line equal to the last one recorded is left out, so each entry is a change on the
  // display.
  keys->set_on_poll([&] {
    const std::string line = display->row_text(kBottomRow);
    if (line.find("Printing") != std::string::npos && (shown.empty() || shown.back() != line)) shown.push_back(line);
  });
  for (const std::string_view destination : {"p", "d"}) {
    SCOPED_TRACE(destination);
    shown.clear();
    press({destination});
    if (destination == "d") press({"progress", kEnter});
    PRINT_REPORT();
    const std::string target = destination == "p" ? "PRN" : "PROGRESS.TXT";
    std::vector<std::string> lines;
    for (const char* recipe : {"recipe 7 Pancakes", "recipe 42 Lentil Soup", "recipe 123 Apple Pie"}) {
      std::string text = " Printing to " + target + " ... " + recipe;
      // The message starts in column 2 and may reach column 68; with the blank in column 69 that
      // makes 69 characters. "Esc Stops" then fills its field of 11 with two blanks.
      text.resize(69, ' ');
      lines.push_back(text + "Esc Stops  ");
    }
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0], lines[0]);
    auto next = lines.begin();
    for (const std::string& line : shown) {
      // The search goes on from the last match, so a recipe may be skipped but none may come out
      // of order. Skips are allowed because a quick run can pass several recipes between two
      // updates of the terminal.
      next = std::find(next, lines.end(), line);
      EXPECT_NE(next, lines.end()) << line << " shown in the order of the recipes";
    }
    FLUSHSCR();
    EXPECT_EQ(display->row_text(kBottomRow).find("Printing"), std::string::npos);
  }
  // Two runs have been made by now, but only the one to the printer may open a print job.
  EXPECT_EQ(printer.jobs().size(), 1u);
  EXPECT_EQ(crlf_lines(scratch_file("PROGRESS.TXT")).size(), 3u * kPageLines);

  // The polling hook is still in place, so a message line shown during the run to the screen would
  // be recorded here.
  shown.clear();
  at_each_wait([&](int) {
    if (display->row_text(kBottomRow).find("CR More") != std::string::npos) keys->push_bytes(kEsc);
  });
  press({"s"});
  PRINT_REPORT();
  EXPECT_EQ(shown, std::vector<std::string>{});
  // The hook refers to the local `shown`, so it must be taken off before this test returns.
  keys->set_on_poll(nullptr);
}

}  // namespace
}  // namespace dishbook::testing
