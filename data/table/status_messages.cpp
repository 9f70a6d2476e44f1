/*
 * Turns a result code into message text through two constant tables and one shared lookup. Each
 * message function settles its silent codes first and only then searches its table; the two status
 * calls show the text, if there is one, and pass on ERRMSG's result. No state is kept between
 * calls.
 */
#include "data/table/status_messages.h"

#include <array>
#include <string_view>

#include "data/table/table_access.h"
#include "runtime/services/message_line.h"

namespace {

struct Wording {
  std::int16_t code;
  std::string_view text;
};

// Codes -4 and -90 come from the programs' own entry checks, -20 from a
// refused logon; the others are the layer's result codes.
constexpr std::array kScreenWordings = {
    Wording{data::kTblReported, "I/O ERROR"},
    Wording{data::kTblNotDataFile, "Can't Find File"},
    Wording{-4, "Enter a Value of ESC to Exit"},
    Wording{data::kTblNoRecord, "Record Does Not Exist"},
    Wording{data::kTblDuplicate, "Record Exists - Duplicate Key Value"},
    Wording{data::kTblTop, "Top of File"},
    Wording{data::kTblEnd, "End of File"},
    Wording{data::kTblLocked, "Record Locked by Another User"},
    Wording{data::kTblNoMoreMatches, "No More Matching Records"},
    Wording{-20, "Invalid Logon - Aborting"},
    Wording{-90, "Enter a Value of ESC to Exit"},
};

// Codes left out here fall to the numbered text: -9 reads "Report Error -9" in a report, but
// "Record Locked by Another User" on a screen.
constexpr std::array kReportWordings = {
    Wording{data::kTblReported, "I/O ERROR"},
    Wording{data::kTblNotDataFile, "Can't Find File"},
    Wording{-20, "Invalid Logon - Aborting"},
};

template <std::size_t N>
std::optional<std::string> wording(const std::array<Wording, N>& table, std::int16_t code, std::string_view otherwise) {
  for (const Wording& w : table)
    if (w.code == code) return std::string(w.text);
  // The number keeps its sign, so -3, which neither table holds, gives "Screen Error -3".
  return std::string(otherwise) + " " + std::to_string(code);
}

}  // namespace

namespace data {

std::optional<std::string> screen_status_message(std::int16_t code) {
  if (code == kTblOk) return std::nullopt;
  return wording(kScreenWordings, code, "Screen Error");
}

std::optional<std::string> report_status_message(std::int16_t code) {
  if (code == kTblOk || code == kTblNoRecord || code == kTblEnd) return std::nullopt;
  return wording(kReportWordings, code, "Report Error");
}

}  // namespace data

std::int16_t SCRN_STATUS(std::int16_t code) {
  const auto message = data::screen_status_message(code);
  return message ? ERRMSG("%s", message->c_str()) : 0;
}

std::int16_t RPT_STATUS(std::int16_t code) {
  // Success must leave before the lookup: an empty message also stands for -5 and -8, and 0 would
  // otherwise return 1 like them.
  if (code == data::kTblOk) return 0;
  const auto message = data::report_status_message(code);
  return message ? ERRMSG("%s", message->c_str()) : 1;
}
