// Drive letters that stay with their file systems. A file system gets its letter once, when it is
// first seen, and keeps it whenever it comes back, whatever else is plugged in; the letters are
// kept in a small settings-style file (laufwerke.txt in the ini folder), one line per file
// system: "E,UUID=2C4B-91F0". So a letter excluded in the settings stays with the drive the shop
// meant (its backup disk), and a customer's stick never takes it over.
//
// A file system is known by its UUID (<dev>/disk/by-uuid), else by its label and size
// (<dev>/disk/by-label and the sectors in sys), else, where neither is published (no udev), by
// its mount path and size. New file systems take the lowest letter from D that no kept file
// system holds; when every letter is held, the first kept one that is not plugged in now gives
// its letter up.
#pragma once

#include "system/drives.h"
#include "system/drives_block_devices.h"

#include <map>
#include <string>
#include <vector>

namespace kivrano {

inline constexpr const char* kDriveLettersFileName = "laufwerke.txt";

struct KeptLetter {
    char letter = 0;
    std::string identity;  // "UUID=...", "SECTORS|LABEL=..." or "SECTORS|MOUNT=..."
    friend bool operator==(const KeptLetter&, const KeptLetter&) = default;
};

// The UUIDs and labels the system publishes for block devices, by device name ("sdb1").
struct FileSystemNames {
    std::map<std::string, std::string> uuids;
    std::map<std::string, std::string> labels;
};

// Reads <devRoot>/disk/by-uuid and <devRoot>/disk/by-label: each link there names the device it
// leads to. Label links are written with "\xHH" escapes, which are decoded. Missing folders give
// no names.
FileSystemNames ReadFileSystemNames(const std::string& devRoot);

// The identity of the file system on `device` mounted at `mountPath`: printable ASCII of at most
// 200 characters, so it reads back from the letters file exactly as it was written.
std::string FileSystemIdentity(const FileSystemNames& names, const BlockDevice& device,
                               const std::string& mountPath);

// The kept letters of the file at `path`, in the file's order. Lines whose letter is not one of
// D to Z, whose identity is empty, or whose letter came before are left out; a missing or
// unreadable file gives none. Two lines may hold one identity: cloned sticks share their UUID,
// and each keeps a letter of its own.
std::vector<KeptLetter> ReadKeptLetters(const std::string& path);

// Writes the kept letters (write-then-rename); 0 when written, 1 on failure.
int WriteKeptLetters(const std::string& path, const std::vector<KeptLetter>& kept);

// Gives each drive (their identities set, in the order new drives are to be served) its letter:
// the kept letter of its identity, else a new one that is added to `kept`. A drive that finds
// no letter keeps 0. True when `kept` changed.
bool GiveKeptLetters(std::vector<UsbDrive>& drives, std::vector<KeptLetter>& kept);

}  // namespace kivrano
