// What the grocery-list program keeps for one run: the list file and its
// line counter, the open recipe table, the recipe on screen, and the state
// of the ingredient selection. One instance, shared by the program's parts
// as the program's globals are.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "data/table/recipe_table.h"
#include "platform/core/clock.h"
#include "platform/core/status.h"
#include "platform/files/text_file_replacement.h"

namespace shop {

// The list file name and each note fit a buffer of 82 bytes: 81 characters.
inline constexpr std::size_t kLineCapacity = 81;

struct ShoppingRun {
  std::string list_name;  // as the user gave it: in the footer, and to print by
  std::string list_path;  // the Linux path it is put at
  // The new list, written beside the old one from the start and put in its
  // place when it is finished (or when the program ends early).
  std::optional<platform::TextFileReplacement> list;
  platform::Status list_error;    // the first failed write of the list, if any
  std::int16_t line_counter = 0;  // number of the last line given to the list

  std::int16_t table = -1;  // the recipe table's handle
  RECIPE_REC recipe{};      // the recipe on screen, and the carrier of search keys
  bool selecting = false;   // set while ingredient lines are picked
  std::int16_t current_line = 0;  // the ingredient line the selection works on
};

// The run's state.
ShoppingRun& run();

// Puts the state back as at program start, abandoning a list left open
// (for tests).
void forget_run();

// Writes `text` to the list file (line ends as CR LF). A failure is kept in
// list_error, and the list is not written further.
void write_list(std::string_view text);

}  // namespace shop
