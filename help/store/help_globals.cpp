// The store's globals and the accessors of the current node.
#include <cstring>

#include "help/store/help_pair.h"
#include "help/store/shipped_pair.h"
#include "runtime/services/record_files.h"

HELP_ENTRY H_NDX;
std::int16_t H_GARBAGE = 0;
HELP_HEADER H_HEADER;
const HELP_HEADER DEFAULT_HEADER{12, 1, 80, 12, 0, 1, 1, 0, 4};
char H_BUFFER[8192];
std::int16_t H_NUM = 0;

namespace help {

OpenPair open_pair;

// One handle other than -1 is enough, so a half-opened pair counts as open too.
bool pair_is_open() { return open_pair.text != -1 || open_pair.index != -1; }

void forget_help_store() {
  CLOSEF(open_pair.text);
  CLOSEF(open_pair.index);
  // Must follow both CLOSEF calls, which need the old handles.
  open_pair = OpenPair{};
  use_pair_place({});
  H_NDX = HELP_ENTRY{};
  H_GARBAGE = 0;
  H_HEADER = HELP_HEADER{};
  std::memset(H_BUFFER, 0, sizeof H_BUFFER);
  H_NUM = 0;
}

}  // namespace help

std::int16_t TEXT_SIZE() { return H_NDX.size; }

// The text starts behind the 40-byte header: a node at offset 43 has its text at 83.
std::uint32_t TEXT_SEEK() { return H_NDX.offset + 40; }

std::uint32_t HDR_SEEK() { return H_NDX.offset; }
