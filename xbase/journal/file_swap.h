// Files built beside their names and then put in their places together, so
// that a failure or a crash leaves either every old file or every new one:
// each name is claimed first (free, or a plain file no other program has
// open, held so until the swap), a journal names every rename, so that a
// crash among them is finished at the next open, and then the renames are
// made. A name's file beside it is the name with ".new" after it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "xbase/files/files.h"
#include "xbase/journal/journal.h"
#include "xbase/files/status.h"

namespace xbase {

// The name of the file built beside `path`.
std::string aside_name(const std::string& path);

// One rename of a swap, both names absolute.
struct Swap {
  std::string aside;
  std::string target;
};
// The swap of the file beside `target` (which must exist) into its place.
Swap swap_for(FileSystem& fs, const std::string& target);

// Claims `path` for replacement: nothing to hold when there is no such
// file; otherwise it must be a plain file that no other program has open,
// and *held keeps it so (an exclusive flock) until it is closed. Fails
// with kCreateFile and the reason.
Status claim_name(FileSystem& fs, const std::string& path, std::unique_ptr<File>* held);

// The journal of a swap: the renames in order.
JournalContents swap_journal(const std::vector<Swap>& swaps);

// Renames every file beside its name over it, in order, and makes the
// renames durable when asked (not for a scratch table).
Status rename_swaps(FileSystem& fs, const std::vector<Swap>& swaps, bool durable = true);

// Removes the file beside `path` that a build which never finished left
// behind, unless a program holds it or `path` carries a live replaced mark
// at `mark_at` (a build in progress, by this path or another).
void remove_leftover(FileSystem& fs, const std::string& path, uint64_t mark_at);

}  // namespace xbase
