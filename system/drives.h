// The USB drive the photo import reads from. Linux has no drive letters, so the program gives
// them out itself: the mounted file systems of block devices that are removable, SD cards, or
// sit on a USB or IEEE 1394 (FireWire) bus are the USB drives. With a letters file (the
// station's ini/laufwerke.txt) each file system keeps the letter it got when it was first seen
// (drives_letters.h); without one, or with one that cannot be read, they get the letters D, E,
// F, ... in the byte order of their mount paths. Optical drives never count. Letters beyond Z are
// not given; those drives are left out. Sticks come and go, so every call looks at the system
// again.
//
// The lookups read <proc>/self/mountinfo, <sys>/block and <dev>/disk; SystemRoots names the roots
// and the letters file so that tests can run them on trees of their own. Nothing here changes the
// current directory, and nothing throws: an unreadable or malformed system file counts as "no
// drives".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kivrano {

struct SystemRoots {
    std::string proc = "/proc";
    std::string sys = "/sys";
    std::string dev = "/dev";  // disk/by-uuid and disk/by-label name the file systems
    std::string letters;       // the file that keeps the letters; empty: letters by mount path
    // With a letters file: the excluded letters of the settings (any text, as UsbDriveLetter
    // reads it), which are never handed to a file system seen for the first time.
    std::string excluded;
};

inline constexpr char kFirstUsbDriveLetter = 'D';
inline constexpr char kLastUsbDriveLetter = 'Z';

struct UsbDrive {
    char letter = 0;
    std::string mountPath;  // where the drive's file system is mounted, decoded
    std::string device;     // the block device's name in sys, e.g. "sdb1"
    std::string identity;   // what the file system is known by, e.g. "UUID=2C4B-91F0"
};

// The USB drives that are mounted right now, in letter order (D first), at most D to Z.
std::vector<UsbDrive> UsbDrives(const SystemRoots& roots = {});

// The letter of the first usable USB drive whose letter is not excluded, or 0 when there is
// none. Only the letters A to Z of `excluded` count, upper-cased, so "e, f" and "EF" exclude the
// same drives. With a letters file these letters are also kept from new file systems, whatever
// roots.excluded says.
char UsbDriveLetter(std::string_view excluded, const SystemRoots& roots = {});

// True when `letter` (upper or lower case) stands for a mounted USB drive right now.
bool IsUsbDrive(char letter, const SystemRoots& roots = {});

// True when the drive of `letter` is a USB drive whose root folder can be listed; a drive that
// went away or whose file system no longer answers is not usable.
bool DriveUsable(char letter, const SystemRoots& roots = {});

// The mount path of the USB drive of `letter`; empty when the letter stands for none.
std::string UsbDriveRoot(char letter, const SystemRoots& roots = {});

// The letters that `excluded` excludes: its ASCII letters upper-cased, everything else dropped.
std::string ExcludedDriveLetters(std::string_view excluded);

}  // namespace kivrano
