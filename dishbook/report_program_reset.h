// The reset of the report program's library for tests: the report output,
// the report run, the key window's choice and the ranges as at program
// start, then the resets of the libraries it stands on (help and data).
#pragma once

#include "screen/core/screen_core_reset.h"

namespace dishbook {

screen::FreshScreen reset_report_program(const platform::HeadlessSetup& setup = {});

}  // namespace dishbook
