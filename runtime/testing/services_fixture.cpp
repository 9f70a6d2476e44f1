/*
 * Gives each test a fresh screen, key script and fake processes, and restores environment
 * variables when a scope ends. The row helpers read through the pointers that start sets, so start
 * has to run first.
 */
#include "runtime/testing/services_fixture.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/services.h"
#include "runtime/services/program_services.h"

namespace runtime::testing {

ScopedVariable::ScopedVariable(const char* name, const std::optional<std::string>& value) : name_(name) {
  // The value is copied at once because setenv and unsetenv may invalidate the pointer. An unset
  // variable leaves before_ empty, and the destructor then unsets it again.
  if (const char* before = std::getenv(name)) before_ = before;
  if (value) {
    ::setenv(name, value->c_str(), 1);
  } else {
    ::unsetenv(name);
  }
}

ScopedVariable::~ScopedVariable() {
  if (before_) {
    ::setenv(name_.c_str(), before_->c_str(), 1);
  } else {
    ::unsetenv(name_.c_str());
  }
}

void ServicesTest::start(const platform::HeadlessSetup& setup) {
  const screen::FreshScreen fresh = reset_layers(setup);
  display = &fresh.display;
  keys = &fresh.keys;
  // This follows the reset, which puts the platform's services back and would drop the fake.
  platform::services().processes = &processes;
}

void ServicesTest::TearDown() { reset_layers({}); }

std::string ServicesTest::screen_text(int row, int from, int count) const {
  return display->row_text(row).substr(static_cast<std::size_t>(from), static_cast<std::size_t>(count));
}

void ServicesTest::show_row_at_each_wait(int row) {
  keys->set_before_wait([this, row] {
    std::fprintf(stderr, "[%s]\n", display->row_text(row).c_str());
    std::fflush(stderr);
  });
}

void ServicesTest::keep_row_at_each_wait(int row, std::string* seen) {
  keys->set_before_wait([this, row, seen] { *seen = display->row_text(row); });
}

}  // namespace runtime::testing
