// The display of tests: cells are kept in video memory and shown nowhere.
// It answers the BIOS as the adapter it is set up as, and counts what the
// libraries asked of it, so tests can check the cell memory and the calls.
#pragma once

#include <cstdint>
#include <string>

#include "platform/video/display.h"

namespace platform {

struct HeadlessSetup {
  int mode = 3;                   // BIOS video mode reported by service 0Fh
  bool ega = true;                // whether service 12h answers (false: a CGA)
  int page = 0;                   // active display page
  std::uint16_t cursor_shape = 0x0607;  // shape found at start (service 03h)
};

class HeadlessDisplay final : public Display {
 public:
  explicit HeadlessDisplay(HeadlessSetup setup = {}) : setup_(setup) {}

  VideoMode mode() const override { return {setup_.mode, kVideoColumns, setup_.page}; }
  bool has_ega() const override { return setup_.ega; }
  std::uint16_t start_cursor_shape() const override { return setup_.cursor_shape; }

  void present(const VideoState&) override { ++presents_; }
  void release(Leave) override { ++releases_; }
  void reclaim() override { ++reclaims_; }
  void forget_screen() override { ++forgets_; }
  void bell() override { ++bells_; }

  // --- for tests ---------------------------------------------------------

  // The 80 characters of a screen row, as code page 437 bytes.
  std::string row_text(int row) const;
  std::uint8_t character_at(int row, int column) const { return read_cell(row, column).character; }
  std::uint8_t attribute_at(int row, int column) const { return read_cell(row, column).attribute; }

  // Cell writes since the display was chosen or the counts were reset.
  std::uint64_t cell_writes() const { return video_state().cell_writes - writes_base_; }
  void reset_counts();

  int presents() const { return presents_; }
  int releases() const { return releases_; }
  int reclaims() const { return reclaims_; }
  int forgets() const { return forgets_; }
  int bells() const { return bells_; }

 private:
  HeadlessSetup setup_;
  std::uint64_t writes_base_ = 0;
  int presents_ = 0, releases_ = 0, reclaims_ = 0, forgets_ = 0, bells_ = 0;
};

// Makes a fresh headless display current (replacing any other, without
// handing a terminal back: tests only) and resets the video memory.
HeadlessDisplay& use_headless(HeadlessSetup setup = {});

}  // namespace platform
