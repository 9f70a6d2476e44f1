// Registering the program's help file and running one help request.
#include <algorithm>
#include <cstring>
#include <string>

#include "help/viewer/help_editor.h"
#include "help/viewer/help_viewer.h"
#include "help/store/shipped_pair.h"
#include "screen/widgets/help_request.h"
#include "screen/core/key_codes.h"

char H_FILE[16] = {};

namespace {

constexpr std::int16_t kNoHelp = 0;
constexpr std::int16_t kTextNotFound = 0;  // the kind of HELP_ERROR that offers F10

// `name` up to its first '.' (all of it when it has none).
std::string base_name(const char* name) {
  if (name == nullptr) return {};
  const char* dot = std::strchr(name, '.');
  return dot == nullptr ? std::string(name) : std::string(name, dot);
}

// Closes the pair at the end of a request; the result of a request that
// showed nothing.
std::int16_t end_request_unshown() {
  EAT_GARBAGE(H_FILE);
  return 0;
}

}  // namespace

void OPEN_HELP(const char* /*variable*/, const char* name) {
  TFN = base_name(name);
  help::provide_pair(TFN);
  screen::set_help_viewer(&CALL_HELP);
}

std::int16_t CALL_HELP(const char* name, std::int16_t n) {
  if (n == kNoHelp) return 0;
  // The store holds one request; a nested one must leave it untouched.
  if (help::pair_is_open()) return 0;

  H_NUM = n;
  const std::string base = base_name(name);
  const std::size_t length = std::min(base.size(), sizeof H_FILE - 1);
  std::memcpy(H_FILE, base.data(), length);
  H_FILE[length] = '\0';

  if (!OPENHELP(H_FILE, n)) return 0;
  if (!READ_INDEX(n)) {
    if (HELP_ERROR(kTextNotFound) != screen::key_code::f10) return end_request_unshown();
    if (!CREATE_NODE(n) || !READ_INDEX(n)) return end_request_unshown();
  }
  if (!READ_HDR(H_NDX) || !READ_HELP(H_NDX)) return end_request_unshown();
  DISPLAY_HELP(H_HEADER);
  EAT_GARBAGE(H_FILE);
  return 1;
}

namespace help {

void forget_help_viewer() {
  screen::set_help_viewer(nullptr);
  TFN.clear();
  forget_editor_name();
  forget_kept_work_file();
  H_FILE[0] = '\0';
}

}  // namespace help
