// Status messages: the table access layer's result codes (table_access.h)
// told to the user on the message line, one wording for interactive
// screens and one for report runs. A non-zero result tells the caller that
// the operation failed or the data has ended.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace data {

// The message SCRN_STATUS shows for `code`; none for 0. Codes without a
// wording of their own read "Screen Error %d".
std::optional<std::string> screen_status_message(std::int16_t code);

// The message RPT_STATUS shows for `code`; none for 0 and for the ends of
// the data (-5, -8). Codes without a wording of their own read
// "Report Error %d".
std::optional<std::string> report_status_message(std::int16_t code);

}  // namespace data

// 0 for code 0; otherwise shows the code's message (ERRMSG, waiting for
// Enter) and returns 1.
std::int16_t SCRN_STATUS(std::int16_t code);

// 0 for code 0; 1 without a message for -5 (no record) and -8 (end of
// file), where a report simply ends; otherwise shows the code's message and
// returns 1.
std::int16_t RPT_STATUS(std::int16_t code);
