/*
 * Reads and writes fixed-length records by number through a table of 16 slots, each pairing a file
 * descriptor with the record length given at opening. OPENF fills a slot; GET_REC and PUT_REC find
 * it by handle, seek to the record and move all of it; CLOSEF and CLOSEFALL free slots. A fault
 * during a transfer ends the program through ABORT_MESS, while a file that cannot be opened is
 * reported to the caller as handle -1.
 */
#include "runtime/record_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <string>

#include "platform/dos_file_names.h"
#include "platform/settings.h"
#include "runtime/fatal_exit.h"
#include "screen/keyboard.h"

namespace {

// Marks an empty slot, and is also the key by which OPENF looks for one through slot_of().
constexpr std::int16_t kFree = -1;

struct Slot {
  std::int16_t handle = kFree;
  std::int16_t record_length = 0;
};

std::array<Slot, 16> slots;
bool table_ready = false;  // the first OPENF frees every slot

void make_table_ready() {
  if (table_ready) return;
  for (Slot& slot : slots) slot = Slot{};
  table_ready = true;
}

Slot* slot_of(std::int16_t handle) {
  for (Slot& slot : slots) {
    if (slot.handle == handle) return &slot;
  }
  return nullptr;
}

int open_flags(std::int16_t mode) {
  // O_CLOEXEC keeps the descriptor from staying open in a program that replaces this one.
  const int existing = O_RDWR | O_CLOEXEC;
  // Modes 1 and 3 need an existing file; any other value creates a missing one. Existing contents
  // stay, as O_TRUNC is not among the flags.
  return mode == 1 || mode == 3 ? existing : existing | O_CREAT;
}

// The messages of one direction of record transfer.
struct TransferAborts {
  const char* not_ready;
  const char* negative_handle;
  const char* unknown_handle;
  const char* seek_failed;
  const char* short_transfer;
};

constexpr TransferAborts kReadAborts{
    "ABORT (2): Attempted to Read from a file before it was Opened.",
    "ABORT (3): Attempted to Read from a file before it was Opened.",
    "ABORT (4): Attempted to Read from a file before it was Opened.",
    "ABORT (5): Attempted to Access Non-Existant Data Record.",
    "ABORT (6): Attempt to Read Data Record Failed.",
};

constexpr TransferAborts kWriteAborts{
    "ABORT (7): Attempt to Write to a file before it was Opened.",
    "ABORT (8): Attempt to Write to a file before it was Opened.",
    "ABORT (9): Attempt to Write to a file before it was Opened.",
    "ABORT (10): Attempted to Access Non-Existant Data Record.",
    "ABORT (11): Attempt to Write Data Record failed.",
};

// The open slot of `handle`, positioned at the start of `record`; every
// fault ends the program with its message.
const Slot& seek_record(std::int16_t handle, std::int16_t record, const TransferAborts& aborts) {
  if (!table_ready) ABORT_MESS("%s", aborts.not_ready);
  // Without this check a handle of -1 would match an empty slot below.
  if (handle < 0) ABORT_MESS("%s", aborts.negative_handle);
  const Slot* slot = slot_of(handle);
  if (slot == nullptr) ABORT_MESS("%s", aborts.unknown_handle);
  // Records count from 0: record 3 of 128 bytes starts at byte 384. The product is formed in 32
  // bits, where even 32767 * 32767 fits.
  const std::int32_t offset = std::int32_t{record} * slot->record_length;
  // A seek past the end of a regular file succeeds, so a record beyond the end is noticed only by
  // the short read that follows.
  if (::lseek(handle, offset, SEEK_SET) < 0) ABORT_MESS("%s", aborts.seek_failed);
  return *slot;
}

// Moves up to `length` bytes, carrying on after short and interrupted
// transfers; gives the number moved.
template <class Transfer>
int transfer_fully(Transfer transfer, int length) {
  int done = 0;
  while (done < length) {
    const ssize_t moved = transfer(done, length - done);
    // A signal that arrived before anything was moved is no failure; the same range is tried
    // again.
    if (moved < 0 && errno == EINTR) continue;
    // End of file (0) and errors both stop here and leave the total short, which the callers
    // compare with the record length.
    if (moved <= 0) break;
    done += static_cast<int>(moved);
  }
  return done;
}

}  // namespace

std::int16_t OPENF(const char* name, std::int16_t mode, std::int16_t record_length, std::int16_t* handle) {
  make_table_ready();
  // Looked up before the file is opened, so a full table ends the program without creating a file.
  Slot* free_slot = slot_of(kFree);
  if (free_slot == nullptr) ABORT_MESS("ABORT (1): Tried to Open Too Many files.");
  if (mode < 1 || mode > 3) {
    std::fputs("\nBad open mode specified", stderr);
    std::fflush(stderr);
    std::fprintf(stderr, " (file %s) \n", name);
    std::fflush(stderr);
    INCHAR();
  }
  std::int16_t opened = -1;
  const platform::Result<std::string> path = platform::linux_path_of(name == nullptr ? "" : name, platform::Settings());
  if (path.ok()) {
    const int fd = ::open(path.value().c_str(), open_flags(mode), 0666);
    if (fd > INT16_MAX) {
      ::close(fd);  // not a handle the table can hold
    } else {
      // A failed open gives -1, which passes through here unchanged as the failure result.
      opened = static_cast<std::int16_t>(fd);
    }
  }
  if (handle != nullptr) *handle = opened;
  // Filled only on success; after a failed open the slot stays free for the next call.
  if (opened >= 0) *free_slot = Slot{opened, record_length};
  return opened;
}

std::int16_t GET_REC(std::int16_t handle, std::int16_t record, void* buffer) {
  const Slot& slot = seek_record(handle, record, kReadAborts);
  auto* bytes = static_cast<char*>(buffer);
  const int got = transfer_fully([&](int at, int count) { return ::read(handle, bytes + at, count); },
                                 slot.record_length);
  if (got < slot.record_length) ABORT_MESS("%s", kReadAborts.short_transfer);
  return slot.record_length;
}

std::int16_t PUT_REC(std::int16_t handle, std::int16_t record, const void* buffer) {
  const Slot& slot = seek_record(handle, record, kWriteAborts);
  const auto* bytes = static_cast<const char*>(buffer);
  const int put = transfer_fully([&](int at, int count) { return ::write(handle, bytes + at, count); },
                                 slot.record_length);
  if (put < slot.record_length) ABORT_MESS("%s", kWriteAborts.short_transfer);
  return slot.record_length;
}

void CLOSEF(std::int16_t handle) {
  // CLOSEFALL hands over the handle of every slot, the free ones included.
  if (handle == kFree) return;
  bool closed = false;
  for (Slot& slot : slots) {
    if (slot.handle != handle) continue;
    // Every slot with this handle is freed, but the descriptor is closed just once.
    if (!closed) ::close(handle);
    closed = true;
    slot = Slot{};
  }
}

void CLOSEFALL() {
  if (!table_ready) return;
  for (const Slot& slot : slots) CLOSEF(slot.handle);
}

namespace runtime {

void forget_record_files() {
  CLOSEFALL();
  // A transfer before the next OPENF now ends with the not_ready message.
  table_ready = false;
}

}  // namespace runtime
