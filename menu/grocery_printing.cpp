#include "menu/grocery_printing.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/video/console.h"
#include "platform/dos/dos_file_names.h"
#include "platform/files/file_system.h"
#include "platform/settings/settings.h"
#include "runtime/services/printer_device.h"
#include "screen/core/screen_state.h"

namespace {

constexpr const char* kGroceryList = "GROCERY.LST";
constexpr std::size_t kPiece = 79;  // bytes read at a time

// The console messages of a missing list: 0-based screen row 7 is the
// menu's row 8, the Print prompt's row.
constexpr std::int16_t kMessageRow = 7;
constexpr std::int16_t kOverThePrompt = 24;
constexpr std::int16_t kRightOfTheFrame = 54;

void report_missing_list() {
  MOVETO(kMessageRow, kOverThePrompt);
  platform::console_write("\a GROCERY.LST is NOT available");
  MOVETO(kMessageRow, kRightOfTheFrame);
  platform::console_write("<- Create it first ");
}

// Sends the list as one print job; a job that does not arrive is told on
// the message line.
void print_list(platform::File& list) {
  runtime::print_job([&list](platform::PrintJob& job) {
    std::uint8_t piece[kPiece];
    for (std::uint64_t at = 0;; at += kPiece) {
      std::size_t got = 0;
      if (!list.read_at(at, piece, &got).ok() || got == 0) return platform::Status();
      const platform::Status written = job.write(std::string_view(reinterpret_cast<const char*>(piece), got));
      if (!written.ok()) return written;
    }
  });
}

}  // namespace

void PRINT_SHOPLIST() {
  const platform::Result<std::string> path = platform::linux_path_of(kGroceryList, platform::Settings());
  std::unique_ptr<platform::File> list;
  if (!path.ok() || !platform::file_system().open(path.value(), platform::OpenMode::kReadOnly, &list).ok()) {
    report_missing_list();
    return;
  }
  print_list(*list);
}

namespace menu {

void eject_page() {
  runtime::print_job([](platform::PrintJob& job) { return job.write("\f"); });
}

}  // namespace menu
