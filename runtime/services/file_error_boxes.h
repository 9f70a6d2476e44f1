// Fatal-error boxes for a file that another program holds or that cannot be
// reached. Each shows a framed box in the middle of the screen and waits for
// Enter; neither ends the program or retries: the caller decides.
#pragma once

// " NAME is in use elsewhere.", NAME being the part of `path` after its last
// '/' in upper case; "Please try again later."
void LOCKED_FILE(const char* path);

// " NAME could not be accessed." with the whole name in upper case; "Please
// check your directory permissions."
void NO_ACCESS(const char* name);
