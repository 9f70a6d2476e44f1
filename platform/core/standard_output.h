// What a program wrote on standard output must have arrived before it ends
// as if it had: a full disk, a file size limit or a device that takes
// nothing make the writes fail, and the C library only keeps that in the
// stream's error flag, which no one looks at unless asked.
#pragma once

#include <cstdio>
#include <string_view>

namespace platform {

// Writes what `out` holds buffered; false when that, or any earlier write
// to `out`, failed (the reason is then told on standard error as
// "PROGRAM: write error: REASON").
bool output_arrived(std::string_view program, std::FILE* out = stdout);

// Flushes and closes `out` at the end of a program. The exit status to end
// with: `status`, or 1 when what was written did not arrive (told as above)
// and `status` was 0.
int close_standard_output(std::string_view program, int status, std::FILE* out = stdout);

}  // namespace platform
