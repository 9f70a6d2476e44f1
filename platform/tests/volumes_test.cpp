// The mount table read into volumes, the escapes of names, and whole path
// parts compared.
#include "platform/settings/volumes.h"

#include <sys/sysmacros.h>

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Volumes, MountTableLinesGiveDeviceNumberMountPointTypeAndSource) {
  const auto stick = parse_mountinfo_line(
      "95 29 8:17 / /media/ann/MY\\040STICK rw,nosuid,nodev,relatime shared:49 - vfat /dev/sdb1 rw,fmask=0022");
  ASSERT_TRUE(stick.has_value());
  EXPECT_EQ(stick->device_number, makedev(8, 17));
  EXPECT_EQ(stick->mount_point, "/media/ann/MY STICK");
  EXPECT_EQ(stick->type, "vfat");
  EXPECT_EQ(stick->source, "/dev/sdb1");

  // No field stands between the mount options and the lone "-" here, while the line above has
  // "shared:49" there, so type and source can only be found by counting from the "-".
  const auto no_optional_fields = parse_mountinfo_line("26 32 0:24 / /proc rw,relatime - proc proc rw");
  ASSERT_TRUE(no_optional_fields.has_value());
  EXPECT_EQ(no_optional_fields->mount_point, "/proc");
  EXPECT_EQ(no_optional_fields->type, "proc");

  EXPECT_FALSE(parse_mountinfo_line("").has_value());
  // Without the "-" nothing tells optional fields from the type, so the line gives no volume.
  EXPECT_FALSE(parse_mountinfo_line("26 32 0:24 / /proc rw,relatime proc proc rw").has_value());
  EXPECT_FALSE(parse_mountinfo_line("26 32 zero / /proc rw - proc proc rw").has_value());
}

TEST(Volumes, EscapesOfTheMountTableAndTheLabelFolderAreUndone) {
  // The escape ends after two hex digits: \x20 is the blank, and the 1 behind it stays text.
  EXPECT_EQ(unescaped_name("BACKUP\\x201"), "BACKUP 1");
  EXPECT_EQ(unescaped_name("MY\\040STICK"), "MY STICK");
  EXPECT_EQ(unescaped_name("a\\\\b"), "a\\\\b");
  // One hex digit makes no full escape, so the text stays as it is.
  EXPECT_EQ(unescaped_name("end\\x2"), "end\\x2");
}

TEST(Volumes, PathsAreWithinFoldersByWholeParts) {
  EXPECT_TRUE(path_is_within("/media/ann/STICK/sub", "/media/ann/STICK"));
  EXPECT_TRUE(path_is_within("/media/ann/STICK", "/media/ann/STICK/"));
  // A plain prefix test would accept this one, as "STICKY" begins with "STICK".
  EXPECT_FALSE(path_is_within("/media/ann/STICKY", "/media/ann/STICK"));
  EXPECT_TRUE(path_is_within("/anything", "/"));
}

TEST(Volumes, TheSystemNamesAVolumeForTheCurrentDirectory) {
  // This asks the running machine, so the checks accept any mount point that is not empty and any
  // amount of free space.
  const auto here = system_volumes()->holding(".");
  ASSERT_TRUE(here.has_value());
  EXPECT_FALSE(here->mount_point.empty());
  EXPECT_TRUE(system_volumes()->bytes_free(".").has_value());
}

}  // namespace
}  // namespace platform
