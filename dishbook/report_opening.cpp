// Opening a report: the destination window, the printer's status, the disk
// file's name, and the open with its three attempts.
#include <array>

#include "dishbook/report_file_name.h"
#include "dishbook/report_output.h"
#include "dishbook/report_output_state.h"
#include "platform/devices/system_printer.h"
#include "runtime/services/message_line.h"
#include "runtime/services/printer_device.h"
#include "runtime/core/string_convert.h"
#include "screen/core/drawing.h"
#include "screen/widgets/field_entry.h"
#include "screen/core/key_codes.h"
#include "screen/widgets/option_list.h"
#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"

namespace dishbook {
namespace {

constexpr int kAttempts = 3;
constexpr std::int16_t kDestinationHelp = 4;
constexpr std::int16_t kFileNameHelp = 5;
constexpr std::int16_t kPrintingErrorHelp = 7;
constexpr std::int16_t kFileNameWidth = 8;

constexpr std::array<OPTREC, 4> kDestinations = {{
    {4, 2, "Screen  "},
    {5, 2, "Printer "},
    {6, 2, "Disk    "},
    {3, 5, nullptr},
}};

// The " Output " window: the chosen destination, or -1 for Esc.
std::int16_t choose_destination(std::int16_t offered) {
  CREATE_W(8, 35, 7, 10);
  BORDER_W(BOXSET, 5);
  DISP_W(2, 2, 1, " Output ");
  UNDERLN_W(3, 1, 5, 10);
  const std::int16_t chosen = DO_OPTIONS(kDestinations.data(), offered, kDestinationHelp);
  DELETE_W();
  return chosen;
}

// Whether the printer can take a report now; one more look after the user
// was asked to check it.
bool printer_ready() {
  if (platform::printer().ready()) return true;
  ERRMSG("Printer Not Ready - Please Check");
  return platform::printer().ready();
}

// The disk file's name window: the name as the file will be called. Esc
// keeps nothing of what was typed (the default name); "CON" is asked again.
std::string ask_file_name() {
  CREATE_W(10, 7, 5, 66);
  BORDER_W(BOXSET, 5);
  DISP_W(3, 5, 1, "Output File Name (Defaults to OUT.TXT) :");
  std::optional<std::string> name;
  while (!name) {
    char typed[kFileNameWidth + 1] = "";
    if (INPUT_W(3, 48, 2, kFileNameWidth, kFileNameHelp, "0AN", typed, screen::key_code::esc) != 0) typed[0] = '\0';
    CVT_UPPER(typed);
    name = report_file_name(typed);
    if (!name) ERRMSG("Reserved Word ... Please Re-enter");
  }
  DELETE_W();
  return *name;
}

// Names and opens the destination chosen; false when it cannot be opened.
bool open_destination(ReportOutput& output) {
  switch (output.destination) {
    case kDisk: {
      output.path = ask_file_name();
      auto stream = open_disk_stream(output.path);
      if (!stream.ok()) return false;
      output.stream = std::move(stream.value());
      return true;
    }
    case kPrinter: {
      output.path = "PRN";
      ICHAR = 0;
      auto stream = open_printer_stream();
      if (!stream.ok()) return false;
      output.stream = std::move(stream.value());
      return true;
    }
    default:
      CREATE_W(1, 1, 24, 80);
      MOVETO_W(1, 1);
      ICHAR = 0;
      output.path = "CON";
      return true;
  }
}

}  // namespace
}  // namespace dishbook

std::int16_t OPEN_REPORT() {
  dishbook::ReportOutput& output = dishbook::report_output();
  for (int attempt = 1; attempt <= dishbook::kAttempts; ++attempt) {
    const std::int16_t chosen = dishbook::choose_destination(output.destination);
    if (chosen < 0) {
      output.destination = dishbook::kScreen;
      return 0;
    }
    output.destination = chosen;
    if (chosen == dishbook::kPrinter && !dishbook::printer_ready()) output.destination = dishbook::kScreen;
    if (dishbook::open_destination(output)) return static_cast<std::int16_t>(output.destination + 1);
    if (ASK_YN(dishbook::kPrintingErrorHelp, "Printing Error ... Continue With Program ?") == 0) return 0;
  }
  return 0;
}
