// The key legend: one line on the status line of the current window (shown
// on screen row 23) telling which keys do what, such as
// "^F1^ Help  ^Arrows^ Select  ^Enter^ Invoke  ^Esc^ Exit> SELECT ".
#pragma once

// Shows `legend` on the current window's status line, giving the window one
// when it has none. The line is blank in attribute index 5; the legend is
// written from column 2, a caret toggling the highlight (attribute index 2,
// else 5) and taking no cell; the text after the first ">" stands in
// attribute index 2 so that it ends in column 79 (columns are 1-based).
// Writing stops at column 80. Nothing happens without a current window.
void KEYS_W(const char* legend);
