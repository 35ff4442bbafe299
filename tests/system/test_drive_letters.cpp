// Drive letters kept with their file systems: what a file system is known by, the letters file,
// how letters are given to new and known drives, and a shop's day on a made-up machine (the
// excluded backup disk keeps its letter when a customer's stick that sorts before it comes in).
#include "system/drives.h"
#include "system/drives_letters.h"
#include "tests/system/drive_tree.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <map>

namespace kivrano {

// How gtest shows a kept letter (found next to KeptLetter).
void PrintTo(const KeptLetter& k, std::ostream* out)
{
    *out << k.letter << "," << k.identity;
}

namespace {

using test::DriveTree;

TEST(FileSystemIdentity, UuidElseLabelAndSizeElseMountPathAndSize)
{
    FileSystemNames names;
    names.uuids["sdb1"] = "2C4B-91F0";
    names.labels["sdb1"] = "FOTOS";
    names.labels["sdc1"] = "ANNA";
    names.labels["sdd1"] = "NO NAME, (2)";
    names.labels["sde1"] = std::string(300, 'L');
    struct Case {
        const char* device;
        std::uint64_t sectors;
        const char* mountPath;
        std::string identity;
    } cases[] = {
        {"sdb1", 100, "/media/FOTOS", "UUID=2C4B-91F0"},
        {"sdc1", 15630336, "/media/ANNA", "15630336|LABEL=ANNA"},
        {"sdc1", 7815168, "/media/ANNA", "7815168|LABEL=ANNA"},  // another stick of that name
        // Blanks and the file's field, comment and escape characters never reach the file.
        {"sdd1", 2048, "/media/x", "2048|LABEL=NO_NAME___2)"},
        {"sdf1", 2048, "/media/kasse/KARTE 1", "2048|MOUNT=/media/kasse/KARTE_1"},
        {"sde1", 1, "/m", "1|LABEL=" + std::string(192, 'L')},  // cut at 200 characters
    };
    for (const Case& c : cases) {
        BlockDevice device;
        device.name = c.device;
        device.sectors = c.sectors;
        EXPECT_EQ(FileSystemIdentity(names, device, c.mountPath), c.identity) << c.device;
    }
}

TEST(FileSystemIdentity, NamesComeFromTheLinksOfDevDisk)
{
    DriveTree tree;
    tree.KeepLetters();
    tree.NameFileSystem("by-uuid", "2C4B-91F0", "sdb1");
    tree.NameFileSystem("by-label", "NO\\x20NAME", "sdc1");
    tree.NameFileSystem("by-label", "A\\x2fB\\xZZ", "mmcblk0p1");
    const FileSystemNames names = ReadFileSystemNames(tree.Roots().dev);
    EXPECT_EQ(names.uuids, (std::map<std::string, std::string>{{"sdb1", "2C4B-91F0"}}));
    EXPECT_EQ(names.labels,
              (std::map<std::string, std::string>{{"sdc1", "NO NAME"}, {"mmcblk0p1", "A/B\\xZZ"}}));
    EXPECT_TRUE(ReadFileSystemNames("/nonexistent").uuids.empty());
}

TEST(KeptLetters, FileKeepsGoodLinesAndReadsBackWhatWasWritten)
{
    test::TempFolder folder;
    const std::string path = folder / "laufwerke.txt";
    test::WriteBytes(path,
                     "; Laufwerksbuchstaben\r\n"
                     "E,UUID=1\r\n"
                     "e,UUID=2\n"     // only upper-case letters
                     "C,UUID=3\n"     // A to C are never drives
                     "F,\n"           // no identity
                     "E,UUID=4\n"     // E is taken
                     "G , UUID=5 \n"  // blanks around fields go
                     "H,UUID=1\n"     // a clone of the stick at E
                     "DE,UUID=6\n"    // not one letter
                     "Z,7|LABEL(CHR 44)X\n");
    const std::vector<KeptLetter> expected = {
        {'E', "UUID=1"}, {'G', "UUID=5"}, {'H', "UUID=1"}, {'Z', "7|LABEL,X"}};
    EXPECT_EQ(ReadKeptLetters(path), expected);
    ASSERT_EQ(WriteKeptLetters(path, expected), 0);
    EXPECT_EQ(ReadKeptLetters(path), expected);
    EXPECT_TRUE(ReadKeptLetters(folder / "missing.txt").empty());
    EXPECT_TRUE(ReadKeptLetters("").empty());
    EXPECT_EQ(WriteKeptLetters(folder / "no/such/folder/laufwerke.txt", expected), 1);
}

TEST(KeptLetters, KnownDrivesKeepTheirLettersAndNewOnesTakeTheLowestFree)
{
    std::vector<KeptLetter> all_held;
    for (char letter = 'D'; letter <= 'Z'; ++letter)
        all_held.push_back({letter, std::string("UUID=") + letter});
    std::vector<KeptLetter> all_held_after(all_held.begin() + 1, all_held.end());
    all_held_after.push_back({'D', "UUID=new"});
    struct Case {
        const char* what;
        std::vector<KeptLetter> kept;
        std::vector<std::string> drives;  // identities, in mount-path order
        std::string letters;              // each drive's letter, '0' for none
        std::vector<KeptLetter> keptAfter;
        bool changed;
    } cases[] = {
        {"first drives in mount-path order",
         {},
         {"UUID=A", "UUID=B"},
         "DE",
         {{'D', "UUID=A"}, {'E', "UUID=B"}},
         true},
        {"a stick that sorts first leaves the kept letter alone",
         {{'D', "UUID=BACKUP"}},
         {"1|LABEL=ANNA", "UUID=BACKUP"},
         "ED",
         {{'D', "UUID=BACKUP"}, {'E', "1|LABEL=ANNA"}},
         true},
        {"letters of absent drives stay held",
         {{'D', "UUID=BACKUP"}, {'F', "UUID=C"}},
         {"UUID=NEW1", "UUID=NEW2"},
         "EG",
         {{'D', "UUID=BACKUP"}, {'F', "UUID=C"}, {'E', "UUID=NEW1"}, {'G', "UUID=NEW2"}},
         true},
        {"nothing new, nothing written",
         {{'D', "UUID=A"}, {'E', "UUID=B"}},
         {"UUID=B", "UUID=A"},
         "ED",
         {{'D', "UUID=A"}, {'E', "UUID=B"}},
         false},
        {"cloned sticks get a letter each",
         {{'D', "UUID=A"}},
         {"UUID=A", "UUID=A"},
         "DE",
         {{'D', "UUID=A"}, {'E', "UUID=A"}},
         true},
        {"a drive without identity is served but not kept",
         {{'D', "UUID=A"}},
         {"", "UUID=A"},
         "ED",
         {{'D', "UUID=A"}},
         false},
        {"every letter held: the first absent one gives its letter up",
         all_held,
         {"UUID=H", "UUID=new"},
         "HD",
         all_held_after,
         true},
    };
    for (Case& c : cases) {
        std::vector<UsbDrive> drives;
        for (const std::string& identity : c.drives)
            drives.push_back({0, "/media/x", "sdx1", identity});
        EXPECT_EQ(GiveKeptLetters(drives, c.kept), c.changed) << c.what;
        std::string letters;
        for (const UsbDrive& drive : drives)
            letters += drive.letter != 0 ? drive.letter : '0';
        EXPECT_EQ(letters, c.letters) << c.what;
        EXPECT_EQ(c.kept, c.keptAfter) << c.what;
    }
}

// A shop's day: the backup disk (excluded as D in the settings) is plugged in first; a customer's
// stick ANNA, whose mount path sorts before the backup disk's, comes and goes; an SD card in the
// notebook's own reader, on a machine whose dev folder names no file system, comes later.
TEST(KeptLetters, ExcludedBackupDiskKeepsItsLetterWhenAStickSortsBeforeIt)
{
    DriveTree tree;
    tree.KeepLetters();
    tree.AddDisk({"sdb", 8, 16, test::kUsbPath, false, {"sdb1"}});
    tree.AddDisk({"sdc", 8, 32, test::kUsbHubPath, true, {"sdc1"}, "0", 7815168});
    tree.AddDisk({"mmcblk0", 179, 0, test::kPciCardReaderPath, false, {"mmcblk0p1"}, "SD"});
    tree.NameFileSystem("by-uuid", "1111-AAAA", "sdb1");
    tree.NameFileSystem("by-label", "BACKUP", "sdb1");
    tree.NameFileSystem("by-label", "ANNA", "sdc1");
    const std::string backup = tree.MountFolder("BACKUP");
    const std::string anna = tree.MountFolder("ANNA");
    const std::string card = tree.MountFolder("3133-3730");
    struct Step {
        const char* what;
        std::vector<std::pair<std::string, std::string>> plugged;  // device number, mount path
        std::map<char, std::string> letters;
        char imported;  // with D excluded
    } steps[] = {
        {"the backup disk alone", {{"8:17", backup}}, {{'D', backup}}, 0},
        {"ANNA comes", {{"8:33", anna}, {"8:17", backup}}, {{'D', backup}, {'E', anna}}, 'E'},
        {"the backup disk goes", {{"8:33", anna}}, {{'E', anna}}, 'E'},
        {"the SD card comes", {{"179:1", card}}, {{'F', card}}, 'F'},
        {"everything again",
         {{"179:1", card}, {"8:33", anna}, {"8:17", backup}},
         {{'D', backup}, {'E', anna}, {'F', card}},
         'E'},
    };
    for (const Step& step : steps) {
        tree.ClearMounts();
        for (const auto& [device, path] : step.plugged)
            tree.Mount(device, path);
        std::map<char, std::string> letters;
        for (const UsbDrive& drive : UsbDrives(tree.Roots()))
            letters[drive.letter] = drive.mountPath;
        EXPECT_EQ(letters, step.letters) << step.what;
        EXPECT_EQ(UsbDriveLetter("D", tree.Roots()), step.imported) << step.what;
        if (step.imported != 0) {
            EXPECT_EQ(UsbDriveRoot(step.imported, tree.Roots()), step.letters.at(step.imported))
                << step.what;
        }
    }
    const std::vector<KeptLetter> kept = ReadKeptLetters(tree.Roots().letters);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[0], (KeptLetter{'D', "UUID=1111-AAAA"}));
    EXPECT_EQ(kept[1], (KeptLetter{'E', "7815168|LABEL=ANNA"}));
    EXPECT_EQ(kept[2], (KeptLetter{'F', "15630336|MOUNT=" + card}));
}

}  // namespace
}  // namespace kivrano
