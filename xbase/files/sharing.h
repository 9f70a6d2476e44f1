// How a table and its indexes are opened: shared with other programs (the
// byte-range locks other xBase programs use keep them apart) or for this one
// alone; whether the program means to write them; durable or as scratch.
#pragma once

namespace xbase {

enum class Sharing { kShared, kExclusive };

// What a program does with a table. One that only reads opens the files for
// reading, takes only read locks and never changes them, not even to mend
// damage it finds (it tells it: Table::damage()); one that writes mends at
// its open what it finds damaged. A table the user may not write opens for
// reading either way, and its writes are refused with the reason.
enum class Access { kReadWrite, kReadOnly };

// What a change costs: durable (on the disk, through the journal, before
// it is acknowledged), or a scratch table's (a table its program makes and
// deletes itself): nothing is journalled or flushed, a failed change is
// put back from memory, and a crash may leave the files unusable.
enum class Durability { kDurable, kScratch };

}  // namespace xbase
