// links: kivrano_system
// The drive letters file on arbitrary bytes: the reader never fails hard, a file it refuses
// stays unread, and what it reads survives a round of giving letters and writing: the written
// file reads back exactly as kept, every letter once, none of them excluded unless kept before.
#include "fuzz/scratch_folder.h"
#include "system/drives_letters.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <unistd.h>

namespace {

using namespace kivrano;

const std::string& LettersPath()
{
    static const std::string path = fuzz::ScratchFolder() + "/laufwerke.txt";
    return path;
}

void Put(const std::string& bytes)
{
    std::FILE* file = std::fopen(LettersPath().c_str(), "wb");
    if (file == nullptr)
        std::abort();
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

void Expect(bool condition)
{
    if (!condition)
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Put(bytes);
    const std::optional<std::vector<KeptLetter>> read = ReadKeptLetters(LettersPath());
    if (!read)
        return 0;
    std::vector<KeptLetter> kept = *read;
    std::set<char> letters;
    for (const KeptLetter& k : kept) {
        Expect(k.letter >= kFirstUsbDriveLetter && k.letter <= kLastUsbDriveLetter);
        Expect(letters.insert(k.letter).second && !k.identity.empty());
    }

    // Drives named by the input's first kept lines and by new identities, the input's last byte
    // choosing the excluded letters.
    std::vector<UsbDrive> drives;
    for (std::size_t i = 0; i < kept.size() && i < 3; ++i)
        drives.push_back({0, "/media/" + std::to_string(i), "sdx1", kept[i].identity});
    for (int i = 0; i < 4; ++i)
        drives.push_back(
            {0, "/media/new" + std::to_string(i), "sdy1", "UUID=NEW" + std::to_string(i)});
    const unsigned char choice = size > 0 ? static_cast<unsigned char>(bytes.back()) : 0;
    std::string excluded;
    for (char letter = 'D'; letter <= 'Z'; ++letter) {
        if ((choice + letter) % 3 == 0)
            excluded += letter;
    }
    const std::vector<KeptLetter> before = kept;
    GiveKeptLetters(drives, kept, excluded, 20250301);
    std::set<char> given;
    for (const UsbDrive& drive : drives) {
        if (drive.letter == 0)
            continue;
        Expect(given.insert(drive.letter).second);
        const bool keptBefore = std::any_of(before.begin(), before.end(), [&](const KeptLetter& k) {
            return k.letter == drive.letter && k.identity == drive.identity;
        });
        Expect(keptBefore || excluded.find(drive.letter) == std::string::npos);
    }

    Expect(WriteKeptLetters(LettersPath(), kept) == 0);
    Expect(ReadKeptLetters(LettersPath()) == kept);
    return 0;
}
