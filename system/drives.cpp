// USB drives and their letters; see drives.h.
#include "system/drives.h"

#include "system/drives_block_devices.h"
#include "system/drives_letters.h"
#include "system/drives_mount_info.h"

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <map>
#include <unordered_map>

namespace kivrano {

namespace {

constexpr std::string_view kDeviceFolder = "/dev/";

const BlockDevice* DeviceOfMount(const std::vector<BlockDevice>& devices, const MountEntry& mount)
{
    for (const BlockDevice& device : devices) {
        if (device.major == mount.major && device.minor == mount.minor)
            return &device;
    }
    // Some file systems (btrfs) report a device number of their own; their source still names
    // the block device.
    if (mount.source.rfind(kDeviceFolder, 0) != 0)
        return nullptr;
    const std::string_view name = std::string_view(mount.source).substr(kDeviceFolder.size());
    for (const BlockDevice& device : devices) {
        if (device.name == name)
            return &device;
    }
    return nullptr;
}

// A later mount on the same path covers an earlier one, which can then no longer be reached.
std::vector<MountEntry> ReachableMounts(std::vector<MountEntry> mounts)
{
    std::unordered_map<std::string, std::size_t> lastOnPath;
    for (std::size_t i = 0; i < mounts.size(); ++i)
        lastOnPath[mounts[i].mountPath] = i;
    std::vector<MountEntry> reachable;
    for (std::size_t i = 0; i < mounts.size(); ++i) {
        if (lastOnPath[mounts[i].mountPath] == i)
            reachable.push_back(std::move(mounts[i]));
    }
    return reachable;
}

// Of two mounts of one device, the drive is the one that shows the whole file system, else the
// first in path order.
bool BetterMount(const MountEntry& candidate, const UsbDrive& current, bool currentIsWhole)
{
    const bool candidateIsWhole = candidate.root == "/";
    if (candidateIsWhole != currentIsWhole)
        return candidateIsWhole;
    return candidate.mountPath < current.mountPath;
}

bool RootCanBeListed(const std::string& path)
{
    DIR* folder = ::opendir(path.c_str());
    if (folder == nullptr)
        return false;
    errno = 0;
    const bool listed = ::readdir(folder) != nullptr || errno == 0;
    ::closedir(folder);
    return listed;
}

char UpperLetter(char letter)
{
    return (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 'a' + 'A') : letter;
}

const UsbDrive* DriveOfLetter(const std::vector<UsbDrive>& drives, char letter)
{
    letter = UpperLetter(letter);
    for (const UsbDrive& drive : drives) {
        if (drive.letter == letter)
            return &drive;
    }
    return nullptr;
}

}  // namespace

std::vector<UsbDrive> UsbDrives(const SystemRoots& roots)
{
    std::vector<MountEntry> mounts = ReachableMounts(ReadMountInfo(roots.proc));
    if (mounts.empty())
        return {};
    const std::vector<BlockDevice> devices = ListBlockDevices(roots.sys);
    struct Found {
        UsbDrive drive;
        bool whole = false;  // the mount shows the whole file system
        const BlockDevice* device = nullptr;
    };
    std::map<std::string, Found> byDevice;
    for (const MountEntry& mount : mounts) {
        const BlockDevice* device = DeviceOfMount(devices, mount);
        if (device == nullptr || !CountsAsUsbDrive(*device))
            continue;
        auto [place, added] = byDevice.try_emplace(device->name);
        if (added || BetterMount(mount, place->second.drive, place->second.whole))
            place->second = {UsbDrive{0, mount.mountPath, device->name, {}}, mount.root == "/",
                             device};
    }
    std::vector<UsbDrive> drives;
    const bool keepLetters = !roots.letters.empty();
    const FileSystemNames names = keepLetters ? ReadFileSystemNames(roots.dev) : FileSystemNames{};
    for (auto& [name, found] : byDevice) {
        if (keepLetters)
            found.drive.identity = FileSystemIdentity(names, *found.device, found.drive.mountPath);
        drives.push_back(std::move(found.drive));
    }
    // New drives are served in the byte order of their mount paths.
    std::sort(drives.begin(), drives.end(),
              [](const UsbDrive& a, const UsbDrive& b) { return a.mountPath < b.mountPath; });
    if (keepLetters) {
        // A letters file that cannot be read keeps what it holds: this time the letters follow
        // the mount paths, and nothing is written.
        if (std::optional<std::vector<KeptLetter>> kept = ReadKeptLetters(roots.letters)) {
            if (GiveKeptLetters(drives, *kept, ExcludedDriveLetters(roots.excluded),
                                LetterDay(Today())))
                WriteKeptLetters(roots.letters, *kept);
            std::erase_if(drives, [](const UsbDrive& drive) { return drive.letter == 0; });
            std::sort(drives.begin(), drives.end(),
                      [](const UsbDrive& a, const UsbDrive& b) { return a.letter < b.letter; });
            return drives;
        }
    }
    const std::size_t letters = kLastUsbDriveLetter - kFirstUsbDriveLetter + 1;
    if (drives.size() > letters)
        drives.resize(letters);
    for (std::size_t i = 0; i < drives.size(); ++i)
        drives[i].letter = static_cast<char>(kFirstUsbDriveLetter + i);
    return drives;
}

std::string ExcludedDriveLetters(std::string_view excluded)
{
    std::string letters;
    for (char c : excluded) {
        c = UpperLetter(c);
        if (c >= 'A' && c <= 'Z')
            letters += c;
    }
    return letters;
}

char UsbDriveLetter(std::string_view excluded, const SystemRoots& roots)
{
    const std::string skipped = ExcludedDriveLetters(excluded);
    SystemRoots withExcluded = roots;
    withExcluded.excluded = skipped;
    for (const UsbDrive& drive : UsbDrives(withExcluded)) {
        if (skipped.find(drive.letter) == std::string::npos && RootCanBeListed(drive.mountPath))
            return drive.letter;
    }
    return 0;
}

bool IsUsbDrive(char letter, const SystemRoots& roots)
{
    return DriveOfLetter(UsbDrives(roots), letter) != nullptr;
}

bool DriveUsable(char letter, const SystemRoots& roots)
{
    const std::vector<UsbDrive> drives = UsbDrives(roots);
    const UsbDrive* drive = DriveOfLetter(drives, letter);
    return drive != nullptr && RootCanBeListed(drive->mountPath);
}

std::string UsbDriveRoot(char letter, const SystemRoots& roots)
{
    const std::vector<UsbDrive> drives = UsbDrives(roots);
    const UsbDrive* drive = DriveOfLetter(drives, letter);
    return drive != nullptr ? drive->mountPath : std::string();
}

}  // namespace kivrano
