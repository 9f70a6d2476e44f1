#include "runtime/services/record_files.h"

#include <algorithm>
#include <array>
#include <memory>
#include <span>
#include <string>

#include "platform/dos/dos_file_names.h"
#include "platform/files/file_system.h"
#include "platform/settings/settings.h"
#include "runtime/core/fatal_exit.h"
#include "runtime/services/message_line.h"

namespace {

constexpr std::int16_t kFree = -1;
// Handles are numbered from 5 on, as DOS numbered them after its five
// standard devices; a closed file's number is given again.
constexpr std::int16_t kFirstHandle = 5;

struct Slot {
  std::int16_t handle = kFree;
  std::int16_t record_length = 0;
  std::unique_ptr<platform::File> file;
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

// The lowest handle no slot holds.
std::int16_t unused_handle() {
  std::int16_t handle = kFirstHandle;
  while (slot_of(handle) != nullptr) ++handle;
  return handle;
}

platform::OpenMode open_mode(std::int16_t mode) {
  return mode == 1 || mode == 3 ? platform::OpenMode::kReadWrite : platform::OpenMode::kReadWriteOrNew;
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

// The open slot of `handle` and the offset of `record` in its file; every
// fault ends the program with its message.
Slot& find_record(std::int16_t handle, std::int16_t record, const TransferAborts& aborts, std::uint64_t* offset) {
  if (!table_ready) ABORT_MESS("%s", aborts.not_ready);
  if (handle < 0) ABORT_MESS("%s", aborts.negative_handle);
  Slot* slot = slot_of(handle);
  if (slot == nullptr) ABORT_MESS("%s", aborts.unknown_handle);
  const std::int32_t start = std::int32_t{record} * slot->record_length;
  if (start < 0) ABORT_MESS("%s", aborts.seek_failed);  // before the start of the file
  *offset = static_cast<std::uint64_t>(start);
  return *slot;
}

}  // namespace

namespace {

// Opens `name` in `mode` into a free slot with its record length: the
// handle, or -1 (no slot taken).
std::int16_t open_into_slot(const char* name, platform::OpenMode mode, std::int16_t record_length) {
  make_table_ready();
  Slot* free_slot = slot_of(kFree);
  if (free_slot == nullptr) ABORT_MESS("ABORT (1): Tried to Open Too Many files.");
  const platform::Result<std::string> path = platform::linux_path_of(name == nullptr ? "" : name, platform::Settings());
  std::unique_ptr<platform::File> file;
  if (!path.ok() || !platform::file_system().open(path.value(), mode, &file).ok()) return -1;
  const std::int16_t opened = unused_handle();
  *free_slot = Slot{opened, record_length, std::move(file)};
  return opened;
}

}  // namespace

std::int16_t OPENF(const char* name, std::int16_t mode, std::int16_t record_length, std::int16_t* handle) {
  make_table_ready();
  if (slot_of(kFree) == nullptr) ABORT_MESS("ABORT (1): Tried to Open Too Many files.");
  // Told on the message line, as the program's other errors are: the
  // program holds the terminal, and text on the error stream would land in
  // its picture, which nothing repairs.
  if (mode < 1 || mode > 3) ERRMSG("Bad open mode specified (file %s)", name);
  const std::int16_t opened = open_into_slot(name, open_mode(mode), record_length);
  if (handle != nullptr) *handle = opened;
  return opened;
}

std::int16_t GET_REC(std::int16_t handle, std::int16_t record, void* buffer) {
  std::uint64_t offset = 0;
  Slot& slot = find_record(handle, record, kReadAborts, &offset);
  const std::size_t length = static_cast<std::size_t>(std::max<std::int16_t>(slot.record_length, 0));
  std::size_t got = 0;
  const platform::Status read = slot.file->read_at(offset, std::span(static_cast<std::uint8_t*>(buffer), length), &got);
  if (!read.ok() || got < length) ABORT_MESS("%s", kReadAborts.short_transfer);
  return slot.record_length;
}

std::int16_t PUT_REC(std::int16_t handle, std::int16_t record, const void* buffer) {
  std::uint64_t offset = 0;
  Slot& slot = find_record(handle, record, kWriteAborts, &offset);
  const std::size_t length = static_cast<std::size_t>(std::max<std::int16_t>(slot.record_length, 0));
  const platform::Status written =
      slot.file->write_at(offset, std::span(static_cast<const std::uint8_t*>(buffer), length));
  if (!written.ok()) ABORT_MESS("%s", kWriteAborts.short_transfer);
  return slot.record_length;
}

void CLOSEF(std::int16_t handle) {
  if (handle == kFree) return;
  for (Slot& slot : slots) {
    if (slot.handle == handle) slot = Slot{};  // closes its file
  }
}

void CLOSEFALL() {
  if (!table_ready) return;
  for (const Slot& slot : slots) CLOSEF(slot.handle);
}

namespace runtime {

std::int16_t open_for_reading(const char* name, std::int16_t record_length) {
  return open_into_slot(name, platform::OpenMode::kReadOnly, record_length);
}

platform::File* record_file(std::int16_t handle) {
  if (!table_ready || handle < 0) return nullptr;
  Slot* slot = slot_of(handle);
  return slot == nullptr ? nullptr : slot->file.get();
}

void forget_record_files() {
  CLOSEFALL();
  table_ready = false;
}

}  // namespace runtime
