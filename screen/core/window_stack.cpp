/*
 * Keeps the windows as a linked list from the bottom (WINBASE) to the top and carries their cells
 * to the screen. POKE_W stores into the current window's buffer; FLUSHLN sends one changed line by
 * comparing it with a snapshot. Changes to the stack itself set flags and wait for FLUSHSCR, which
 * composes each affected row as it was and as it will be and sends the cells that differ. Records
 * marked WIN_GOING therefore stay in the list until that flush has used them.
 */
#include "screen/core/window_stack.h"

#include <algorithm>
#include <cstring>

#include "platform/video/display.h"
#include "platform/video/video.h"
#include "runtime/core/fatal_exit.h"
#include "runtime/core/memory.h"
#include "screen/core/keyboard_mode.h"
#include "screen/core/screen_state.h"

WINREC* WINBASE = nullptr;
WINREC* WINPTR = nullptr;
// Row pointers of the current window: entry 0 is its status line, entries 1-25 its buffer rows.
// LOADVECT must run again whenever WINPTR or one of these buffers changes.
std::array<std::uint8_t*, 26> DVECT{};
// While this is 1, POKE_W neither opens a line nor flushes, since the next full flush composes the
// window anyway.
std::int16_t ON_CREATE = 0;
std::int16_t ON_DELETE = 0;
std::int16_t ON_STATUS = 0;
// -1 means that no cursor move is waiting.
std::int16_t SYSATROW = -1;
std::int16_t SYSATCOL = -1;

namespace {

constexpr int kLineCells = platform::kVideoColumns;  // one screen line: 80 cells
constexpr int kLineBytes = 2 * kLineCells;
constexpr int kStatusScreenRow = 23;   // where window row 0 shows
constexpr int kComposedRows = 24;      // the stack writes screen rows 0-23
constexpr int kVectorRows = static_cast<int>(std::tuple_size_v<decltype(DVECT)>) - 1;  // DVECT names buffer rows 1-25

// The window row (0-25) that POKE_W writes into directly, or -1, with a copy
// of it as it was before the first write.
int open_line = -1;
std::vector<std::uint8_t> line_snapshot;
// REDRAWS asks the next full flush to write every cell.
bool full_repaint = false;

WINREC* top_window() {
  WINREC* w = WINBASE;
  while (w != nullptr && w->next != nullptr) w = w->next;
  return w;
}

// Searches from the bottom, as records have no link downwards. The bottom window gives null.
WINREC* window_below(const WINREC* w) {
  WINREC* below = nullptr;
  for (WINREC* v = WINBASE; v != nullptr && v != w; v = v->next) below = v;
  return below;
}

// The nearest window under `w` that stays after the next flush.
WINREC* live_window_below(const WINREC* w) {
  WINREC* found = nullptr;
  for (WINREC* v = WINBASE; v != nullptr && v != w; v = v->next) {
    if (!(v->flags & WIN_GOING)) found = v;
  }
  return found;
}

bool only_live_window(const WINREC* w) {
  for (const WINREC* v = WINBASE; v != nullptr; v = v->next) {
    if (v != w && !(v->flags & WIN_GOING)) return false;
  }
  return true;
}

std::uint8_t* alloc_bytes(std::size_t size) { return static_cast<std::uint8_t*>(runtime::alloc_block(size)); }

// Bytes of a window's cell buffer.
std::size_t buffer_bytes(const WINREC& w) {
  return static_cast<std::size_t>(w.rows) * static_cast<std::size_t>(w.row_bytes);
}

// A copy of a record that shares its cell buffer but has a status line of its
// own: the record it replaces keeps the legend that is on the screen for the
// picture before the change, whatever legend the copy is given.
WINREC* copy_record(const WINREC& from) {
  auto* copy = static_cast<WINREC*>(ALLOC(static_cast<std::int16_t>(sizeof(WINREC))));
  *copy = from;
  // The assignment above also copied next, name and flags, so the caller must relink the copy.
  if (from.status_line != nullptr) {
    copy->status_line = alloc_bytes(kLineBytes);
    std::memcpy(copy->status_line, from.status_line, kLineBytes);
  }
  return copy;
}

// A copy that replaces a window is new, and so is its status line: both are
// left out of the picture before the change.
void mark_new(WINREC* w) { w->flags = w->status_line != nullptr ? WIN_NEW | WIN_STATUS_NEW : WIN_NEW; }

void free_buffers_and_record(WINREC* w) {
  // A borrowed buffer is in use by the copy that replaced this record; freeing it here would leave
  // that window without cells.
  if (!(w->flags & WIN_BORROWED)) runtime::free_block(w->cells);
  runtime::free_block(w->status_line);
  runtime::free_block(w);
}

// Copies one buffer row into a line image at screen column `left`, leaving out
// what falls off the screen.
void copy_into_line(std::uint8_t* line, const std::uint8_t* row, int left, int columns) {
  for (int k = 0; k < columns; ++k) {
    const int column = left + k;
    // With left -3, cells 0-2 are skipped and cell 3 lands in column 0.
    if (column < 0 || column >= kLineCells) continue;
    line[2 * column] = row[2 * k];
    line[2 * column + 1] = row[2 * k + 1];
  }
}

// Paints from the bottom window up, so a higher window covers a lower one. The cells of a new
// window go only into `after` and those of a going window only into `before`. A record with both
// flags, which TOP_W can leave behind, puts its cells into neither.
void compose_row(int r, std::uint8_t* before, std::uint8_t* after) {
  std::memcpy(before, BLKBUF.data(), kLineBytes);
  std::memcpy(after, BLKBUF.data(), kLineBytes);
  for (WINREC* w = WINBASE; w != nullptr; w = w->next) {
    if (w->flags & WIN_ON_ROW) {
      // WIN_ON_ROW must have been set for this same row r, as it keeps the offset inside the
      // buffer. A window with top -2 shows its buffer row 2 on screen row 0.
      const std::uint8_t* row = w->cells + (r - w->top) * w->row_bytes;
      if (!(w->flags & WIN_NEW)) copy_into_line(before, row, w->left, w->row_bytes / 2);
      if (!(w->flags & WIN_GOING)) copy_into_line(after, row, w->left, w->row_bytes / 2);
    }
    if (r == kStatusScreenRow && w->status_line != nullptr) {
      if (!(w->flags & WIN_GOING) || (w->flags & WIN_STATUS_NEW)) std::memcpy(after, w->status_line, kLineBytes);
      if (!(w->flags & WIN_STATUS_NEW)) std::memcpy(before, w->status_line, kLineBytes);
    }
  }
}

// Marks the windows on screen row r; true when the row must be recomposed.
bool mark_windows_on_row(int r) {
  // The status row is recomposed at every full flush, because a status line shows there wherever
  // its window lies.
  bool changed = r == kStatusScreenRow;
  for (WINREC* w = WINBASE; w != nullptr; w = w->next) {
    if (w->top <= r && r < w->top + w->rows) {
      w->flags |= WIN_ON_ROW;
      if (w->flags & (WIN_NEW | WIN_GOING)) changed = true;
    } else {
      // Cleared explicitly, since the flag still holds the answer for the row before.
      w->flags &= static_cast<std::uint16_t>(~WIN_ON_ROW);
    }
  }
  return changed;
}

void free_going_windows() {
  WINREC* w = WINBASE;
  while (w != nullptr) {
    // Read first, because FREE_W releases the record.
    WINREC* next = w->next;
    if (w->flags & WIN_GOING) {
      FREE_W(w);
    } else {
      // The screen now shows this window, so its marks for the flush no longer apply.
      w->flags = 0;
    }
    w = next;
  }
}

#ifndef NDEBUG
void check_after_change() {
  const std::vector<std::string> findings = screen::check_window_stack();
  if (!findings.empty()) ABORT_MESS("Window stack damaged: %s", findings.front().c_str());
}
#else
void check_after_change() {}
#endif

}  // namespace

// Clears all entries first, so a missing status line and rows beyond a short window are null: 10
// rows fill entries 1-10 only.
void LOADVECT(WINREC* w) {
  DVECT.fill(nullptr);
  if (w == nullptr) return;
  DVECT[0] = w->status_line;
  if (w->cells == nullptr) return;
  const int rows = std::min<int>(w->rows, kVectorRows);
  for (int r = 1; r <= rows; ++r) DVECT[static_cast<std::size_t>(r)] = w->cells + (r - 1) * w->row_bytes;
}

// Links the record directly above the current window, or at the top of the list when windows exist
// but none is current.
void NEW_W() {
  auto* w = static_cast<WINREC*>(ALLOC(static_cast<std::int16_t>(sizeof(WINREC))));
  if (WINPTR != nullptr) {
    w->next = WINPTR->next;
    WINPTR->next = w;
  } else if (WINBASE == nullptr) {
    WINBASE = w;
  } else {
    top_window()->next = w;
  }
  WINPTR = w;
  LOADVECT(w);
  ON_CREATE = 1;
}

void CREATE_W(std::int16_t row, std::int16_t col, std::int16_t rows, std::int16_t cols) {
  // No window is larger than the screen: there is no memory for one.
  if (rows < 0 || cols < 0 || rows > platform::kVideoRows || cols > platform::kVideoColumns) runtime::out_of_memory();
  if (WINBASE == nullptr) {
    // Must come before the cells are filled below, because it sets up BLKBUF, the source of their
    // blanks.
    GET_TERM();
    RAW_ON();
  } else {
    // FLUSHLN finds the open line through WINPTR and DVECT, so it has to run before either moves
    // to another window.
    FLUSHLN();
  }
  // NEW_W inserts above the current window, so the top one is made current to put the new window
  // on top.
  WINPTR = top_window();
  NEW_W();
  WINREC* w = WINPTR;
  w->creation_top = w->top = static_cast<std::int16_t>(row - 1);
  w->creation_left = w->left = static_cast<std::int16_t>(col - 1);
  w->rows = w->display_rows = rows;
  w->row_bytes = w->display_row_bytes = static_cast<std::int16_t>(2 * cols);
  w->cells = alloc_bytes(buffer_bytes(*w));
  w->flags = WIN_NEW;
  for (int cell = 0; cell < rows * cols; ++cell) {
    w->cells[2 * cell] = BLKBUF[0];
    w->cells[2 * cell + 1] = BLKBUF[1];
  }
  LOADVECT(w);
  check_after_change();
}

void NCREATE_W(std::int16_t row, std::int16_t col, std::int16_t rows, std::int16_t cols, WINPOS* name) {
  CREATE_W(row, col, rows, cols);
  WINPTR->name = name;
  // Both fields 0 mean that no position is saved. The left edge is kept plus one so that the
  // screen's top left corner is stored as 1 and 0 and differs from that.
  if (name != nullptr && (name->left_plus_one != 0 || name->top != 0)) {
    WINPTR->left = static_cast<std::int16_t>(name->left_plus_one - 1);
    WINPTR->top = name->top;
  }
}

void DELETE_W() {
  if (WINBASE == nullptr) ABORT_MESS("Window Stack Underflow");
  FLUSHLN();
  WINREC* w = WINPTR;
  if (only_live_window(w)) {
    // Windows still going are freed (and their cells restored) first.
    FLUSHSCR();
    RESETSCR();
    RAW_OFF();
    // Released only now, because the flushes above may still read this record and its cells.
    runtime::free_block(w->cells);
    runtime::free_block(w->status_line);
    runtime::free_block(w);
    WINBASE = WINPTR = nullptr;
    LOADVECT(nullptr);
    return;
  }
  w->flags = WIN_GOING;
  // Deleting the bottom window under others: the top one becomes current.
  WINREC* below = live_window_below(w);
  if (below == nullptr) {
    for (WINREC* v = WINBASE; v != nullptr; v = v->next) {
      if (!(v->flags & WIN_GOING)) below = v;
    }
  }
  WINPTR = below;
  LOADVECT(WINPTR);
  ON_DELETE = 1;
  check_after_change();
}

// Ignores a write without a window, outside the buffer or to a missing status line. With no
// creation pending, the first write to a row opens it: another open row is sent, deleted windows
// are taken off the screen, and the row is saved for FLUSHLN to compare with. Later writes to the
// same row only store.
void POKE_W(std::int16_t row, std::int16_t col, std::int16_t attr, std::int16_t ch) {
  WINREC* w = WINPTR;
  if (w == nullptr || row < 0 || row > std::min<int>(w->rows, kVectorRows) || col < 1) return;
  if (row == 0 ? (w->status_line == nullptr || col > kLineCells) : col > w->row_bytes / 2) return;
  if (ON_CREATE == 0) {
    if (open_line != -1 && open_line != row) FLUSHLN();
    if (ON_DELETE == 1) FLUSHSCR();
    if (open_line == -1) {
      open_line = row;
      // Read after the flushes above, as FLUSHSCR reloads DVECT.
      const std::uint8_t* cells = DVECT[static_cast<std::size_t>(row)];
      line_snapshot.assign(cells, cells + (row == 0 ? kLineBytes : WINPTR->row_bytes));
    }
  }
  // Two bytes a cell from column 1: column 5 is at offset 8.
  std::uint8_t* cell = DVECT[static_cast<std::size_t>(row)] + 2 * (col - 1);
  cell[0] = static_cast<std::uint8_t>(ch);
  cell[1] = static_cast<std::uint8_t>(attr);
}

void FLUSHLN() {
  if (open_line == -1) return;
  const int line = open_line;
  // Closed before the early returns below, so that no later line is compared with this snapshot.
  open_line = -1;
  const WINREC* w = WINPTR;
  if (w == nullptr) return;
  const std::uint8_t* cells = DVECT[static_cast<std::size_t>(line)];
  const int screen_row = line == 0 ? kStatusScreenRow : w->top + line - 1;
  const int left = line == 0 ? 0 : w->left;
  const int count = line == 0 ? kLineCells : w->row_bytes / 2;
  // Parts of a window may lie outside the composed rows; the buffer keeps their cells, but nothing
  // is sent.
  if (cells == nullptr || screen_row < 0 || screen_row >= kComposedRows) return;
  const auto snapshot_cells = static_cast<int>(line_snapshot.size() / 2);
  for (int k = 0; k < count; ++k) {
    const int column = left + k;
    if (column < 0 || column >= kLineCells || k >= snapshot_cells) continue;
    if (cells[2 * k] == line_snapshot[2 * k] && cells[2 * k + 1] == line_snapshot[2 * k + 1]) continue;
    SUBPOKE(static_cast<std::int16_t>(screen_row), static_cast<std::int16_t>(column), cells[2 * k + 1], cells[2 * k]);
  }
}

void FLUSHSCR() {
  FLUSHLN();
  // With no change to the stack, the line flush was enough.
  if (ON_DELETE == 0 && ON_CREATE == 0 && ON_STATUS == 0) return;
  std::uint8_t before[kLineBytes];
  std::uint8_t after[kLineBytes];
  for (int r = 0; r < kComposedRows; ++r) {
    if (!mark_windows_on_row(r)) continue;
    compose_row(r, before, after);
    // Zero bytes differ from a blank cell (0x20, index 1), so blanks are sent as well.
    if (full_repaint) std::memset(before, 0, kLineBytes);
    for (int k = 0; k < kLineCells; ++k) {
      if (after[2 * k] == before[2 * k] && after[2 * k + 1] == before[2 * k + 1]) continue;
      SUBPOKE(static_cast<std::int16_t>(r), static_cast<std::int16_t>(k), after[2 * k + 1], after[2 * k]);
    }
  }
  ON_CREATE = ON_DELETE = ON_STATUS = 0;
  full_repaint = false;
  // Comes after the last row, since the picture before is read from the going windows' buffers.
  // FREE_W can change WINPTR, hence the reload that follows.
  free_going_windows();
  LOADVECT(WINPTR);
  if (SYSATROW != -1) {
    MOVETO(SYSATROW, SYSATCOL);
    SYSATROW = SYSATCOL = -1;
  }
  check_after_change();
}

// Unlinks a record, saves its position under its name for a later NCREATE_W and frees it. If it
// was current, the window below takes over, or the new bottom window when there is none below.
void FREE_W(WINREC* w) {
  if (w == WINBASE) {
    WINBASE = w->next;
    if (WINPTR == w) WINPTR = WINBASE;
  } else {
    WINREC* below = window_below(w);
    if (below != nullptr) below->next = w->next;
    if (WINPTR == w) WINPTR = below;
  }
  if (w->name != nullptr) {
    const bool off_screen = w->display_rows + w->top <= 0 || w->left > kLineCells ||
                            w->display_row_bytes / 2 + w->left < 0 || w->top >= kComposedRows;
    // A window found off the screen saves 0 and 0, which NCREATE_W reads as no position, so it
    // opens again where its caller asks. Otherwise left 9 and top 4 are saved as 10 and 4.
    w->name->left_plus_one = off_screen ? std::int8_t{0} : static_cast<std::int8_t>(w->left + 1);
    w->name->top = off_screen ? std::int8_t{0} : static_cast<std::int8_t>(w->top);
  }
  free_buffers_and_record(w);
}

void REDRAWS() {
  CURSOR(0);
  for (WINREC* w = WINBASE; w != nullptr; w = w->next) {
    // Marking the windows new makes mark_windows_on_row report the rows they cover; FLUSHSCR would
    // otherwise skip those without a change.
    if (!(w->flags & WIN_GOING)) w->flags |= WIN_NEW;
  }
  full_repaint = true;
  ON_CREATE = 1;
  platform::forget_screen();
  FLUSHSCR();
  CURSOR(RESETCURS);
}

// Puts a copy directly above the current window, which must exist, makes it current and returns
// the original. Both records then share one cell buffer. The caller has to mark the original
// WIN_BORROWED or give the copy its own buffer, or the cells would be freed twice.
WINREC* LN_W() {
  FLUSHLN();
  WINREC* former = WINPTR;
  WINREC* copy = copy_record(*former);
  copy->next = former->next;
  former->next = copy;
  WINPTR = copy;
  LOADVECT(copy);
  ON_CREATE = 1;  // a record was created: the change is shown by the next full flush
  return former;
}

// Moves the window by an offset by replacing its record: the old one stays at the old place as
// going, and a copy with the same cells is new at the shifted place. The next full flush then
// sends only the difference.
void MV_W(std::int16_t rows, std::int16_t cols) {
  if (rows == 0 && cols == 0) return;
  if (WINPTR == nullptr) return;
  // Shows pending changes first, so that the old record matches the screen when it stands in the
  // picture before.
  FLUSHSCR();
  WINREC* former = LN_W();
  former->flags = WIN_GOING | WIN_BORROWED;
  // Otherwise FREE_W would save the position from before the move under the name.
  former->name = nullptr;
  mark_new(WINPTR);
  WINPTR->top = static_cast<std::int16_t>(WINPTR->top + rows);
  WINPTR->left = static_cast<std::int16_t>(WINPTR->left + cols);
  check_after_change();
}

std::int16_t SEL_W(WINPOS* name) {
  FLUSHLN();
  for (WINREC* w = WINBASE; w != nullptr; w = w->next) {
    // Names match by address, not content. Going records are skipped because TOP_W leaves the old
    // record, with the same name, in the list until the next flush.
    if (w->name == name && !(w->flags & WIN_GOING)) {
      WINPTR = w;
      LOADVECT(w);
      return 1;
    }
  }
  return 0;
}

// Raises a window by adding a copy at the end of the list, while the old record stays in place as
// going and lends its cells. If no window has the name, it returns 0 and the current window stays,
// though SEL_W has already flushed the open line.
std::int16_t TOP_W(WINPOS* name) {
  if (WINPTR != nullptr && WINPTR->name == name) return 1;
  if (!SEL_W(name)) return 0;
  WINREC* found = WINPTR;
  WINREC* copy = copy_record(*found);
  copy->next = nullptr;
  top_window()->next = copy;
  // A window raised before it was shown stays out of the picture before.
  found->flags = static_cast<std::uint16_t>((found->flags & (WIN_NEW | WIN_STATUS_NEW)) | WIN_GOING | WIN_BORROWED);
  mark_new(copy);
  WINPTR = copy;
  LOADVECT(copy);
  ON_CREATE = 1;
  check_after_change();
  return 1;
}

// Gives the current window a second cell buffer, so that writes up to the next full flush change
// the copy while the old cells remain as the picture before. With a creation already pending it
// does nothing.
void DUP_W() {
  if (ON_CREATE == 1 || WINPTR == nullptr) return;
  FLUSHLN();
  WINREC* former = LN_W();
  WINREC* copy = WINPTR;
  copy->cells = alloc_bytes(buffer_bytes(*former));
  std::memcpy(copy->cells, former->cells, buffer_bytes(*former));
  // Not marked as borrowed: this record still owns the old buffer, and FREE_W releases both.
  former->flags = WIN_GOING;
  mark_new(copy);
  LOADVECT(copy);
  check_after_change();
}

namespace screen {

// Adds a blank status line to the current window. Returns true only if that window is not marked
// new, in which case ON_STATUS asks for a full flush. A new window gives false, as its pending
// creation will show the line anyway.
bool give_status_line() {
  WINREC* w = WINPTR;
  if (w == nullptr || w->status_line != nullptr) return false;
  FLUSHLN();
  w->status_line = alloc_bytes(kLineBytes);
  std::memcpy(w->status_line, BLKBUF.data(), kLineBytes);
  LOADVECT(w);
  w->flags |= WIN_STATUS_NEW;
  if (w->flags & WIN_NEW) return false;
  ON_STATUS = 1;
  return true;
}

// Drops the whole stack without drawing. Records are released directly and not through FREE_W, so
// no positions are saved under their names.
void discard_window_stack() {
  WINREC* w = WINBASE;
  while (w != nullptr) {
    WINREC* next = w->next;
    free_buffers_and_record(w);
    w = next;
  }
  WINBASE = WINPTR = nullptr;
  DVECT.fill(nullptr);
  ON_CREATE = ON_DELETE = ON_STATUS = 0;
  SYSATROW = SYSATCOL = -1;
  open_line = -1;
  full_repaint = false;
}

}  // namespace screen
