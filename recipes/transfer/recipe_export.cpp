/*
 * Walks the table along the index kNumberIndex and writes each record as text into a replacement
 * file opened beforehand. The walk's last result decides what happens next: a normal end commits
 * the file, while another result abandons it and is returned as an error.
 */
#include "recipes/transfer/recipe_export.h"

#include "data/table/recipe_table.h"
#include "data/table/status_messages.h"
#include "platform/dos/dos_file_names.h"
#include "platform/settings/settings.h"
#include "platform/files/text_file_replacement.h"
#include "recipes/mealmaster/mealmaster_writer.h"
#include "recipes/transfer/recipe_fitting.h"

namespace recipes {
namespace {

constexpr std::int16_t kNumberIndex = 1;

platform::Error table_error(std::int16_t result) {
  return {0, "the recipe table cannot be read: " + data::screen_status_message(result).value_or("")};
}

}  // namespace

platform::Result<int> export_recipes(std::int16_t table, const std::string& name) {
  const platform::Result<std::string> path = platform::linux_path_of(name, platform::Settings());
  if (!path.ok()) return platform::Error{path.error().system_error, "cannot write " + name + ": " + path.error().reason};
  platform::Result<platform::TextFileReplacement> file = platform::TextFileReplacement::open(path.value());
  if (!file.ok()) return file.error();
  platform::TextFileReplacement& out = file.value();

  int written = 0;
  TBL_SELINX(table, kNumberIndex);
  RECIPE_REC recipe{};
  std::int16_t result = TBL_RESET(table, &recipe);
  for (; result == data::kTblOk; result = TBL_NEXT(table, &recipe)) {
    if (const platform::Status status = out.write(mealmaster_text(mealmaster_of(recipe))); !status.ok()) {
      TBL_ULCKREC(table);
      return status.error();
    }
    ++written;
  }
  TBL_ULCKREC(table);
  // kTblNoRecord counts as a normal end only while nothing was written, so an empty table commits
  // a file without recipes and gives 0. After a recipe, the same result is a failure of reading.
  const bool ended = result == data::kTblEnd || (written == 0 && result == data::kTblNoRecord);
  if (!ended) {
    out.abandon();
    return table_error(result);
  }
  if (const platform::Status status = out.commit(); !status.ok()) return status.error();
  return written;
}

}  // namespace recipes
