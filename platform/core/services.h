// The services a program runs on, in one record: the file system, the
// display, the keyboard, the processes it starts, the printer, the clock and
// the pause of retry loops. Each library reads its own slot through its
// accessor (file_system(), current_display(), key_source(), processes(),
// printer(), clock(), pause()); an empty slot is the real service. Tests
// put replacements in place with ServicesInPlace, and reset_platform()
// (platform/devices/platform_reset.h) empties every slot.
#pragma once

namespace platform {

class FileSystem;
class Display;
class KeySource;
class Processes;
class Printer;
class Clock;
class Pause;

// The replacements in use; each is owned by whoever put it there.
struct Services {
  FileSystem* files = nullptr;
  Display* display = nullptr;
  KeySource* keys = nullptr;
  Processes* processes = nullptr;
  Printer* printer = nullptr;
  const Clock* clock = nullptr;
  Pause* pause = nullptr;
};

// The record of the process.
Services& services();

// Puts the slots `replacement` fills in place for the object's lifetime,
// and the services that were in use back at its end.
class ServicesInPlace {
 public:
  explicit ServicesInPlace(const Services& replacement);
  ~ServicesInPlace();
  ServicesInPlace(const ServicesInPlace&) = delete;
  ServicesInPlace& operator=(const ServicesInPlace&) = delete;

 private:
  Services previous_;
};

}  // namespace platform
