// How a table and its indexes are opened: shared with other programs (the
// byte-range locks other xBase programs use keep them apart) or for this one
// alone; durable or as scratch.
#pragma once

namespace xbase {

enum class Sharing { kShared, kExclusive };

// What a change costs: durable (on the disk, through the journal, before
// it is acknowledged), or a scratch table's (a table its program makes and
// deletes itself): nothing is journalled or flushed, a failed change is
// put back from memory, and a crash may leave the files unusable.
enum class Durability { kDurable, kScratch };

}  // namespace xbase
