/*
 * Formats the pieces of the grocery list and manages the open list held in the shared run state.
 * create_list must succeed before anything is written; close_list or abandon_list then ends the
 * list and empties its slot.
 */
#include "shop/grocery_list_file.h"

#include <cstdio>

#include "platform/dos/dos_file_names.h"
#include "platform/settings/settings.h"
#include "platform/files/text_file_replacement.h"
#include "shop/shopping_run.h"

namespace shop {
namespace {

const std::string kDashes(66, '-');

}  // namespace

std::string list_header() { return "\t*> \t\t\t Today's Grocery List \n\t*" + kDashes + "\n"; }

std::string numbered_line(int number, std::string_view text) {
  char prefix[32];
  // Number 7 becomes "  7:  "; from 1000 on the column widens, and 32 bytes hold even the longest
  // int.
  std::snprintf(prefix, sizeof prefix, "\n\t%3d:  ", number);
  return prefix + std::string(text);
}

std::string list_footer(std::string_view name, const platform::LocalTime& time) {
  char clock[32];
  char date[32];
  std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", time.hour, time.minute, time.second);
  std::snprintf(date, sizeof date, "%02d/%02d/%02d", time.month, time.day, time.year - 1900);
  return "\n\n\t*" + kDashes + "\n\t*> Filename: " + std::string(name) + "               Created:  " + clock + "  " +
         date + "\n\n\n";
}

platform::Status create_list(const std::string& name) {
  const platform::Result<std::string> path = platform::linux_path_of(name, platform::Settings());
  if (!path.ok()) return path.error();
  platform::Result<platform::TextFileReplacement> file = platform::TextFileReplacement::open(path.value());
  if (!file.ok()) return file.error();
  ShoppingRun& state = run();
  state.list.emplace(std::move(file.value()));
  state.list_name = name;
  state.list_path = path.value();
  // Set only once the file is open; a failure left from an earlier list would make close_list
  // abandon this one.
  state.list_error = {};
  return {};
}

void close_list() {
  ShoppingRun& state = run();
  // LIST_FINISH closes the list and the return to the menu closes it again; the second call ends
  // here and leaves list_error alone.
  if (!state.list) return;
  if (state.list_error.ok()) {
    state.list_error = state.list->commit();
  } else {
    // After a failed write, a commit would replace the old file with an incomplete list.
    state.list->abandon();
  }
  state.list.reset();
}

void abandon_list() {
  ShoppingRun& state = run();
  if (state.list) state.list->abandon();
  state.list.reset();
}

}  // namespace shop

void LIST_START() { shop::write_list(shop::list_header()); }
