#include "runtime/printer_device.h"

#include "platform/system_printer.h"

namespace runtime {
namespace {

// The system's printer as the setting stands when it is asked.
class SettingPrinter final : public platform::Printer {
 public:
  bool ready() const override { return platform::make_system_printer()->ready(); }
  platform::Result<std::unique_ptr<platform::PrintJob>> open_job() override {
    return platform::make_system_printer()->open_job();
  }
};

platform::Printer* fake_printer = nullptr;

}  // namespace

platform::Printer& printer() {
  // One static object can serve the whole run, since it keeps nothing from an earlier setting.
  static SettingPrinter system;
  return fake_printer != nullptr ? *fake_printer : system;
}

void use_printer(platform::Printer* fake) { fake_printer = fake; }

}  // namespace runtime
