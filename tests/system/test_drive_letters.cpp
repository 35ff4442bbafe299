// Drive letters kept with their file systems: what a file system is known by, the letters file
// (damaged ones are never written over), how letters are given to new and known drives (never an
// excluded one; the customer's stick seen longest ago gives its letter up), and a shop's day on a
// made-up machine (the excluded backup disk keeps its letter when a customer's stick that sorts
// before it comes in).
#include "system/drives.h"
#include "system/drives_letters.h"
#include "tests/system/drive_tree.h"

#include <cctype>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <optional>

namespace kivrano {

// How gtest shows a kept letter (found next to KeptLetter).
void PrintTo(const KeptLetter& k, std::ostream* out)
{
    *out << k.letter << "," << k.identity << "," << k.seen;
}

namespace {

using namespace std::string_literals;
using test::DriveTree;

// A case's words as a test name: letters and digits, everything else '_'.
std::string TestName(std::string_view words)
{
    std::string name;
    for (const char c : words)
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return name;
}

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
    tree.NameFileSystem("by-label", "A\\x2fB\\xZZ\\x00", "mmcblk0p1");
    const FileSystemNames names = ReadFileSystemNames(tree.Roots().dev);
    EXPECT_EQ(names.uuids, (std::map<std::string, std::string>{{"sdb1", "2C4B-91F0"}}));
    EXPECT_EQ(names.labels, (std::map<std::string, std::string>{{"sdc1", "NO NAME"},
                                                                {"mmcblk0p1", "A/B\\xZZ\\x00"}}));
    EXPECT_TRUE(ReadFileSystemNames("/nonexistent").uuids.empty());
}

std::string Repeated(std::string_view text, int times)
{
    std::string repeated;
    for (int i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

TEST(KeptLetters, FileKeepsGoodLinesAndReadsBackWhatWasWritten)
{
    test::TempFolder folder;
    const std::string path = folder / "laufwerke.txt";
    test::WriteBytes(path,
                     "; Laufwerksbuchstaben\r\n"
                     "E,UUID=1,20250114\r\n"
                     "e,UUID=2\n"             // only upper-case letters
                     "C,UUID=3\n"             // A to C are never drives
                     "F,\n"                   // no identity
                     "E,UUID=4\n"             // E is taken
                     "G , UUID=5 \n"          // blanks around fields go; no day: not known
                     "H,UUID=1,2025-01-14\n"  // a clone of the stick at E; a day not of 8 digits
                     "DE,UUID=6\n"            // not one letter
                     "K," +
                         std::string(201, 'x') + "\n" +  // longer than any identity
                         "L," + Repeated("(CHR 44)", 200) + ",20250101\n" +  // as long as one
                         "Z,7|LABEL(CHR 44)X, 20241231 \n");
    const std::vector<KeptLetter> expected = {{'E', "UUID=1", 20250114},
                                              {'G', "UUID=5", 0},
                                              {'H', "UUID=1", 0},
                                              {'L', std::string(200, ','), 20250101},
                                              {'Z', "7|LABEL,X", 20241231}};
    EXPECT_EQ(ReadKeptLetters(path), expected);
    ASSERT_EQ(WriteKeptLetters(path, expected), 0);
    EXPECT_EQ(ReadKeptLetters(path), expected);
    // A line without a day stays a line of two fields, as earlier stations wrote and read it.
    EXPECT_NE(test::ReadBytes(path).find("\r\nG,UUID=5\r\n"), std::string::npos);
    EXPECT_NE(test::ReadBytes(path).find("\r\nE,UUID=1,20250114\r\n"), std::string::npos);
    EXPECT_EQ(ReadKeptLetters(folder / "missing.txt"), std::vector<KeptLetter>{});
    EXPECT_EQ(ReadKeptLetters(""), std::vector<KeptLetter>{});
    EXPECT_EQ(WriteKeptLetters(folder / "no/such/folder/laufwerke.txt", expected), 1);
}

// Letters files as editors and damaged sticks leave them. One that cannot be read is no empty
// file: the station would hand its letters to the first drives it sees and write that down.
struct LettersFileCase {
    const char* name;
    std::string bytes;
    std::optional<std::vector<KeptLetter>> kept;  // nothing: cannot be read
};

std::string Utf16Le(std::string_view text)
{
    std::string wide;
    for (char c : text)
        wide += std::string{c, '\0'};
    return wide;
}

const std::string kGoodLines = "D,UUID=BACKUP\r\nE,UUID=ANNA\r\n";
const std::vector<KeptLetter> kGoodKept = {{'D', "UUID=BACKUP", 0}, {'E', "UUID=ANNA", 0}};

class LettersFile : public testing::TestWithParam<LettersFileCase> {};

TEST_P(LettersFile, IsReadOrLeftAlone)
{
    const LettersFileCase& c = GetParam();
    test::TempFolder folder;
    const std::string path = folder / "laufwerke.txt";
    test::WriteBytes(path, c.bytes);
    EXPECT_EQ(ReadKeptLetters(path), c.kept);
}

INSTANTIATE_TEST_SUITE_P(
    Damaged, LettersFile,
    testing::Values(
        LettersFileCase{"plain", kGoodLines, kGoodKept},
        LettersFileCase{"utf8-mark", "\xEF\xBB\xBF" + kGoodLines, kGoodKept},
        LettersFileCase{"utf8-mark-alone", "\xEF\xBB\xBF", std::vector<KeptLetter>{}},
        LettersFileCase{"empty", "", std::vector<KeptLetter>{}},
        LettersFileCase{"utf16-with-mark", "\xFF\xFE" + Utf16Le(kGoodLines), std::nullopt},
        LettersFileCase{"utf16-big-endian", "\xFE\xFF" + Utf16Le(kGoodLines).substr(1) + '\0',
                        std::nullopt},
        LettersFileCase{"utf16-without-mark", Utf16Le(kGoodLines), std::nullopt},
        LettersFileCase{"nul-in-the-last-line", kGoodLines + "F,UUID=X\0Y\r\n"s, std::nullopt},
        LettersFileCase{"over-1-MiB", kGoodLines + std::string(1 << 20, ';'), std::nullopt},
        LettersFileCase{"exactly-1-MiB",
                        kGoodLines + std::string((1 << 20) - kGoodLines.size(), ';'), kGoodKept}),
    [](const testing::TestParamInfo<LettersFileCase>& info) { return TestName(info.param.name); });

TEST(LettersFile, ThatIsAFolderIsNotRead)
{
    test::TempFolder folder;
    std::filesystem::create_directory(folder / "folder.txt");
    EXPECT_EQ(ReadKeptLetters(folder / "folder.txt"), std::nullopt);
    EXPECT_EQ(ReadKeptLetters(folder / "no-folder/laufwerke.txt"), std::vector<KeptLetter>{});
}

// A damaged letters file on a running station: the drives get letters by their mount paths for
// now, and the file keeps every byte, so the letters come back once it is mended.
TEST(LettersFile, ThatCannotBeReadIsNeverWrittenOver)
{
    for (const std::string& damaged :
         {"\xFF\xFE" + Utf16Le("D,UUID=1111-AAAA\r\n"), "D,UUID=1111-AAAA\r\n\0\r\n"s,
          "D,UUID=1111-AAAA\r\n" + std::string(1 << 20, ';')}) {
        DriveTree tree;
        tree.KeepLetters();
        tree.AddDisk({"sdb", 8, 16, test::kUsbPath, false, {"sdb1"}});
        tree.AddDisk({"sdc", 8, 32, test::kUsbHubPath, true, {"sdc1"}});
        tree.NameFileSystem("by-uuid", "1111-AAAA", "sdb1");
        tree.NameFileSystem("by-uuid", "2222-BBBB", "sdc1");
        tree.Mount("8:17", tree.MountFolder("BACKUP"));
        tree.Mount("8:33", tree.MountFolder("ANNA"));
        test::WriteBytes(tree.Roots().letters, damaged);
        const auto drives = UsbDrives(tree.Roots());
        ASSERT_EQ(drives.size(), 2u);
        EXPECT_EQ(drives[0].letter, 'D');
        EXPECT_EQ(drives[0].mountPath, tree.MountFolder("ANNA"));  // by mount path
        EXPECT_EQ(UsbDriveLetter("D", tree.Roots()), 'E');
        EXPECT_EQ(test::ReadBytes(tree.Roots().letters), damaged);

        // Mended (here: written again in plain text), the backup disk is at D again.
        test::WriteBytes(tree.Roots().letters, "D,UUID=1111-AAAA\r\n");
        EXPECT_EQ(UsbDriveRoot('D', tree.Roots()), tree.MountFolder("BACKUP"));
        EXPECT_EQ(UsbDriveLetter("D", tree.Roots()), 'E');
        EXPECT_EQ(UsbDriveRoot('E', tree.Roots()), tree.MountFolder("ANNA"));
    }
}

constexpr std::uint32_t kToday = 20250301;

// Every letter D to Z held, each by "UUID=<letter>" last seen on the day `seen` gives it.
std::vector<KeptLetter> AllHeld(const std::function<std::uint32_t(char)>& seen)
{
    std::vector<KeptLetter> kept;
    for (char letter = 'D'; letter <= 'Z'; ++letter)
        kept.push_back({letter, std::string("UUID=") + letter, seen(letter)});
    return kept;
}

// `kept` without the line of `letter`, with `added` at its end.
std::vector<KeptLetter> Replaced(std::vector<KeptLetter> kept, char letter, KeptLetter added)
{
    std::erase_if(kept, [letter](const KeptLetter& k) { return k.letter == letter; });
    kept.push_back(std::move(added));
    return kept;
}

struct GiveCase {
    const char* what;
    std::vector<KeptLetter> kept;
    std::vector<std::string> drives;  // identities, in mount-path order
    std::string excluded;
    std::string letters;  // each drive's letter, '0' for none
    std::vector<KeptLetter> keptAfter;
    bool changed;
};

void PrintTo(const GiveCase& c, std::ostream* out)
{
    *out << c.what;
}

class GiveLetters : public testing::TestWithParam<GiveCase> {};

TEST_P(GiveLetters, KnownDrivesKeepTheirLettersAndNewOnesTakeAFreeOne)
{
    GiveCase c = GetParam();
    std::vector<UsbDrive> drives;
    for (const std::string& identity : c.drives)
        drives.push_back({0, "/media/x", "sdx1", identity});
    EXPECT_EQ(GiveKeptLetters(drives, c.kept, c.excluded, kToday), c.changed);
    std::string letters;
    for (const UsbDrive& drive : drives)
        letters += drive.letter != 0 ? drive.letter : '0';
    EXPECT_EQ(letters, c.letters);
    EXPECT_EQ(c.kept, c.keptAfter);
}

// A busy shop: every letter is held, most by customers' sticks of earlier days; the backup disk
// on the excluded D was seen longest ago and is not plugged in.
std::uint32_t BusyShopDay(char letter)
{
    if (letter == 'D')
        return 20200101;
    return letter == 'M' ? 20240105 : 20250101 + static_cast<std::uint32_t>(letter - 'E');
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GiveLetters,
    testing::Values(
        GiveCase{"first drives in mount-path order",
                 {},
                 {"UUID=A", "UUID=B"},
                 "",
                 "DE",
                 {{'D', "UUID=A", kToday}, {'E', "UUID=B", kToday}},
                 true},
        GiveCase{"a stick that sorts first leaves the kept letter alone",
                 {{'D', "UUID=BACKUP", kToday}},
                 {"1|LABEL=ANNA", "UUID=BACKUP"},
                 "",
                 "ED",
                 {{'D', "UUID=BACKUP", kToday}, {'E', "1|LABEL=ANNA", kToday}},
                 true},
        GiveCase{"letters of absent drives stay held",
                 {{'D', "UUID=BACKUP", 20250101}, {'F', "UUID=C", 20250101}},
                 {"UUID=NEW1", "UUID=NEW2"},
                 "",
                 "EG",
                 {{'D', "UUID=BACKUP", 20250101},
                  {'F', "UUID=C", 20250101},
                  {'E', "UUID=NEW1", kToday},
                  {'G', "UUID=NEW2", kToday}},
                 true},
        GiveCase{"nothing new, seen today already: nothing written",
                 {{'D', "UUID=A", kToday}, {'E', "UUID=B", kToday}},
                 {"UUID=B", "UUID=A"},
                 "",
                 "ED",
                 {{'D', "UUID=A", kToday}, {'E', "UUID=B", kToday}},
                 false},
        GiveCase{"a known drive seen on a new day is written down",
                 {{'D', "UUID=A", 20250228}, {'E', "UUID=B", 0}},
                 {"UUID=B"},
                 "",
                 "E",
                 {{'D', "UUID=A", 20250228}, {'E', "UUID=B", kToday}},
                 true},
        GiveCase{"cloned sticks get a letter each",
                 {{'D', "UUID=A", kToday}},
                 {"UUID=A", "UUID=A"},
                 "",
                 "DE",
                 {{'D', "UUID=A", kToday}, {'E', "UUID=A", kToday}},
                 true},
        GiveCase{"a drive without identity is served but not kept",
                 {{'D', "UUID=A", kToday}},
                 {"", "UUID=A"},
                 "",
                 "ED",
                 {{'D', "UUID=A", kToday}},
                 false},
        GiveCase{"excluded letters are never given to a new drive",
                 {{'E', "UUID=A", kToday}},
                 {"UUID=NEW1", "UUID=NEW2"},
                 "DFG",
                 "HI",
                 {{'E', "UUID=A", kToday}, {'H', "UUID=NEW1", kToday}, {'I', "UUID=NEW2", kToday}},
                 true},
        GiveCase{"a kept drive on an excluded letter keeps it",
                 {{'D', "UUID=BACKUP", 20250101}},
                 {"UUID=BACKUP"},
                 "D",
                 "D",
                 {{'D', "UUID=BACKUP", kToday}},
                 true},
        GiveCase{
            "every letter held: the customer seen longest ago gives it up, not the backup disk",
            AllHeld(BusyShopDay),
            {"UUID=H", "UUID=new"},
            "D",
            "HM",
            Replaced(
                [] {
                    std::vector<KeptLetter> kept = AllHeld(BusyShopDay);
                    kept[static_cast<std::size_t>('H' - 'D')].seen = kToday;
                    return kept;
                }(),
                'M', {'M', "UUID=new", kToday}),
            true},
        GiveCase{"lines of earlier stations (no day) give up first, in the file's order",
                 AllHeld([](char letter) { return letter == 'F' || letter == 'K' ? 0u : kToday; }),
                 {"UUID=new", "UUID=newer"},
                 "",
                 "FK",
                 Replaced(Replaced(AllHeld([](char letter) {
                                       return letter == 'F' || letter == 'K' ? 0u : kToday;
                                   }),
                                   'F', {'F', "UUID=new", kToday}),
                          'K', {'K', "UUID=newer", kToday}),
                 true},
        GiveCase{"every letter excluded or plugged in: the new drive gets none",
                 {{'D', "UUID=A", 20240101}},
                 {"UUID=new"},
                 "DEFGHIJKLMNOPQRSTUVWXYZ",
                 "0",
                 {{'D', "UUID=A", 20240101}},
                 false}),
    [](const testing::TestParamInfo<GiveCase>& info) { return TestName(info.param.what); });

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
    const std::uint32_t today = LetterDay(Today());
    EXPECT_EQ(ReadKeptLetters(tree.Roots().letters),
              (std::vector<KeptLetter>{{'D', "UUID=1111-AAAA", today},
                                       {'E', "7815168|LABEL=ANNA", today},
                                       {'F', "15630336|MOUNT=" + card, today}}));
}

// The letters have run out: every letter is held by a file system seen on an earlier day, the
// excluded backup disk (D) longest ago, and it is not plugged in. A new customer's stick takes
// the letter of the customer seen longest ago; the backup disk keeps D, and the import opens the
// stick.
TEST(KeptLetters, WhenLettersRunOutTheExcludedBackupDiskKeepsItsLetter)
{
    DriveTree tree;
    tree.KeepLetters();
    tree.AddDisk({"sdc", 8, 32, test::kUsbHubPath, true, {"sdc1"}});
    tree.NameFileSystem("by-uuid", "NEW-STICK", "sdc1");
    std::string file = "D,UUID=BACKUP,20200101\r\n";
    for (char letter = 'E'; letter <= 'Z'; ++letter) {
        const int day = letter == 'Q' ? 20230615 : 20240101 + (letter - 'E');
        file += std::string(1, letter) + ",UUID=" + letter + "," + std::to_string(day) + "\r\n";
    }
    test::WriteBytes(tree.Roots().letters, file);
    const std::string stick = tree.MountFolder("STICK");
    tree.Mount("8:33", stick);
    EXPECT_EQ(UsbDriveLetter("D", tree.Roots()), 'Q');
    EXPECT_EQ(UsbDriveRoot('Q', tree.Roots()), stick);
    const std::optional<std::vector<KeptLetter>> kept = ReadKeptLetters(tree.Roots().letters);
    ASSERT_TRUE(kept.has_value());
    ASSERT_EQ(kept->size(), 23u);
    EXPECT_EQ(kept->front(), (KeptLetter{'D', "UUID=BACKUP", 20200101}));
    EXPECT_EQ(kept->back(), (KeptLetter{'Q', "UUID=NEW-STICK", LetterDay(Today())}));
}

}  // namespace
}  // namespace kivrano
