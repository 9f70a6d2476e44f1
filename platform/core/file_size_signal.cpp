/*
 * Sets one signal's disposition for the whole process, so one call covers every thread.
 */
#include "platform/core/file_size_signal.h"

#include <signal.h>

namespace platform {

void ignore_file_size_signal() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGXFSZ, &ignore, nullptr);
}

}  // namespace platform
