#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/devices/system_printer.h"
#include "platform/keys/keys_in_use.h"
#include "platform/video/console.h"
#include "platform/keys/console_input.h"
#include "platform/files/file_system.h"
#include "runtime/services/printer_device.h"
#include "screen/core/keyboard.h"
#include "shop/list_finish.h"
#include "shop/shopping_run.h"

namespace shop {
namespace {

using platform::console_move_to;
using platform::console_print;
using platform::kConsoleBright;

constexpr std::size_t kPiece = 79;  // bytes read and sent at a time
constexpr char kFormFeed = '\f';

// The first character of the typed answer; a line end for Enter alone, as
// a one-character read of line-buffered input gives it. Nothing when the
// keyboard's input has ended.
std::optional<char> read_answer() {
  const std::optional<std::string> line = platform::console_read_line(platform::key_source(), kLineCapacity);
  if (!line) return std::nullopt;
  return line->empty() ? '\n' : line->front();
}

// The menu's screen would replace a message at once: the user reads it first.
void wait_for_enter(int row) {
  console_move_to(row, 24);
  console_print("Tap ENTER to go on. ");
  platform::console_read_line(platform::key_source(), kLineCapacity);
}

void report_printer_failure(const platform::Error& error) {
  console_move_to(16, 4);
  console_print("\aThe printer failed: " + error.reason, kConsoleBright);
  wait_for_enter(18);
}

// Copies the list to the printer as one job, a form feed after it when
// asked; the first failure, if any.
platform::Status print_list(platform::File& list, bool form_feed) {
  platform::Result<std::unique_ptr<platform::PrintJob>> job = platform::printer().open_job();
  if (!job.ok()) return job.error();
  platform::Status status;
  std::uint8_t piece[kPiece];
  for (std::uint64_t at = 0; status.ok(); at += kPiece) {
    std::size_t got = 0;
    status = list.read_at(at, piece, &got);
    if (!status.ok() || got == 0) break;
    status = job.value()->write(std::string_view(reinterpret_cast<const char*>(piece), got));
  }
  if (status.ok() && form_feed) status = job.value()->write(std::string_view(&kFormFeed, 1));
  const platform::Status closed = job.value()->close();
  return status.ok() ? closed : status;
}

}  // namespace

void offer_printing() {
  platform::console_clear();
  console_move_to(10, 24);
  console_print("When your printer is ready.", kConsoleBright);
  console_move_to(14, 19);
  console_print("Then tap ENTER to confirm your choice.", kConsoleBright);
  console_move_to(12, 4);
  console_print(kPrintQuestion);

  const std::optional<char> answer = read_answer();
  if (!answer || *answer == 'X' || *answer == 'x') return;
  std::unique_ptr<platform::File> list;
  if (!platform::file_system().open(run().list_path, platform::OpenMode::kReadOnly, &list).ok()) {
    console_move_to(7, 24);
    console_print("\a " + run().list_name + " is NOT available ");
    wait_for_enter(9);
    return;
  }
  const platform::Status printed = print_list(*list, *answer == 'F' || *answer == 'f');
  if (!printed.ok()) report_printer_failure(printed.error());
}

}  // namespace shop
