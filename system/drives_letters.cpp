// Drive letters kept with their file systems; see drives_letters.h.
#include "system/drives_letters.h"

#include "system/files.h"
#include "system/text.h"
#include "system/text_file.h"

#include <algorithm>
#include <charconv>
#include <filesystem>

namespace kivrano {

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMaxIdentityCharacters = 200;
constexpr int kMaxLettersLine = 300;
constexpr const char* kLettersHeader =
    "; Laufwerksbuchstaben der Wechseldatenträger: Buchstabe,Dateisystem\n";

// The device each link of `folder` leads to, by the link's name.
std::map<std::string, std::string> LinksByDevice(const fs::path& folder)
{
    std::map<std::string, std::string> names;
    std::error_code error;
    fs::directory_iterator it(folder, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        std::error_code ignored;
        const fs::path target = fs::read_symlink(it->path(), ignored);
        if (!ignored && !target.filename().empty())
            names.emplace(target.filename().string(), it->path().filename().string());
    }
    return names;
}

// udev writes unsafe characters of a label as "\xHH".
std::string DecodeLinkName(const std::string& name)
{
    std::string decoded;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const bool escape = i + 3 < name.size() && name[i] == '\\' && name[i + 1] == 'x' &&
                            HexDigit(name[i + 2]) >= 0 && HexDigit(name[i + 3]) >= 0;
        const int byte = escape ? HexDigit(name[i + 2]) * 16 + HexDigit(name[i + 3]) : 0;
        if (byte > 0) {
            decoded += static_cast<char>(byte);
            i += 3;
        } else {
            decoded += name[i];
        }
    }
    return decoded;
}

// Printable ASCII without the field and comment characters of the letters file, at most 200
// characters: it reads back exactly as it was written.
std::string SafeIdentity(const std::string& text)
{
    std::string safe;
    for (const char c : text) {
        const bool plain = c > ' ' && c < 127 && c != ',' && c != ';' && c != '(';
        safe += plain ? c : '_';
        if (safe.size() == kMaxIdentityCharacters)
            break;
    }
    return safe;
}

std::string SectorsText(std::uint64_t sectors)
{
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, sectors);
    return std::string(text, result.ptr);
}

bool LetterHeld(const std::vector<KeptLetter>& kept, char letter)
{
    return std::any_of(kept.begin(), kept.end(),
                       [letter](const KeptLetter& k) { return k.letter == letter; });
}

// The lowest letter from D that neither a drive of now nor a kept file system holds.
char FreeLetter(const std::string& used, const std::vector<KeptLetter>& kept)
{
    for (char letter = kFirstUsbDriveLetter; letter <= kLastUsbDriveLetter; ++letter) {
        if (used.find(letter) == std::string::npos && !LetterHeld(kept, letter))
            return letter;
    }
    return 0;
}

}  // namespace

FileSystemNames ReadFileSystemNames(const std::string& devRoot)
{
    FileSystemNames names;
    if (devRoot.empty())
        return names;
    names.uuids = LinksByDevice(fs::path(devRoot) / "disk" / "by-uuid");
    names.labels = LinksByDevice(fs::path(devRoot) / "disk" / "by-label");
    for (auto& [device, label] : names.labels)
        label = DecodeLinkName(label);
    return names;
}

std::string FileSystemIdentity(const FileSystemNames& names, const BlockDevice& device,
                               const std::string& mountPath)
{
    if (const auto uuid = names.uuids.find(device.name); uuid != names.uuids.end())
        return SafeIdentity("UUID=" + uuid->second);
    const auto label = names.labels.find(device.name);
    const std::string kind =
        label != names.labels.end() ? "LABEL=" + label->second : "MOUNT=" + mountPath;
    // The size goes first, so that a cut of a long name never cuts it off.
    return SafeIdentity(SectorsText(device.sectors) + "|" + kind);
}

std::vector<KeptLetter> ReadKeptLetters(const std::string& path)
{
    std::vector<KeptLetter> kept;
    if (path.empty() || !IsPlainTextFile(path))
        return kept;
    FilePtr file = FileOpen(path, "rb");
    if (!file)
        return kept;
    std::string line;
    while (ReadConfigLine(file.get(), line, kMaxLettersLine) == 0) {
        std::string letter = ListField(line, 0, ',');
        std::string identity = ListField(line, 1, ',');
        Trim(letter);
        Trim(identity);
        if (letter.size() == 1 && letter[0] >= kFirstUsbDriveLetter &&
            letter[0] <= kLastUsbDriveLetter && !identity.empty() && !LetterHeld(kept, letter[0]))
            kept.push_back({letter[0], identity});
    }
    return kept;
}

int WriteKeptLetters(const std::string& path, const std::vector<KeptLetter>& kept)
{
    std::string text = kLettersHeader;
    for (const KeptLetter& k : kept)
        text += std::string(1, k.letter) + "," + EscapeField(k.identity) + "\n";
    return WriteFileAtomically(path, SettingsFileBytes(text)) == 0 ? 0 : 1;
}

bool GiveKeptLetters(std::vector<UsbDrive>& drives, std::vector<KeptLetter>& kept)
{
    std::string used;
    for (UsbDrive& drive : drives) {
        drive.letter = 0;
        for (const KeptLetter& k : kept) {
            if (!drive.identity.empty() && k.identity == drive.identity &&
                used.find(k.letter) == std::string::npos) {
                drive.letter = k.letter;
                used += k.letter;
                break;
            }
        }
    }
    bool changed = false;
    for (UsbDrive& drive : drives) {
        if (drive.letter != 0)
            continue;
        char letter = FreeLetter(used, kept);
        if (letter == 0) {
            // Every letter is held: the first kept file system that is away gives its letter up.
            const auto away = std::find_if(kept.begin(), kept.end(), [&used](const KeptLetter& k) {
                return used.find(k.letter) == std::string::npos;
            });
            if (away == kept.end())
                continue;
            letter = away->letter;
            kept.erase(away);
            changed = true;
        }
        drive.letter = letter;
        used += letter;
        if (!drive.identity.empty()) {
            kept.push_back({letter, drive.identity});
            changed = true;
        }
    }
    return changed;
}

}  // namespace kivrano
