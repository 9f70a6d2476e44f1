// How a table and its indexes are opened: shared with other programs (the
// locks of the Clipper scheme keep them apart) or for this one alone.
#pragma once

namespace xbase {

enum class Sharing { kShared, kExclusive };

}  // namespace xbase
