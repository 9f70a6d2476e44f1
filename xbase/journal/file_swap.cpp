/*
 * Derives a pair of names for each replacement, locks the old file, and turns one list of pairs
 * into both journal entries and renames. Pairs must be made while the new files still stand under
 * their aside names. The journal is only built here: the caller has to commit it before renaming.
 */
#include "xbase/journal/file_swap.h"

#include "xbase/files/replaced_mark.h"

namespace xbase {
namespace {

constexpr const char kAside[] = ".new";

}  // namespace

std::string aside_name(const std::string& path) { return path + kAside; }

Swap swap_for(FileSystem& fs, const std::string& target) {
  // The target's absolute name from the file beside it, which exists.
  std::string aside = fs.absolute(aside_name(target));
  // sizeof counts the terminating NUL, so 4 characters go: /d/t.dbf.new (12) becomes /d/t.dbf (8).
  std::string name = aside.size() > sizeof kAside - 1 ? aside.substr(0, aside.size() - (sizeof kAside - 1)) : target;
  return Swap{aside, name};
}

Status claim_name(FileSystem& fs, const std::string& path, std::unique_ptr<File>* held) {
  held->reset();
  if (!fs.exists(path)) return Status();
  std::unique_ptr<File> file;
  Status s = open_file(fs, path, OpenMode::kReadWrite, &file);
  if (!s.ok()) return Status(kCreateFile, "replacing " + path + ": " + s.reason());
  bool granted = false;
  s = file_status(kLock, file->lock_file(LockKind::kExclusive, &granted));
  if (!s.ok()) return s;
  if (!granted) return Status(kCreateFile, "replacing " + path + ": in use by another program");
  *held = std::move(file);
  return Status();
}

JournalContents swap_journal(const std::vector<Swap>& swaps) {
  JournalContents j;
  for (const Swap& swap : swaps) {
    j.files.push_back(swap.target);
    j.files.push_back(swap.aside);
    // The entry's file is the source's index and its offset the destination's: after the second
    // swap's names 4 are listed, so file 3 is renamed to file 2.
    j.entries.push_back({JournalEntry::kRename, uint8_t(j.files.size() - 1), uint64_t(j.files.size() - 2), {}});
  }
  return j;
}

Status rename_swaps(FileSystem& fs, const std::vector<Swap>& swaps, bool durable) {
  Status s;
  // The first failure skips the remaining renames and keeps its status.
  for (const Swap& swap : swaps)
    if (s.ok()) s = file_status(kReplaceFile, fs.rename(swap.aside, swap.target));
  if (s.ok() && durable && !swaps.empty()) s = file_status(kReplaceFile, fs.sync_directory(swaps.front().target));
  return s;
}

void remove_leftover(FileSystem& fs, const std::string& path, uint64_t mark_at) {
  const std::string aside = aside_name(path);
  if (!fs.exists(aside)) return;
  std::unique_ptr<File> target;
  bool marked = false, live = false;
  // A target that can't be opened, or whose mark can't be read, counts as not live; the exclusive
  // lock below then decides.
  if (open_file(fs, path, OpenMode::kReadOnly, &target).ok() &&
      read_replaced_mark(fs, *target, mark_at, &marked, &live).ok() && live)
    return;
  std::unique_ptr<File> file;
  bool granted = false;
  if (!open_file(fs, aside, OpenMode::kReadWrite, &file).ok()) return;
  if (file->lock_file(LockKind::kExclusive, &granted).ok() && granted) fs.remove(aside);
}

}  // namespace xbase
