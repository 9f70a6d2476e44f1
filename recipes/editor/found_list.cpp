/*
 * Lets the user pick one recipe from a window of numbered lines. choose_found loops over drawing
 * the page, reading a key and then ending or moving the highlight. The page is not kept anywhere:
 * show_page works it out from `chosen`, so the two cannot disagree. `chosen` belongs to the caller
 * and is updated as the highlight moves, whichever way the list is left.
 */
#include "recipes/editor/found_list.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "recipes/editor/help_numbers.h"
#include "screen/core/drawing.h"
#include "screen/core/key_codes.h"
#include "screen/core/keyboard.h"
#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"
#include "screen/widgets/help_request.h"
#include "screen/widgets/key_legend.h"

namespace recipes {
namespace {

namespace key = screen::key_code;

constexpr std::int16_t kTop = 3;
constexpr std::int16_t kRows = 20;  // screen rows 3-22, as the import's report
constexpr std::int16_t kColumns = 78;
constexpr std::int16_t kFirstLineRow = 4;  // window rows 4-19
constexpr std::int16_t kNormal = 1;
constexpr std::int16_t kHighlight = 3;  // the moving highlight of option lists
constexpr const char* kLegend =
    "^F1^ Help  ^Arrows^,^PgUp^,^PgDn^ Choose  ^Enter^ Review  ^E^ Edit  ^Esc^ Exit> FIND ";

// Fills exactly the 76 columns inside the border with the page at the right end. For "Page 1 of 2"
// (11 characters) the left part is padded or cut to 64, so long search words lose their end and
// never push the page out.
std::string heading(std::size_t count, const std::string& words, std::size_t page, std::size_t pages) {
  const std::string place = "Page " + std::to_string(page) + " of " + std::to_string(pages);
  std::string line = std::to_string(count) + (count == 1 ? " recipe holds" : " recipes hold") + " all of: " + words;
  line.resize(std::size_t(kColumns - 2) - place.size() - 1, ' ');
  return line + " " + place;
}

void show_page(const std::vector<data::FoundRecipe>& found, const std::string& words, std::size_t chosen) {
  const std::size_t first = chosen / kFoundLinesPerPage * kFoundLinesPerPage;
  const std::size_t pages = (found.size() + kFoundLinesPerPage - 1) / kFoundLinesPerPage;
  NDISP_W(2, 2, 2, kColumns - 2, heading(found.size(), words, first / kFoundLinesPerPage + 1, pages).c_str());
  for (std::size_t row = 0; row < kFoundLinesPerPage; ++row) {
    const std::size_t at = first + row;
    // Rows past the last recipe are written with an empty text instead of being skipped, or a
    // short last page would keep lines of the page before.
    const std::string line = at < found.size() ? found_line(found[at]) : "";
    NDISP_W(std::int16_t(kFirstLineRow + std::int16_t(row)), 2, at == chosen ? kHighlight : kNormal, kColumns - 2,
            line.c_str());
  }
}

// The line chosen after a moving key.
std::size_t moved(std::int16_t pressed, std::size_t chosen, std::size_t count) {
  const std::ptrdiff_t page = std::ptrdiff_t(kFoundLinesPerPage);
  std::ptrdiff_t to = std::ptrdiff_t(chosen);
  if (pressed == key::up) to -= 1;
  if (pressed == key::down) to += 1;
  if (pressed == key::page_up) to -= page;
  if (pressed == key::page_down) to += page;
  if (pressed == key::home) to = 0;
  if (pressed == key::end) to = std::ptrdiff_t(count) - 1;
  return std::size_t(std::clamp<std::ptrdiff_t>(to, 0, std::ptrdiff_t(count) - 1));
}

}  // namespace

std::string found_line(const data::FoundRecipe& recipe) {
  char line[80];
  // A name or category can fill its array with no ending null, so strnlen and the precision keep
  // the reading within the field.
  std::snprintf(line, sizeof line, "%5d  %-30.*s  %.*s", recipe.number, int(strnlen(recipe.name, sizeof recipe.name)),
                recipe.name, int(strnlen(recipe.catagory, sizeof recipe.catagory)), recipe.catagory);
  return line;
}

ListChoice choose_found(const std::vector<data::FoundRecipe>& found, const std::string& words, std::size_t& chosen) {
  CREATE_W(kTop, 2, kRows, kColumns);
  BORDER_W(BOXSET, 5);
  UNDERLN_W(3, 1, 5, kColumns);
  KEYS_W(kLegend);
  // The caller's place may come from an earlier, longer list. An empty list would make size() - 1
  // wrap, hence the rule that `found` holds something.
  chosen = std::min(chosen, found.size() - 1);
  ListChoice choice = ListChoice::kLeave;
  for (;;) {
    show_page(found, words, chosen);
    const std::int16_t pressed = INCHAR();
    if (pressed == key::enter) {
      choice = ListChoice::kReview;
      break;
    }
    if (pressed == 'e' || pressed == 'E') {
      choice = ListChoice::kEdit;
      break;
    }
    if (pressed == key::esc) break;
    if (pressed == key::f1) HELP_MSG(kFoundListHelp);
    // After F1 this changes nothing and the loop draws the page again.
    chosen = moved(pressed, chosen, found.size());
  }
  DELETE_W();
  return choice;
}

}  // namespace recipes
