// A made-up machine for the USB drive lookup: a proc tree with a mountinfo file and a sys tree
// with block devices, both in a temporary folder, plus a "media" folder for mount points.
#pragma once

#include "system/drives.h"
#include "tests/support/temp_folder.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace kivrano::test {

// Where a disk hangs, as the path below sys/devices up to its SCSI or block parent.
inline constexpr const char* kSataPath = "pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0";
inline constexpr const char* kUsbPath =
    "pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0";
inline constexpr const char* kUsbHubPath =
    "pci0000:00/0000:00:14.0/usb1/1-3/1-3.2/1-3.2:1.0/host7/target7:0:0/7:0:0:0";
inline constexpr const char* kUsbOpticalPath =
    "pci0000:00/0000:00:14.0/usb2/2-2/2-2:1.0/host9/target9:0:0/9:0:0:0";
inline constexpr const char* kFirewirePath =
    "pci0000:00/0000:00:1c.3/0000:04:00.0/fw1/fw1.0/host8/target8:0:0/8:0:0:0";
inline constexpr const char* kCardReaderPath = "platform/fe320000.mmc/mmc_host/mmc0/mmc0:aaaa";
// A card reader built into a notebook (a PCI Express device) and the soldered eMMC of a small
// computer, as the MMC driver lays them out.
inline constexpr const char* kPciCardReaderPath =
    "pci0000:00/0000:00:1c.0/0000:01:00.0/rtsx_pci_sdmmc.0/mmc_host/mmc0/mmc0:aaaa";
inline constexpr const char* kEmmcPath = "platform/soc/7824900.sdhci/mmc_host/mmc1/mmc1:0001";
inline constexpr const char* kVirtualPath = "virtual";

struct FixtureDisk {
    std::string name;
    unsigned major = 8;
    unsigned minor = 0;
    std::string parentPath;  // below sys/devices
    bool removable = false;
    std::vector<std::string> partitions;  // their minors follow the disk's
    // The "type" of the device that carries the disk: a SCSI type ("0" a disk, "5" an optical
    // drive) or an MMC card type ("SD", "MMC").
    const char* deviceType = "0";
    std::uint64_t sectors = 15630336;  // the size of the disk and of each partition
};

class DriveTree {
public:
    DriveTree()
    {
        std::filesystem::create_directories(folder_ / "proc/self");
        std::filesystem::create_directories(folder_ / "sys/block");
        std::filesystem::create_directories(Media());
        roots_.proc = folder_ / "proc";
        roots_.sys = folder_ / "sys";
    }

    const SystemRoots& Roots() const { return roots_; }
    std::string Media() const { return folder_ / "media"; }

    // The disk as sys shows it: devices/<parent>/block/<disk> with dev, removable, size and the
    // "device" link back to its parent, which carries the "type"; sys/block/<disk> links there.
    void AddDisk(const FixtureDisk& disk)
    {
        namespace fs = std::filesystem;
        const std::string relative = "devices/" + disk.parentPath + "/block/" + disk.name;
        const std::string folder = folder_ / ("sys/" + relative);
        const std::string parent = folder_ / ("sys/devices/" + disk.parentPath);
        fs::create_directories(folder);
        WriteBytes(folder + "/dev", Number(disk.major, disk.minor));
        WriteBytes(folder + "/removable", disk.removable ? "1\n" : "0\n");
        WriteBytes(folder + "/size", std::to_string(disk.sectors) + "\n");
        WriteBytes(parent + "/type", std::string(disk.deviceType) + "\n");
        std::error_code ignored;
        fs::create_directory_symlink("../../../" + fs::path(disk.parentPath).filename().string(),
                                     folder + "/device", ignored);
        fs::create_directories(folder + "/queue");  // a folder that is no partition
        unsigned minor = disk.minor;
        for (const std::string& partition : disk.partitions) {
            fs::create_directories(folder + "/" + partition);
            WriteBytes(folder + "/" + partition + "/dev", Number(disk.major, ++minor));
            WriteBytes(folder + "/" + partition + "/size", std::to_string(disk.sectors) + "\n");
        }
        fs::create_directory_symlink("../" + relative, folder_ / ("sys/block/" + disk.name),
                                     ignored);
    }

    // Letters kept in a letters file of the tree, with the file-system names of its dev folder.
    void KeepLetters()
    {
        std::filesystem::create_directories(folder_ / "dev/disk");
        roots_.dev = folder_ / "dev";
        roots_.letters = folder_ / "ini/laufwerke.txt";
        std::filesystem::create_directories(folder_ / "ini");
    }

    // A link of dev/disk/by-uuid or dev/disk/by-label (`kind`) named `name` to the device.
    void NameFileSystem(const std::string& kind, const std::string& name, const std::string& device)
    {
        const std::filesystem::path folder = folder_ / ("dev/disk/" + kind);
        std::filesystem::create_directories(folder);
        std::error_code ignored;
        std::filesystem::remove(folder / name, ignored);
        std::filesystem::create_symlink("../../" + device, folder / name, ignored);
    }

    // One mountinfo line; the mount point is written as given (escapes included).
    void Mount(const std::string& device, const std::string& mountPoint,
               const std::string& source = "/dev/sdx", const std::string& root = "/",
               const std::string& optional = "shared:1")
    {
        ++id_;
        mountInfo_ += std::to_string(id_) + " 1 " + device + " " + root + " " + mountPoint +
                      " rw,nosuid " + optional + (optional.empty() ? "" : " ") + "- vfat " +
                      source + " rw\n";
        WriteBytes(folder_ / "proc/self/mountinfo", mountInfo_);
    }

    // A mount point below media, made as a real folder; returns the path.
    std::string MountFolder(const std::string& name)
    {
        std::filesystem::create_directories(Media() + "/" + name);
        return Media() + "/" + name;
    }

    // Every mount goes (the next Mount starts a new table).
    void ClearMounts()
    {
        mountInfo_.clear();
        WriteBytes(folder_ / "proc/self/mountinfo", mountInfo_);
    }

    void WriteMountInfo(const std::string& text)
    {
        WriteBytes(folder_ / "proc/self/mountinfo", text);
    }

    std::string SysPath(const std::string& relative) const { return folder_ / ("sys/" + relative); }

private:
    static std::string Number(unsigned major, unsigned minor)
    {
        return std::to_string(major) + ":" + std::to_string(minor) + "\n";
    }

    TempFolder folder_;
    SystemRoots roots_;
    std::string mountInfo_;
    int id_ = 20;
};

}  // namespace kivrano::test
