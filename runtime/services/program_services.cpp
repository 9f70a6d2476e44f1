#include "runtime/services/program_services.h"

#include <cstdio>

#include "platform/video/display.h"
#include "platform/programs/system_processes.h"

namespace runtime {
namespace {

platform::Processes* fake_processes = nullptr;

}  // namespace

platform::Processes& processes() {
  static platform::SystemProcesses system;
  return fake_processes != nullptr ? *fake_processes : system;
}

void use_processes(platform::Processes* fake) { fake_processes = fake; }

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
