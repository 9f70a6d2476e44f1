// Where the store finds a program's help pair. The pair is read and written
// in the current directory. A program started in a directory without its
// pair copies the pair shipped with the suite there first; where that
// cannot be done (a directory that may not be written), help comes from the
// shipped pair itself, read only, and nothing is written anywhere.
#pragma once

#include <string>
#include <string_view>

namespace help {

// The directory the store opens pairs in ("" for the current one), and
// whether they are only read there.
struct PairPlace {
  std::string directory;
  bool read_only = false;
};

const PairPlace& pair_place();
void use_pair_place(PairPlace place);  // the store's reset puts the current directory back

// The name of the pair `base` in the place in use: `base` itself, or the
// directory joined with it.
std::string placed_base(std::string_view base);

// At the program's start, for its pair `base`: when the current directory
// holds either file of the pair (whatever the case of its name), that one
// is used as it is. Else, when the suite's shipped files have the pair,
// both files are copied in (each written aside and renamed when whole; a
// copy that fails leaves nothing), or when that fails, the shipped pair is
// the place, read only. Without a shipped pair nothing changes: the store
// offers to create texts in the current directory as before.
void provide_pair(std::string_view base);

}  // namespace help
