/*
 * Drives the help viewer against a scripted keyboard and a screen held in memory. SetUp opens help
 * over a dotted background and hooks the key source, so that each wait for a key adds a snapshot
 * to waits_, which at_wait reads later. Tests write a pair with put_pair, queue keys before the
 * viewer needs them, and then compare the screen or the stored bytes. TearDown fails a test that
 * leaves keys unread.
 */
#include "viewer_fixture.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "help/store/help_format.h"
#include "help/store/help_pair_names.h"
#include "help/viewer/help_reset.h"
#include "help/viewer/help_viewer.h"
#include "pair_bytes.h"
#include "screen/core/drawing.h"
#include "screen/core/window_stack.h"

namespace help::testing {

std::string numbered_lines(int count) {
  std::string text;
  for (int n = 1; n <= count; ++n) {
    char line[32];
    std::snprintf(line, sizeof line, "line %02d\r\n", n);
    text += line;
  }
  // The form feed comes once, after the last line: a count of 2 gives 9 + 9 + 1 = 19 bytes.
  return text + "\f";
}

void HelpViewerTest::SetUp() {
  const screen::FreshScreen fresh = help::reset_help();
  display = &fresh.display;
  keys = &fresh.keys;
  keys->set_before_wait([this] {
    Screen rows;
    for (int row = 0; row < 25; ++row) rows.push_back(display->row_text(row));
    waits_.push_back(rows);
    if (on_wait) on_wait();
    // Checked after on_wait, so that the hook can still queue the keys this wait needs.
    if (keys->remaining() == 0) throw std::runtime_error("the key script ran out");
  });
  in_scratch_ = std::make_unique<platform::testing::InDirectory>(scratch.path());

  // The program's screen under the help window: dots, shown.
  CREATE_W(1, 1, 23, 80);
  SET_W(1, '.');
  FLUSHSCR();
  OPEN_HELP("VORNEX", "pantrix.hlp");
}

void HelpViewerTest::TearDown() {
  EXPECT_EQ(keys->remaining(), 0u) << "every scripted key was read";
  help::reset_help();
  in_scratch_.reset();
}

void HelpViewerTest::put_pair(const std::vector<std::string>& texts, const HELP_HEADER& header) const {
  const format::HeaderText coded = format::encode_header(header);
  const std::string header_text(coded.begin(), coded.end());
  std::string text;
  std::string index = count_record(0);
  for (const std::string& body : texts) {
    // The offset is taken before the node is appended and so points at its header, while the size
    // counts the body alone. With two 19-byte bodies the entries are (0, 19) and (kHeaderLength +
    // 19, 19). A body must fit a signed 16-bit size.
    index += entry_record(static_cast<std::uint32_t>(text.size()), static_cast<std::int16_t>(body.size()));
    text += header_text + body;
  }
  platform::testing::write_file(scratch / "pantrix.hlp", text);
  platform::testing::write_file(scratch / "pantrix.ndx", index);
}

std::string HelpViewerTest::file(const std::string& name) const {
  if (!exists(name)) return "";
  return platform::testing::read_file(path_of(name));
}

bool HelpViewerTest::exists(const std::string& name) const { return std::filesystem::exists(path_of(name)); }

std::string HelpViewerTest::stored_text(int n) const {
  // The index is read anew at each call, so a text the store has moved is found at its current
  // offset.
  const HELP_ENTRY entry = entry_in(file("pantrix.ndx"), n);
  return file("pantrix.hlp").substr(entry.offset + format::kHeaderLength, static_cast<std::size_t>(entry.size));
}

std::string HelpViewerTest::stored_header(int n) const {
  const HELP_ENTRY entry = entry_in(file("pantrix.ndx"), n);
  return file("pantrix.hlp").substr(entry.offset, format::kHeaderLength);
}

void HelpViewerTest::press(std::initializer_list<std::string_view> bursts) {
  for (const std::string_view burst : bursts) keys->push_bytes(burst);
}

void HelpViewerTest::press_times(std::string_view key, int times) {
  for (int i = 0; i < times; ++i) keys->push_bytes(key);
}

std::string HelpViewerTest::at_wait(std::size_t wait, int row, int col, int count) const {
  if (wait >= waits_.size()) return "(no such wait)";
  // The row is not checked and must be 0 to 24; a count running past the row's end is cut short.
  return waits_[wait][static_cast<std::size_t>(row)].substr(static_cast<std::size_t>(col), static_cast<std::size_t>(count));
}

std::string HelpViewerTest::now(int row, int col, int count) const {
  return display->row_text(row).substr(static_cast<std::size_t>(col), static_cast<std::size_t>(count));
}

}  // namespace help::testing
