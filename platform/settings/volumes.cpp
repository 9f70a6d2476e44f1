/*
 * Builds the list of mounted volumes by parsing the kernel's mount table line by line, then adds
 * label and removable flag to those whose source is under /dev/. Labels are matched by resolving
 * both the label links and the mount sources to real device paths. Finding the volume that holds a
 * path starts from the path's device number and uses mount points to choose between several mounts
 * of it. Nothing is cached: each call to mounted() or holding() reads the table again, so a stick
 * plugged in meanwhile is seen.
 */
#include "platform/settings/volumes.h"

#include <dirent.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

#include <charconv>
#include <map>
#include <sstream>

#include "platform/files/whole_file.h"

namespace platform {
namespace {

constexpr const char* kMountTable = "/proc/self/mountinfo";
constexpr const char* kLabelFolder = "/dev/disk/by-label";
constexpr const char* kBlockDevices = "/sys/dev/block/";
// Where desktops mount removable media for their user.
constexpr std::string_view kRemovableMountFolders[] = {"/media", "/run/media"};

// Splits at runs of blanks, so no field is empty. The views point into `line`, whose characters
// must outlive them.
std::vector<std::string_view> fields_of(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && line[at] == ' ') ++at;
    const std::size_t start = at;
    while (at < line.size() && line[at] != ' ') ++at;
    if (at > start) fields.push_back(line.substr(start, at - start));
  }
  return fields;
}

// The value 0 to 15, or -1 for a character that is no hex digit; unescaped_name uses the sign as
// its validity test.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool is_octal(char c) { return c >= '0' && c <= '7'; }

std::optional<std::string> real_path(const std::string& path) {
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return std::nullopt;
  return std::string(resolved);
}

std::optional<std::string> first_line_of(const std::string& path) {
  const Result<std::string> content = read_whole_file(path);
  if (!content.ok()) return std::nullopt;
  // Without a newline, find gives npos and substr takes the whole content. A flag file holding "1"
  // and a newline gives "1", which removable_device compares exactly.
  return content.value().substr(0, content.value().find('\n'));
}

// Disk labels by the real path of their device.
std::map<std::string, std::string> labels_by_device() {
  std::map<std::string, std::string> labels;
  DIR* folder = ::opendir(kLabelFolder);
  // A missing label folder means no labels, not a failure; volumes are then listed with empty
  // ones.
  if (folder == nullptr) return labels;
  while (const dirent* entry = ::readdir(folder)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    // Each entry is a link named after the label, so resolving it gives the device as key. An
    // entry that does not resolve is skipped; if two labels lead to one device, the one read last
    // stays.
    if (auto device = real_path(std::string(kLabelFolder) + "/" + name)) labels[*device] = unescaped_name(name);
  }
  ::closedir(folder);
  return labels;
}

// The block device's removable flag; a partition has it on its disk, the
// folder above it in sysfs.
bool removable_device(std::uint64_t device_number) {
  const std::string folder = std::string(kBlockDevices) + std::to_string(major(device_number)) + ":" +
                             std::to_string(minor(device_number));
  // The device's own flag is tried first. For partition 8:17 that file does not exist, and
  // "8:17/../removable" is read instead: the kernel follows the 8:17 link before it applies "..",
  // so this lands in the disk's folder. Shortening the path as text would break that.
  for (const std::string& flag : {folder + "/removable", folder + "/../removable"}) {
    if (auto value = first_line_of(flag)) return *value == "1";
  }
  return false;
}

bool mounted_where_media_go(const std::string& mount_point) {
  for (std::string_view folder : kRemovableMountFolders) {
    // The size test leaves out a file system mounted on /media itself; /media/stick counts.
    if (path_is_within(mount_point, folder) && mount_point.size() > folder.size()) return true;
  }
  return false;
}

class SystemVolumes final : public Volumes {
 public:
  std::vector<MountedVolume> mounted() const override {
    std::vector<MountedVolume> volumes;
    const Result<std::string> table = read_whole_file(kMountTable);
    // An unreadable mount table looks the same to callers as one with no volumes.
    if (!table.ok()) return volumes;
    const std::map<std::string, std::string> labels = labels_by_device();
    std::istringstream lines(table.value());
    std::string line;
    while (std::getline(lines, line)) {
      std::optional<MountedVolume> volume = parse_mountinfo_line(line);
      if (!volume) continue;
      // Sources such as "tmpfs" or "proc" are no device paths, so these volumes keep an empty
      // label and are not removable.
      if (volume->source.starts_with("/dev/")) {
        if (auto device = real_path(volume->source)) {
          if (auto found = labels.find(*device); found != labels.end()) volume->label = found->second;
        }
        // The mount point is a second sign of a removable medium: a disk whose flag reads 0 still
        // counts when it is mounted below /media or /run/media.
        volume->removable = removable_device(volume->device_number) || mounted_where_media_go(volume->mount_point);
      }
      volumes.push_back(std::move(*volume));
    }
    return volumes;
  }

  std::optional<MountedVolume> holding(const std::string& path) const override {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;
    // Links are resolved first, because mount points are compared with the path as text.
    const std::string where = real_path(path).value_or(path);
    std::optional<MountedVolume> best;
    for (MountedVolume& volume : mounted()) {
      if (volume.device_number != static_cast<std::uint64_t>(info.st_dev)) continue;
      // Of several mounts of one file system, the one the path lies under.
      const bool under = path_is_within(where, volume.mount_point);
      // The first mount with the right device number is taken even if the path is not under it, so
      // there is an answer whenever one matches. A mount the path lies under then replaces one it
      // does not, and a deeper one replaces a shallower: with /mnt and /mnt/usb on one device,
      // /mnt/usb/a gets /mnt/usb (8 characters against 4).
      if (!best || (under && (!path_is_within(where, best->mount_point) ||
                              volume.mount_point.size() > best->mount_point.size()))) {
        best = std::move(volume);
      }
    }
    return best;
  }

  std::optional<std::uint64_t> bytes_free(const std::string& path) const override {
    struct statvfs info {};
    if (::statvfs(path.c_str(), &info) != 0) return std::nullopt;
    // f_bavail leaves out blocks reserved for root and counts in units of f_frsize. It is widened
    // before the multiplication so that the product is formed in 64 bits.
    return static_cast<std::uint64_t>(info.f_bavail) * info.f_frsize;
  }
};

}  // namespace

std::shared_ptr<const Volumes> system_volumes() {
  // Built on the first call and shared by later callers; initialising a local static is
  // thread-safe.
  static const std::shared_ptr<const Volumes> volumes = std::make_shared<SystemVolumes>();
  return volumes;
}

std::optional<MountedVolume> parse_mountinfo_line(std::string_view line) {
  // "36 35 98:0 /mnt1 /mnt/parent rw,noatime master:1 - ext3 /dev/root rw"
  const std::vector<std::string_view> fields = fields_of(line);
  if (fields.size() < 7) return std::nullopt;
  // Six fixed fields come first, then any number of optional ones up to a lone "-". In the sample
  // line field 6 is "master:1" and the separator is field 7, so the type is field 8 and the source
  // field 9. If there is no "-", the search ends at fields.size() and the next test rejects the
  // line.
  std::size_t separator = 6;
  while (separator < fields.size() && fields[separator] != "-") ++separator;
  if (separator + 2 >= fields.size()) return std::nullopt;

  const std::string_view numbers = fields[2];
  const std::size_t colon = numbers.find(':');
  if (colon == std::string_view::npos) return std::nullopt;
  unsigned major_number = 0;
  unsigned minor_number = 0;
  const auto major_end = std::from_chars(numbers.data(), numbers.data() + colon, major_number);
  const auto minor_end = std::from_chars(numbers.data() + colon + 1, numbers.data() + numbers.size(), minor_number);
  // An empty half, as in "98:", or one that does not start with a digit or is too large makes the
  // line invalid.
  if (major_end.ec != std::errc() || minor_end.ec != std::errc()) return std::nullopt;

  MountedVolume volume;
  // makedev packs the pair the way st_dev does, which lets holding() compare the two directly.
  volume.device_number = makedev(major_number, minor_number);
  volume.mount_point = unescaped_name(fields[4]);
  volume.type = std::string(fields[separator + 1]);
  volume.source = unescaped_name(fields[separator + 2]);
  return volume;
}

std::string unescaped_name(std::string_view escaped) {
  std::string name;
  for (std::size_t at = 0; at < escaped.size(); ++at) {
    const char c = escaped[at];
    // An escape needs three characters after the backslash; a shorter or malformed one is copied
    // as it stands. "\x20" gives 2 * 16 + 0 = 32, a blank.
    if (c == '\\' && at + 3 < escaped.size() && escaped[at + 1] == 'x' && hex_digit(escaped[at + 2]) >= 0 &&
        hex_digit(escaped[at + 3]) >= 0) {
      name += static_cast<char>(hex_digit(escaped[at + 2]) * 16 + hex_digit(escaped[at + 3]));
      at += 3;
    } else if (c == '\\' && at + 3 < escaped.size() && is_octal(escaped[at + 1]) && is_octal(escaped[at + 2]) &&
               is_octal(escaped[at + 3])) {
      // "\040" gives 0 * 64 + 4 * 8 + 0 = 32, a blank too.
      name += static_cast<char>((escaped[at + 1] - '0') * 64 + (escaped[at + 2] - '0') * 8 + (escaped[at + 3] - '0'));
      at += 3;
    } else {
      name += c;
    }
  }
  return name;
}

bool path_is_within(std::string_view path, std::string_view folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
  if (folder == "/") return path.starts_with('/');
  if (!path.starts_with(folder)) return false;
  // The character after the prefix must be a slash, or "/mediabox" would count as inside "/media".
  return path.size() == folder.size() || path[folder.size()] == '/';
}

}  // namespace platform
