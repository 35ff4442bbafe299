// A made-up machine for the USB drive lookup: a proc tree with a mountinfo file and a sys tree
// with block devices, both in a temporary folder, plus a "media" folder for mount points.
#pragma once

#include "system/drives.h"
#include "tests/support/temp_folder.h"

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
inline constexpr const char* kVirtualPath = "virtual";

struct FixtureDisk {
    std::string name;
    unsigned major = 8;
    unsigned minor = 0;
    std::string parentPath;  // below sys/devices
    bool removable = false;
    std::vector<std::string> partitions;  // their minors follow the disk's
    const char* scsiType = "0";           // "5" for an optical drive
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

    void AddDisk(const FixtureDisk& disk)
    {
        namespace fs = std::filesystem;
        const std::string relative = "devices/" + disk.parentPath + "/block/" + disk.name;
        const std::string folder = folder_ / ("sys/" + relative);
        fs::create_directories(folder + "/device");
        WriteBytes(folder + "/dev", Number(disk.major, disk.minor));
        WriteBytes(folder + "/removable", disk.removable ? "1\n" : "0\n");
        WriteBytes(folder + "/device/type", std::string(disk.scsiType) + "\n");
        fs::create_directories(folder + "/queue");  // a folder that is no partition
        unsigned minor = disk.minor;
        for (const std::string& partition : disk.partitions) {
            fs::create_directories(folder + "/" + partition);
            WriteBytes(folder + "/" + partition + "/dev", Number(disk.major, ++minor));
        }
        std::error_code ignored;
        fs::create_directory_symlink("../" + relative, folder_ / ("sys/block/" + disk.name),
                                     ignored);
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
