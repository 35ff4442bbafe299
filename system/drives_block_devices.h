// The block devices of <sys>/block with what the USB drive lookup needs to know of their disks:
// the removable flag, the bus the disk hangs on, and whether it is an optical drive.
//
// <sys>/block/<disk> is a link into <sys>/devices; the path it leads to names every device
// between the computer and the disk, so a disk behind a USB host ("usb1", "usb2", ...) or a
// FireWire node ("fw0", "fw1", ...) is on that bus. Partitions are the folders inside the disk's
// folder that carry a "dev" file; they share the facts of their disk.
//
// The disk's "device" link leads to the device that carries it: a SCSI device, whose "type" is a
// number (5 for an optical drive), or a memory card of the MMC driver, whose "type" is "SD" for
// an SD card and "MMC" for a soldered eMMC (the system disk of many small computers). The MMC
// driver never sets the removable flag, and a card reader on the PCI bus is on no USB path, so
// an SD card is known by its type alone.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kivrano {

enum class DriveBus { Other, Usb, Ieee1394 };

struct BlockDevice {
    std::string name;  // "sdb" for a disk, "sdb1" for one of its partitions
    std::string disk;  // the disk's name, the same as name for a disk
    unsigned major = 0;
    unsigned minor = 0;
    bool removable = false;  // the disk's removable flag
    bool optical = false;    // a CD, DVD or Blu-ray drive (SCSI device type 5)
    bool sdCard = false;     // a memory card of the MMC driver of type "SD"
    DriveBus bus = DriveBus::Other;
    std::uint64_t sectors = 0;  // the size of this disk or partition in 512-byte sectors
};

// Every disk and partition under <sysRoot>/block, disks in name order, each followed by its
// partitions in name order. Entries whose "dev" file is missing or malformed are left out;
// an unreadable folder gives no entries.
std::vector<BlockDevice> ListBlockDevices(const std::string& sysRoot);

// True when a file system on this device is a USB drive: removable, an SD card, or on a USB or
// IEEE 1394 bus, and not an optical drive.
bool CountsAsUsbDrive(const BlockDevice& device);

// The bus named by a device path below <sys>/devices (relative to the sys root).
DriveBus BusOfDevicePath(const std::string& devicePath);

}  // namespace kivrano
