/*
 * Builds a tagsheet session on a freshly reset platform, with drive A: mapped to the scratch disk
 * and a fixed clock, and reads its screen back as text.
 */
#include "tagsheet/tests/tagsheet_fixture.h"

#include "platform/devices/platform_reset.h"

namespace tagsheet::testing {

TagsheetTest::TagsheetTest()
    : here_(work_.path()),
      display_(&platform::reset_platform().display),
      clock_(platform::LocalTime{2024, 3, 9, 6, 14, 5, 7, 0}),
      dos_(processes_, platform::testing::settings_with({{"SUITE_DRIVE_A", disk_.path()}, {"SHELL", "/bin/false"}})),
      session_{RunSettings{}, screen_, keyboard_, dos_, {}, table_, printer_, clock_, ""} {}

TagsheetTest::~TagsheetTest() {
  // The table is closed while its directory still exists; the members go after this body.
  table_.close();
  platform::reset_platform();
}

std::string TagsheetTest::screen_text() const {
  std::string text;
  for (int number = 0; number < platform::kVideoRows; ++number) {
    std::string line = row(number);
    // For a blank row npos + 1 wraps to 0, so the whole row is erased.
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + "\n";
  }
  text.erase(text.find_last_not_of('\n') + 1);
  return text;
}

void TagsheetTest::put_on_disk(const std::string& name, std::size_t size) const {
  platform::testing::write_file(disk_ / name, std::string(size, 'x'));
}

}  // namespace tagsheet::testing
