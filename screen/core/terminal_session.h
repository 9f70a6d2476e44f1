// Start-up of an interactive program: the screen is shown on the terminal the
// program runs in, and keys are read from it.
#pragma once

namespace screen {

// Call first thing in main(). Sets the terminal up as the display (it is
// handed back on every way out, see platform/video/display.h) and makes its
// keyboard the key source of INCHAR, decoding the sequences its terminfo
// entry names, with terminal events (a resize) serviced while a key is
// awaited. When there is no usable terminal, writes "PROGRAM: reason" to the
// standard error stream and ends the program with exit code 1.
void start_on_terminal();

}  // namespace screen
