#include "runtime/services/file_error_boxes.h"

#include <cstdint>
#include <cstring>
#include <string>

#include "runtime/core/string_convert.h"
#include "screen/core/drawing.h"
#include "screen/core/key_codes.h"
#include "screen/core/keyboard.h"
#include "screen/core/screen_state.h"
#include "screen/core/window_stack.h"

namespace {

// The box both share: at screen row 9, column 15, 7 rows by `columns`,
// framed in the current box set, the title centred on row 2 over a divider,
// three lines of text from column 2. Waits for Enter, then is gone.
void show_fatal_error_box(std::int16_t columns, const std::string& line4, const char* line5) {
  static constexpr char kTitle[] = " Fatal Error ";
  CREATE_W(9, 15, 7, columns);
  BORDER_W(BOXSET, 1);
  DISP_W(2, static_cast<std::int16_t>((columns - 1 - static_cast<int>(std::strlen(kTitle))) / 2), 2, "%s", kTitle);
  UNDERLN_W(3, 1, 1, columns);
  DISP_W(4, 2, 1, "%s", line4.c_str());
  DISP_W(5, 2, 1, "%s", line5);
  DISP_W(6, 2, 1, " Press <RETURN> to continue.");
  while (INCHAR() != screen::key_code::enter) {
  }
  DELETE_W();
}

std::string upper_case(std::string text) {
  CVT_UPPER(text.data());
  return text;
}

}  // namespace

void LOCKED_FILE(const char* path) {
  const std::string whole = path == nullptr ? "" : path;
  const std::size_t slash = whole.rfind('/');
  const std::string name = upper_case(slash == std::string::npos ? whole : whole.substr(slash + 1));
  show_fatal_error_box(48, " " + name + " is in use elsewhere.", "        Please try again later.");
}

void NO_ACCESS(const char* name) {
  const std::string whole = upper_case(name == nullptr ? "" : name);
  show_fatal_error_box(58, " " + whole + " could not be accessed.", " Please check your directory permissions.");
}
