#include "platform/files/work_files.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstring>

#include "platform/files/working_directory.h"

namespace platform {
namespace {

constexpr std::size_t kSlots = 16;
constexpr std::size_t kPathBytes = 4096;

// A slot's path is written before it is marked in use and unmarked before
// it is reused, so a signal handler never reads a path half written.
struct Slot {
  volatile sig_atomic_t in_use = 0;
  char path[kPathBytes] = {};
};

std::array<Slot, kSlots> slots;

std::string absolute(const std::string& path) {
  if (!path.empty() && path.front() == '/') return path;
  const Result<std::string> here = current_directory();
  return here.ok() ? here.value() + "/" + path : path;
}

}  // namespace

int note_work_file(const std::string& path) {
  const std::string full = absolute(path);
  if (full.size() >= kPathBytes) return -1;
  for (std::size_t i = 0; i < kSlots; ++i) {
    if (slots[i].in_use) continue;
    std::memcpy(slots[i].path, full.c_str(), full.size() + 1);
    slots[i].in_use = 1;
    return static_cast<int>(i);
  }
  return -1;
}

void forget_work_file(int number) {
  if (number < 0 || static_cast<std::size_t>(number) >= kSlots) return;
  slots[static_cast<std::size_t>(number)].in_use = 0;
}

void remove_work_files() {
  for (Slot& slot : slots) {
    if (slot.in_use) ::unlink(slot.path);
  }
}

void forget_work_files() {
  for (Slot& slot : slots) slot.in_use = 0;
}

}  // namespace platform
