// Processes started for real with execv and posix_spawn.
#pragma once

#include "platform/programs/processes.h"
#include "platform/settings/settings.h"

namespace platform {

class SystemProcesses final : public Processes {
 public:
  explicit SystemProcesses(Settings settings = Settings()) : settings_(std::move(settings)) {}

  Error replace_with(const std::string& path, const TerminalHandover& handover) override;
  Result<int> run(const std::vector<std::string>& argv, const TerminalHandover& handover) override;

 private:
  Settings settings_;  // for PATH
};

// The processes programs are started through: the system's, unless a test
// put others in the services' record (platform/core/services.h).
Processes& processes();

}  // namespace platform
