/*
 * Flushes all stdio output before releasing the terminal, so buffered text cannot turn up amid
 * another program's output.
 */
#include "runtime/services/program_services.h"

#include <cstdio>

#include "platform/video/display.h"

namespace runtime {

platform::TerminalHandover terminal_handover() {
  return {
      [] {
        std::fflush(nullptr);
        platform::present();
        platform::release();
      },
      [] { platform::reclaim(); },
  };
}

}  // namespace runtime
