// The checker of the window stack: the invariants that every operation keeps.
#include <set>
#include <string>
#include <vector>

#include "screen/core/window_stack.h"

namespace screen {
namespace {

constexpr std::uint16_t kKnownFlags = WIN_NEW | WIN_GOING | WIN_BORROWED | WIN_ON_ROW | WIN_STATUS_NEW;
// The walk stops at this many records, so that a cycle in the next links ends in a finding instead
// of an endless loop.
constexpr int kLongestStack = 10000;

std::string at(int index) { return "window " + std::to_string(index) + " from the bottom: "; }

}  // namespace

std::vector<std::string> check_window_stack() {
  std::vector<std::string> findings;
  if ((WINBASE == nullptr) != (WINPTR == nullptr)) findings.push_back("WINBASE and WINPTR disagree on an empty stack");

  std::vector<const WINREC*> stack;
  for (const WINREC* w = WINBASE; w != nullptr; w = w->next) {
    if (static_cast<int>(stack.size()) == kLongestStack) {
      findings.push_back("the stack does not end (a loop in the links)");
      // Nothing further is checked: with a loop the vector holds the same records over and over,
      // and the later checks would repeat their findings.
      return findings;
    }
    stack.push_back(w);
  }
  // Between a creation, deletion or new status line and the next full flush, records may rightly
  // carry flags, so the test for leftover flags waits until nothing is pending.
  const bool pending = ON_CREATE != 0 || ON_DELETE != 0 || ON_STATUS != 0;
  std::set<const std::uint8_t*> own_buffers;
  std::set<const std::uint8_t*> status_lines;
  for (const WINREC* w : stack) {
    // Owners are gathered in a pass of their own, since a borrowing record may come before the
    // owner of its cells in the walk.
    if (!(w->flags & WIN_BORROWED)) own_buffers.insert(w->cells);
    if (w->status_line != nullptr && !status_lines.insert(w->status_line).second) {
      findings.push_back("two windows share a status line");
    }
  }
  // An empty stack has no current window to look for, so it counts as found.
  bool current_found = WINPTR == nullptr;
  for (int i = 0; i < static_cast<int>(stack.size()); ++i) {
    const WINREC* w = stack[static_cast<std::size_t>(i)];
    if (w == WINPTR) current_found = true;
    if (w->rows < 1 || w->row_bytes < 2 || w->row_bytes % 2 != 0) findings.push_back(at(i) + "bad size");
    if (w->display_rows != w->rows || w->display_row_bytes != w->row_bytes) {
      findings.push_back(at(i) + "display size differs from buffer size");
    }
    if (w->cells == nullptr) findings.push_back(at(i) + "no cell buffer");
    if (w->flags & ~kKnownFlags) findings.push_back(at(i) + "unknown flags");
    if ((w->flags & WIN_BORROWED) && !(w->flags & WIN_GOING)) findings.push_back(at(i) + "borrowed but staying");
    if ((w->flags & WIN_BORROWED) && !own_buffers.count(w->cells)) {
      findings.push_back(at(i) + "borrowed buffers that no staying record owns");
    }
    // WIN_ON_ROW is exempt, being scratch of the full flush.
    if (!pending && (w->flags & ~WIN_ON_ROW) != 0) findings.push_back(at(i) + "flags left after a full flush");
  }
  if (!current_found) findings.push_back("WINPTR is not in the stack");
  if (WINPTR != nullptr && (WINPTR->flags & WIN_GOING)) findings.push_back("the current window is going");
  // The cell buffer begins with row 1, so entry 1 must equal the buffer pointer itself, and entry
  // 0 is null exactly when there is no status line.
  if (WINPTR != nullptr && (DVECT[0] != WINPTR->status_line || DVECT[1] != WINPTR->cells)) {
    findings.push_back("DVECT does not describe the current window");
  }
  return findings;
}

}  // namespace screen
