// Keyboard mode switches of the window stack and chaining. The keyboard is
// read through the BIOS stand-in of the platform, which keeps the terminal
// in its raw mode all along, so they do nothing.
#pragma once

void RAW_ON();   // the first window was created, or a program start failed
void RAW_OFF();  // the last window was deleted, or a program is chained
