// The platform library: the stand-in for DOS and the PC BIOS on Linux.
// Its parts live in files of their own; this unit only anchors the target.
namespace platform {}
