// A file size limit (ulimit -f) is a write error like a full disk. The
// signal the system sends at the limit, SIGXFSZ, would end the program on
// the spot, leaving its work files behind and the terminal in disorder; it
// is ignored instead, so the write that passes the limit fails with EFBIG
// ("File too large") and the program tells it as it tells any failed write.
// Programs it starts get the signal's default again (spawn.h).
#pragma once

namespace platform {

// Called first thing by every program and tool that writes files.
void ignore_file_size_signal();

}  // namespace platform
