// The block device list of sys; see drives_block_devices.h.
#include "system/drives_block_devices.h"

#include "system/drives_mount_info.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <fstream>
#include <string_view>

namespace kivrano {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kScsiTypeOptical = "5";
constexpr std::string_view kMmcTypeSdCard = "SD";

// The first line of a sys attribute file without its line end; empty when it cannot be read.
std::string ReadAttribute(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line))
        return {};
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
        line.pop_back();
    return line;
}

bool IsNameWithNumber(std::string_view component, std::string_view prefix)
{
    if (component.size() <= prefix.size() || component.substr(0, prefix.size()) != prefix)
        return false;
    return std::all_of(component.begin() + prefix.size(), component.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// The folders of `folder` in name order; with links when asked.
std::vector<fs::path> SortedEntries(const fs::path& folder, bool withLinks)
{
    std::vector<fs::path> entries;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::error_code ignored;
        if (withLinks || !it->is_symlink(ignored))
            entries.push_back(it->path());
    }
    std::sort(entries.begin(), entries.end());
    return entries;
}

// Reads the device number and the size of the disk or partition in `folder`.
bool ReadDeviceNumber(const fs::path& folder, BlockDevice& device)
{
    const std::string size = ReadAttribute(folder / "size");
    std::uint64_t sectors = 0;
    const auto [end, error] = std::from_chars(size.data(), size.data() + size.size(), sectors);
    device.sectors = error == std::errc() && end == size.data() + size.size() ? sectors : 0;
    return ParseDeviceNumber(ReadAttribute(folder / "dev"), device.major, device.minor);
}

void AddPartitions(const fs::path& diskFolder, const BlockDevice& disk,
                   std::vector<BlockDevice>& devices)
{
    for (const fs::path& entry : SortedEntries(diskFolder, false)) {
        BlockDevice partition = disk;
        partition.name = entry.filename().string();
        std::error_code error;
        if (partition.name.rfind(disk.name, 0) == 0 && fs::is_directory(entry, error) &&
            ReadDeviceNumber(entry, partition))
            devices.push_back(std::move(partition));
    }
}

}  // namespace

DriveBus BusOfDevicePath(const std::string& devicePath)
{
    DriveBus bus = DriveBus::Other;
    for (const fs::path& component : fs::path(devicePath)) {
        const std::string name = component.string();
        if (IsNameWithNumber(name, "usb"))
            bus = DriveBus::Usb;
        else if (IsNameWithNumber(name, "fw"))
            bus = DriveBus::Ieee1394;
    }
    return bus;
}

std::vector<BlockDevice> ListBlockDevices(const std::string& sysRoot)
{
    std::vector<BlockDevice> devices;
    std::error_code error;
    const fs::path root = fs::canonical(sysRoot, error);
    if (error)
        return devices;
    for (const fs::path& link : SortedEntries(root / "block", true)) {
        const fs::path folder = fs::canonical(link, error);
        BlockDevice disk;
        disk.name = disk.disk = link.filename().string();
        if (error || !ReadDeviceNumber(folder, disk))
            continue;
        disk.removable = ReadAttribute(folder / "removable") == "1";
        const std::string type = ReadAttribute(folder / "device" / "type");
        disk.optical = type == kScsiTypeOptical;
        disk.sdCard = type == kMmcTypeSdCard;
        disk.bus = BusOfDevicePath(folder.lexically_relative(root).string());
        devices.push_back(disk);
        AddPartitions(folder, disk, devices);
    }
    return devices;
}

bool CountsAsUsbDrive(const BlockDevice& device)
{
    return !device.optical && (device.removable || device.sdCard || device.bus != DriveBus::Other);
}

}  // namespace kivrano
