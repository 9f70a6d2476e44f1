#include "help/store/shipped_pair.h"

#include "help/store/help_pair_names.h"
#include "platform/files/file_system.h"
#include "platform/programs/program_location.h"
#include "platform/files/text_file_replacement.h"
#include "platform/files/whole_file.h"

namespace help {
namespace {

PairPlace place_in_use;

// Copies the file `from` to the new file `to`: written aside, renamed when
// whole. False, and nothing left, when it cannot be done.
bool copied(const std::string& from, const std::string& to) {
  const platform::Result<std::string> bytes = platform::read_whole_file(from);
  if (!bytes.ok()) return false;
  platform::Result<platform::TextFileReplacement> copy = platform::TextFileReplacement::open(to);
  if (!copy.ok()) return false;
  if (!copy.value().write_as_is(bytes.value()).ok()) return false;  // abandoned as it goes
  return copy.value().commit().ok();
}

bool pair_here(const PairNames& names) {
  platform::FileSystem& disk = platform::file_system();
  return disk.exists(path_of(names.text)) || disk.exists(path_of(names.index));
}

}  // namespace

const PairPlace& pair_place() { return place_in_use; }

void use_pair_place(PairPlace place) { place_in_use = std::move(place); }

std::string placed_base(std::string_view base) {
  if (place_in_use.directory.empty()) return std::string(base);
  return place_in_use.directory + "/" + std::string(base);
}

void provide_pair(std::string_view base) {
  use_pair_place({});
  const PairNames here = pair_names(base);
  if (pair_here(here)) return;
  const std::optional<std::string> shipped_directory = platform::shipped_files_directory();
  if (!shipped_directory) return;
  const PairNames shipped = pair_names(*shipped_directory + "/" + std::string(base));
  platform::FileSystem& disk = platform::file_system();
  if (!disk.exists(shipped.text) || !disk.exists(shipped.index)) return;

  // The text file first: a text file whose index did not follow gets its
  // index rebuilt when it is opened; an index alone would keep the copy out.
  if (copied(shipped.text, here.text)) {
    if (copied(shipped.index, here.index)) return;
    disk.remove(here.text);
  }
  use_pair_place({*shipped_directory, true});
}

}  // namespace help
