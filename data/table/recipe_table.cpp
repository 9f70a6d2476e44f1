#include "data/table/recipe_table.h"

#include <string>

#include "data/table/status_messages.h"
#include "data/table/table_internal.h"
#include "platform/files/file_system.h"

std::int16_t RECIPE_OPEN(std::int16_t mode) {
  RECIPE_LAYOUT();
  return TBL_OPEN(data::kRecipeTable, data::kRecipeRecordLength, mode, RECIPE_KEYSEGS, data::kRecipeFieldCount,
                  RECIPE_FIELDS);
}

namespace data {

std::string recipe_open_failure(std::int16_t code) {
  const std::string data_file = std::string(kRecipeTable) + ".DBF";
  const bool there = platform::file_system().exists(file_path(data_file));
  const std::string& reason = kit().last_status().reason();
  if (!there || reason.empty()) return screen_status_message(code).value_or("");
  // The kit's reason names the file by its path, first ("opening PATH:
  // ...") or last ("... (PATH)"): the words without it.
  std::string why = reason;
  const std::string path = file_path(data_file);
  if (const std::size_t named = why.rfind(" (" + path + ")"); named != std::string::npos) why.erase(named);
  if (const std::size_t last = why.rfind(": "); last != std::string::npos) why.erase(0, last + 2);
  return data_file + " cannot be opened: " + why;
}

}  // namespace data
