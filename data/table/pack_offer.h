// The question after a delete whether to pack the table now.
#pragma once

namespace data {

// Asks "Do you want to PACK the file?" in a one-row window on the 24th
// screen line, the answer preset to yes; the window is gone again
// afterwards. True for yes.
bool offer_pack();

}  // namespace data
