// The mounted file systems, as DOS saw its disks: which one holds a
// directory, its volume label, whether it sits on a removable medium, and
// how much room is left on it. The system's answers come from the mount
// table (/proc/self/mountinfo), the disk labels (/dev/disk/by-label) and the
// block devices' removable flags (/sys/dev/block); tests give fixed ones.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct MountedVolume {
  std::uint64_t device_number = 0;  // st_dev of every file on it
  std::string source;               // the device or source named in the mount table ("/dev/sdb1")
  std::string mount_point;          // where it is mounted
  std::string type;                 // file system type ("vfat", "exfat", "ext4")
  std::string label;                // its volume label, empty when it has none
  bool removable = false;           // on a removable medium (a stick, a card, a diskette)
};

class Volumes {
 public:
  virtual ~Volumes() = default;
  // Every mounted file system, in the order of the mount table.
  virtual std::vector<MountedVolume> mounted() const = 0;
  // The file system holding the existing file or directory `path`.
  virtual std::optional<MountedVolume> holding(const std::string& path) const = 0;
  // The bytes an ordinary user may still write on the file system holding `path`.
  virtual std::optional<std::uint64_t> bytes_free(const std::string& path) const = 0;
};

// The volumes of this machine.
std::shared_ptr<const Volumes> system_volumes();

// One line of /proc/self/mountinfo read into a volume (label and removable
// flag not filled in), or nothing for a line that is not one.
std::optional<MountedVolume> parse_mountinfo_line(std::string_view line);

// A name as the system escapes it in the mount table ("\040" for a blank)
// or in /dev/disk/by-label ("\x20"), with the escapes undone.
std::string unescaped_name(std::string_view escaped);

// Whether `path` is `folder` or lies inside it (whole path parts compared).
bool path_is_within(std::string_view path, std::string_view folder);

}  // namespace platform
