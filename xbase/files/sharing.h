// How a table and its indexes are opened: shared with other programs (the
// byte-range locks other xBase programs use keep them apart) or for this one
// alone.
#pragma once

namespace xbase {

enum class Sharing { kShared, kExclusive };

}  // namespace xbase
