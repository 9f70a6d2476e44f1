// The message line of a print run to the printer or to a disk file: the
// recipe the run is at, so that a long run shows that it goes on and where
// its output goes. A report on the screen shows itself and has none.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "data/table/recipe_table.h"

namespace dishbook {

class ProgressLine {
 public:
  // A line on screen row 24, over the key legend, for a run to `target`
  // ("PRN" or the disk file's name).
  explicit ProgressLine(const std::string& target);
  ~ProgressLine();  // the key legend shows again
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  // Shows `recipe` as the one the run is at. The terminal is brought up
  // to date with the first and then some ten times a second: a run of many
  // recipes spends its time on the report, not on the message line.
  void show(const RECIPE_REC& recipe);

 private:
  std::string target_;
  std::optional<std::chrono::steady_clock::time_point> shown_at_;
};

}  // namespace dishbook
