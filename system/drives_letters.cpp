// Drive letters kept with their file systems; see drives_letters.h.
#include "system/drives_letters.h"

#include "system/encoding.h"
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
// Lines are read whole: a kept identity of 200 characters may take eight times as many when its
// field, comment and escape characters are written as "(CHR n)" groups.
constexpr int kMaxLettersLine = kMaxLineLength + 1;
constexpr std::size_t kMaxLettersFileBytes = 1 << 20;
constexpr const char* kLettersHeader =
    "; Laufwerksbuchstaben der Wechseldatenträger: Buchstabe,Dateisystem,zuletzt gesehen\n";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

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

template <typename Number>
std::string NumberText(Number number)
{
    char text[24];
    const auto result = std::to_chars(text, text + sizeof text, number);
    return std::string(text, result.ptr);
}

bool LetterHeld(const std::vector<KeptLetter>& kept, char letter)
{
    return std::any_of(kept.begin(), kept.end(),
                       [letter](const KeptLetter& k) { return k.letter == letter; });
}

bool Contains(const std::string& letters, char letter)
{
    return letters.find(letter) != std::string::npos;
}

// The lowest letter from D that neither a drive of now nor a kept file system holds, and that
// is not excluded.
char FreeLetter(const std::string& used, const std::vector<KeptLetter>& kept,
                const std::string& excluded)
{
    for (char letter = kFirstUsbDriveLetter; letter <= kLastUsbDriveLetter; ++letter) {
        if (!Contains(used, letter) && !Contains(excluded, letter) && !LetterHeld(kept, letter))
            return letter;
    }
    return 0;
}

// The kept file system that gives its letter up when none is free: not plugged in now, not on
// an excluded letter, seen longest ago (the first of the file among equals).
std::vector<KeptLetter>::iterator LongestAway(std::vector<KeptLetter>& kept,
                                              const std::string& used, const std::string& excluded)
{
    auto chosen = kept.end();
    for (auto k = kept.begin(); k != kept.end(); ++k) {
        if (Contains(used, k->letter) || Contains(excluded, k->letter))
            continue;
        if (chosen == kept.end() || k->seen < chosen->seen)
            chosen = k;
    }
    return chosen;
}

// The day field of a line: eight digits, the first not 0 (a year from 1000), else not known.
std::uint32_t DayField(const std::string& text)
{
    std::uint32_t day = 0;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (text.size() != 8 || text[0] == '0' || !std::all_of(text.begin(), text.end(), digit))
        return 0;
    std::from_chars(text.data(), text.data() + text.size(), day);
    return day;
}

// Whether the open file may be read as a letters file: at most 1 MiB, no NUL byte, no UTF-16
// byte-order mark. Leaves the file positioned after a UTF-8 byte-order mark.
bool ReadableLettersFile(std::FILE* file)
{
    std::string start;
    std::size_t total = 0;
    int c;
    while ((c = std::getc(file)) != EOF) {
        if (c == '\0' || ++total > kMaxLettersFileBytes)
            return false;
        if (start.size() < kUtf8Mark.size())
            start += static_cast<char>(c);
    }
    if (std::ferror(file) != 0)
        return false;
    if (start.rfind("\xFF\xFE", 0) == 0 || start.rfind("\xFE\xFF", 0) == 0)
        return false;
    const long skip = start == kUtf8Mark ? static_cast<long>(kUtf8Mark.size()) : 0;
    return std::fseek(file, skip, SEEK_SET) == 0;
}

}  // namespace

std::uint32_t LetterDay(const DateTime& date)
{
    return static_cast<std::uint32_t>(date.year) * 10000 + date.month * 100u + date.day;
}

std::string DecodeUdevLinkName(const std::string& name)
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

FileSystemNames ReadFileSystemNames(const std::string& devRoot)
{
    FileSystemNames names;
    if (devRoot.empty())
        return names;
    names.uuids = LinksByDevice(fs::path(devRoot) / "disk" / "by-uuid");
    names.labels = LinksByDevice(fs::path(devRoot) / "disk" / "by-label");
    for (auto& [device, label] : names.labels)
        label = DecodeUdevLinkName(label);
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
    return SafeIdentity(NumberText(device.sectors) + "|" + kind);
}

std::optional<std::vector<KeptLetter>> ReadKeptLetters(const std::string& path)
{
    std::vector<KeptLetter> kept;
    std::error_code error;
    if (path.empty() || fs::status(path, error).type() == fs::file_type::not_found)
        return kept;
    FilePtr file = FileOpen(path, "rb");
    if (!file || !ReadableLettersFile(file.get()))
        return std::nullopt;
    std::string line;
    while (ReadConfigLine(file.get(), line, kMaxLettersLine) == 0) {
        std::string letter = ListField(line, 0, ',');
        std::string identity = ListField(line, 1, ',');
        std::string day = ListField(line, 2, ',');
        Trim(letter);
        Trim(identity);
        Trim(day);
        const bool identity_fits =
            !identity.empty() && CharacterCount(identity) <= kMaxIdentityCharacters;
        if (letter.size() == 1 && letter[0] >= kFirstUsbDriveLetter &&
            letter[0] <= kLastUsbDriveLetter && identity_fits && !LetterHeld(kept, letter[0]))
            kept.push_back({letter[0], identity, DayField(day)});
    }
    return kept;
}

int WriteKeptLetters(const std::string& path, const std::vector<KeptLetter>& kept)
{
    std::string text = kLettersHeader;
    for (const KeptLetter& k : kept)
        text +=
            std::string(1, k.letter) + "," + EscapeField(k.identity) +
            (k.seen >= 10000000 && k.seen <= 99999999 ? "," + NumberText(k.seen) : std::string()) +
            "\n";
    return WriteFileAtomically(path, SettingsFileBytes(text)) == 0 ? 0 : 1;
}

bool GiveKeptLetters(std::vector<UsbDrive>& drives, std::vector<KeptLetter>& kept,
                     const std::string& excluded, std::uint32_t today)
{
    bool changed = false;
    std::string used;
    for (UsbDrive& drive : drives) {
        drive.letter = 0;
        for (KeptLetter& k : kept) {
            if (!drive.identity.empty() && k.identity == drive.identity &&
                !Contains(used, k.letter)) {
                drive.letter = k.letter;
                used += k.letter;
                changed = changed || k.seen != today;
                k.seen = today;
                break;
            }
        }
    }
    for (UsbDrive& drive : drives) {
        if (drive.letter != 0)
            continue;
        char letter = FreeLetter(used, kept, excluded);
        if (letter == 0) {
            const auto away = LongestAway(kept, used, excluded);
            if (away == kept.end())
                continue;
            letter = away->letter;
            kept.erase(away);
            changed = true;
        }
        drive.letter = letter;
        used += letter;
        if (!drive.identity.empty()) {
            kept.push_back({letter, drive.identity, today});
            changed = true;
        }
    }
    return changed;
}

}  // namespace kivrano
