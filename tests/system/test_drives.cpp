// USB drives: reading mountinfo, telling USB, FireWire and removable disks from internal ones in
// sys, giving the letters D to Z in mount-path order, the excluded letters and the usability
// test; on made-up machines and once on the machine the tests run on.
#include "system/drives.h"
#include "system/drives_block_devices.h"
#include "system/drives_mount_info.h"
#include "tests/support/case_label.h"
#include "tests/system/drive_tree.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <tuple>

namespace kivrano {
namespace {

using test::DriveTree;
using test::FixtureDisk;
namespace fs = std::filesystem;

// Mountinfo fields.

struct Escape {
    const char* written;
    const char* decoded;
};

void PrintTo(const Escape& c, std::ostream* out)
{
    *out << test::CaseLabel(c.written);
}

class MountInfoField : public ::testing::TestWithParam<Escape> {};

TEST_P(MountInfoField, DecodesOctalEscapesAndKeepsEverythingElse)
{
    EXPECT_EQ(DecodeMountInfoField(GetParam().written), GetParam().decoded);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, MountInfoField,
    ::testing::Values(Escape{"/media/USB\\040STICK", "/media/USB STICK"},
                      Escape{"/a\\011b\\012c\\134d", "/a\tb\nc\\d"},
                      Escape{"\\303\\244", "\xC3\xA4"},  // bytes of a UTF-8 name
                      Escape{"/x\\000y", "/x\\000y"},    // no NUL in a path
                      Escape{"/x\\400y", "/x\\400y"},    // beyond a byte
                      Escape{"/x\\08y", "/x\\08y"},      // 8 is no octal digit
                      Escape{"/end\\04", "/end\\04"},    // cut short
                      Escape{"\\", "\\"}, Escape{"", ""},
                      Escape{"\\\\040", "\\ "}));  // only the second starts one

TEST(MountInfo, ReadsTheFieldsAroundAnyNumberOfOptionalFields)
{
    const auto mounts = ParseMountInfo(
        "25 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "40 25 8:17 / /media/a\\040b rw - vfat /dev/sdb1 rw,fmask=0022\n"
        "41 25 8:33 /sub /mnt/bind rw shared:7 master:2 propagate_from:1 - exfat /dev/sdc1 rw\n"
        "42 25 259:3 / /home rw - btrfs\n");
    ASSERT_EQ(mounts.size(), 4u);
    EXPECT_EQ(mounts[0].mountPath, "/");
    EXPECT_EQ(mounts[0].source, "/dev/sda1");
    EXPECT_EQ(mounts[1].major, 8u);
    EXPECT_EQ(mounts[1].minor, 17u);
    EXPECT_EQ(mounts[1].mountPath, "/media/a b");
    EXPECT_EQ(mounts[1].fileSystem, "vfat");
    EXPECT_EQ(mounts[2].root, "/sub");
    EXPECT_EQ(mounts[2].mountPath, "/mnt/bind");
    EXPECT_EQ(mounts[2].source, "/dev/sdc1");
    EXPECT_EQ(mounts[3].major, 259u);
    EXPECT_EQ(mounts[3].source, "");  // the line ends after the file system type
}

TEST(MountInfo, SkipsMalformedLinesAndKeepsTheGoodOnes)
{
    const char* bad[] = {
        "",
        "garbage",
        "40 25 8:17 / /media/x",                                // no options, no separator
        "40 25 8:17 / /media/x rw shared:1 vfat /dev/sdb1 rw",  // no separator
        "40 25 8-17 / /media/x rw - vfat /dev/sdb1 rw",
        "40 25 8: / /media/x rw - vfat /dev/sdb1 rw",
        "40 25 :17 / /media/x rw - vfat /dev/sdb1 rw",
        "40 25 -8:17 / /media/x rw - vfat /dev/sdb1 rw",
        "40 25 8:17x / /media/x rw - vfat /dev/sdb1 rw",
        "40 25 99999999999:1 / /media/x rw - vfat /dev/sdb1 rw",
        "\xFF\xFE\x00\x01",
    };
    const std::string good = "41 25 8:33 / /media/good rw - vfat /dev/sdc1 rw";
    for (const char* line : bad) {
        const auto mounts = ParseMountInfo(std::string(line) + "\n" + good + "\n");
        ASSERT_EQ(mounts.size(), 1u) << line;
        EXPECT_EQ(mounts[0].mountPath, "/media/good") << line;
    }
    EXPECT_EQ(ParseMountInfo(good).size(), 1u);  // without a final line end
}

TEST(BlockDevices, TellTheBusFromTheDevicePath)
{
    struct Case {
        const char* path;
        DriveBus bus;
    } cases[] = {
        {test::kUsbPath, DriveBus::Usb},
        {test::kUsbHubPath, DriveBus::Usb},
        {test::kFirewirePath, DriveBus::Ieee1394},
        {test::kSataPath, DriveBus::Other},
        {test::kCardReaderPath, DriveBus::Other},
        {"devices/pci0000:00/usbx/host1", DriveBus::Other},  // no bus number
        {"devices/pci0000:00/fw/host1", DriveBus::Other},
        {"devices/virtual/block/loop0", DriveBus::Other},
        {"", DriveBus::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BusOfDevicePath(c.path), c.bus) << c.path;
}

// A machine with an internal disk, a USB stick, a USB hard disk, a FireWire disk, an SD card in
// a built-in reader, an eMMC, an optical drive and a loop device, all mounted.
class UsbDriveLookup : public ::testing::Test {
protected:
    void SetUp() override
    {
        tree_.AddDisk({"sda", 8, 0, test::kSataPath, false, {"sda1", "sda2"}});
        tree_.AddDisk({"sdb", 8, 16, test::kUsbPath, true, {"sdb1"}});
        tree_.AddDisk({"sdc", 8, 32, test::kUsbHubPath, false, {}});
        tree_.AddDisk({"sdd", 8, 48, test::kFirewirePath, false, {"sdd1"}});
        // The MMC driver never sets the removable flag: the SD card is known by its type, the
        // eMMC system disk of type "MMC" stays out.
        tree_.AddDisk({"mmcblk0", 179, 0, test::kPciCardReaderPath, false, {"mmcblk0p1"}, "SD"});
        tree_.AddDisk({"mmcblk1", 179, 32, test::kEmmcPath, false, {"mmcblk1p1"}, "MMC"});
        tree_.AddDisk({"sr0", 11, 0, test::kUsbOpticalPath, true, {}, "5"});
        tree_.AddDisk({"loop0", 7, 0, test::kVirtualPath, false, {}});
        tree_.Mount("8:1", "/");
        tree_.Mount("8:2", tree_.MountFolder("internal"));
        tree_.Mount("0:35", tree_.MountFolder("tmpfs"), "tmpfs");
        tree_.Mount("8:17", tree_.Media() + "/USB\\040STICK");
        fs::create_directories(tree_.Media() + "/USB STICK");
        tree_.Mount("8:32", tree_.MountFolder("Backup"), "/dev/sdc", "/", "");
        tree_.Mount("8:49", tree_.MountFolder("Firewire"));
        tree_.Mount("179:1", tree_.Media() + "/Card");  // its folder went away: not usable
        tree_.Mount("179:33", tree_.MountFolder("boot"));
        tree_.Mount("11:0", tree_.MountFolder("CD"));
        tree_.Mount("7:0", tree_.MountFolder("image"));
    }

    DriveTree tree_;
};

TEST_F(UsbDriveLookup, GivesLettersToUsbFirewireAndRemovableDrivesInMountPathOrder)
{
    const auto drives = UsbDrives(tree_.Roots());
    ASSERT_EQ(drives.size(), 4u);
    const std::string media = tree_.Media();
    const std::vector<std::tuple<char, std::string, std::string>> expected = {
        {'D', media + "/Backup", "sdc"},
        {'E', media + "/Card", "mmcblk0p1"},
        {'F', media + "/Firewire", "sdd1"},
        {'G', media + "/USB STICK", "sdb1"},
    };
    for (std::size_t i = 0; i < drives.size(); ++i) {
        EXPECT_EQ(drives[i].letter, std::get<0>(expected[i])) << i;
        EXPECT_EQ(drives[i].mountPath, std::get<1>(expected[i])) << i;
        EXPECT_EQ(drives[i].device, std::get<2>(expected[i])) << i;
    }
}

TEST_F(UsbDriveLookup, AnswersPerLetter)
{
    struct Case {
        char letter;
        bool usb;
        bool usable;
        const char* root;  // below media
    } cases[] = {
        {'A', false, false, nullptr},    {'C', false, false, nullptr},
        {'D', true, true, "/Backup"},    {'E', true, false, "/Card"},
        {'F', true, true, "/Firewire"},  {'g', true, true, "/USB STICK"},
        {'G', true, true, "/USB STICK"}, {'H', false, false, nullptr},
        {'Z', false, false, nullptr},    {'1', false, false, nullptr},
        {0, false, false, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsUsbDrive(c.letter, tree_.Roots()), c.usb) << c.letter;
        EXPECT_EQ(DriveUsable(c.letter, tree_.Roots()), c.usable) << c.letter;
        EXPECT_EQ(UsbDriveRoot(c.letter, tree_.Roots()),
                  c.root ? tree_.Media() + c.root : std::string())
            << c.letter;
    }
}

TEST_F(UsbDriveLookup, TakesTheFirstUsableDriveThatIsNotExcluded)
{
    struct Case {
        const char* excluded;
        char letter;
    } cases[] = {
        {"", 'D'},
        {"D", 'F'},  // E is an empty card reader
        {"d", 'F'},
        {"D, F", 'G'},
        {"d,f", 'G'},
        {"DF", 'G'},
        {"DFG", 0},
        {"d f g", 0},
        {"ABCEHZ", 'D'},
        {"1;D-\xC3\x9C", 'F'},  // digits, signs and an umlaut do not count
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZABC", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UsbDriveLetter(c.excluded, tree_.Roots()), c.letter) << c.excluded;
}

TEST_F(UsbDriveLookup, AStickThatIsPulledOrCoveredLosesItsLetter)
{
    // A later mount on the stick's path hides it; the letters after it move up.
    tree_.Mount("0:40", tree_.Media() + "/Backup", "tmpfs");
    auto drives = UsbDrives(tree_.Roots());
    ASSERT_EQ(drives.size(), 3u);
    EXPECT_EQ(drives[0].letter, 'D');
    EXPECT_EQ(drives[0].mountPath, tree_.Media() + "/Card");
    EXPECT_EQ(UsbDriveLetter("", tree_.Roots()), 'E');

    fs::remove_all(tree_.SysPath("block/sdd"));  // the FireWire disk is unplugged
    drives = UsbDrives(tree_.Roots());
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[1].mountPath, tree_.Media() + "/USB STICK");
    EXPECT_EQ(UsbDriveLetter("", tree_.Roots()), 'E');
}

TEST(UsbDriveLetters, StopAtZAndFollowThePathsNotTheMountOrder)
{
    DriveTree tree;
    std::vector<std::string> partitions;
    for (int i = 1; i <= 25; ++i)
        partitions.push_back("sdb" + std::to_string(i));
    tree.AddDisk({"sdb", 8, 16, test::kUsbPath, true, partitions});
    for (int i = 25; i >= 1; --i) {
        const std::string name = (i < 10 ? "s0" : "s") + std::to_string(i);
        tree.Mount("8:" + std::to_string(16 + i), tree.MountFolder(name));
    }
    const auto drives = UsbDrives(tree.Roots());
    ASSERT_EQ(drives.size(), 23u);
    EXPECT_EQ(drives.front().letter, 'D');
    EXPECT_EQ(drives.front().mountPath, tree.Media() + "/s01");
    EXPECT_EQ(drives.back().letter, 'Z');
    EXPECT_EQ(drives.back().mountPath, tree.Media() + "/s23");
    EXPECT_EQ(UsbDriveRoot('Z', tree.Roots()), tree.Media() + "/s23");
    EXPECT_EQ(UsbDriveLetter("DEFGHIJKLMNOPQRSTUVWXY", tree.Roots()), 'Z');
}

TEST(UsbDriveLetters, OneLetterPerDeviceAtTheMountOfItsWholeFileSystem)
{
    DriveTree tree;
    tree.AddDisk({"sdb", 8, 16, test::kUsbPath, true, {"sdb1"}});
    tree.AddDisk({"sdc", 8, 32, test::kUsbPath, true, {"sdc1"}});
    tree.Mount("8:17", tree.MountFolder("a-photos"), "/dev/sdb1", "/DCIM");  // a bind mount
    tree.Mount("8:17", tree.MountFolder("stick"));
    tree.Mount("8:17", tree.MountFolder("z-again"));
    // A file system with its own device number is found by the device its source names.
    tree.Mount("0:51", tree.MountFolder("btrfs"), "/dev/sdc1");
    const auto drives = UsbDrives(tree.Roots());
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[0].mountPath, tree.Media() + "/btrfs");
    EXPECT_EQ(drives[0].device, "sdc1");
    EXPECT_EQ(drives[1].letter, 'E');
    EXPECT_EQ(drives[1].mountPath, tree.Media() + "/stick");
}

TEST(UsbDriveLetters, BrokenOrMissingSystemFilesMeanNoDrives)
{
    DriveTree tree;
    tree.AddDisk({"sdb", 8, 16, test::kUsbPath, true, {"sdb1"}});
    const std::string stick = tree.MountFolder("stick");
    const std::string line = "40 1 8:17 / " + stick + " rw - vfat /dev/sdb1 rw\n";
    struct Case {
        const char* what;
        std::string mountInfo;
        std::size_t drives;
    } cases[] = {
        {"fine", line, 1},
        {"empty", "", 0},
        {"binary", std::string("\0\xFF\n\0", 4) + line.substr(0, 20), 0},
        {"cut line", line.substr(0, line.size() / 2), 0},
        {"no separator", "40 1 8:17 / " + stick + " rw vfat /dev/sdb1 rw\n", 0},
    };
    for (const Case& c : cases) {
        tree.WriteMountInfo(c.mountInfo);
        EXPECT_EQ(UsbDrives(tree.Roots()).size(), c.drives) << c.what;
        EXPECT_EQ(UsbDriveLetter("", tree.Roots()), c.drives ? 'D' : 0) << c.what;
    }

    tree.WriteMountInfo(line);
    test::WriteBytes(tree.SysPath("block/sdb/sdb1/dev"), "eight:seventeen\n");
    EXPECT_TRUE(UsbDrives(tree.Roots()).empty());
    test::WriteBytes(tree.SysPath("block/sdb/sdb1/dev"), "8:17");  // no line end is fine
    EXPECT_EQ(UsbDrives(tree.Roots()).size(), 1u);

    for (SystemRoots roots : {SystemRoots{"/nonexistent", tree.Roots().sys, "", "", ""},
                              SystemRoots{tree.Roots().proc, "/nonexistent", "", "", ""},
                              SystemRoots{"", "", "", "", ""}}) {
        EXPECT_TRUE(UsbDrives(roots).empty()) << roots.proc << " " << roots.sys;
        EXPECT_EQ(UsbDriveLetter("", roots), 0);
    }
}

TEST(UsbDriveLetters, ExcludedTextKeepsOnlyItsLettersUpperCased)
{
    EXPECT_EQ(ExcludedDriveLetters("e, f"), "EF");
    EXPECT_EQ(ExcludedDriveLetters("EF"), "EF");
    EXPECT_EQ(ExcludedDriveLetters("1 (h)\t\xC3\xA4z"), "HZ");
    EXPECT_EQ(ExcludedDriveLetters(""), "");
}

// The machine the tests run on: whatever is plugged in, the letters run from D without gaps
// along the sorted mount paths, and each drive is one of the mounts of the process.
TEST(UsbDriveLetters, OnThisMachineFollowTheRules)
{
    const auto drives = UsbDrives();
    const auto mounts = ReadMountInfo("/proc");
    ASSERT_FALSE(mounts.empty());
    std::set<std::string> mountPaths;
    for (const MountEntry& mount : mounts)
        mountPaths.insert(mount.mountPath);
    for (std::size_t i = 0; i < drives.size(); ++i) {
        EXPECT_EQ(drives[i].letter, static_cast<char>('D' + i));
        EXPECT_EQ(mountPaths.count(drives[i].mountPath), 1u) << drives[i].mountPath;
        if (i > 0) {
            EXPECT_LT(drives[i - 1].mountPath, drives[i].mountPath);
        }
        EXPECT_TRUE(IsUsbDrive(drives[i].letter));
    }
    EXPECT_FALSE(IsUsbDrive('C'));
}

}  // namespace
}  // namespace kivrano
