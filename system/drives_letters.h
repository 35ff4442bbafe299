// Drive letters that stay with their file systems. A file system gets its letter once, when it is
// first seen, and keeps it whenever it comes back, whatever else is plugged in; the letters are
// kept in a small settings-style file (laufwerke.txt in the ini folder), one line per file
// system: "E,UUID=2C4B-91F0". So a letter excluded in the settings stays with the drive the shop
// meant (its backup disk), and a customer's stick never takes it over.
//
// A file system is known by its UUID (<dev>/disk/by-uuid), else by its label and size
// (<dev>/disk/by-label and the sectors in sys), else, where neither is published (no udev), by
// its mount path and size. New file systems take the lowest letter from D that no kept file
// system holds and the settings do not exclude; when none is left, the customer's file system
// seen longest ago that is not plugged in now gives its letter up. The letters the settings
// exclude (the shop's own drives) are never handed to a new file system and never given up.
//
// Each line carries the day its file system was last seen: "E,UUID=2C4B-91F0,20250114". Readers
// that know two fields only (earlier stations) read the line as before; a line without a day
// counts as seen longest ago.
//
// A letters file that exists but cannot be read (over 1 MiB, a NUL byte, written as UTF-16, not
// readable at all) is never written over: it may hold the letters the shop relies on, and an
// empty reading would hand them to whatever is plugged in first.
#pragma once

#include "system/date_time.h"
#include "system/drives.h"
#include "system/drives_block_devices.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kivrano {

inline constexpr const char* kDriveLettersFileName = "laufwerke.txt";

struct KeptLetter {
    char letter = 0;
    std::string identity;    // "UUID=...", "SECTORS|LABEL=..." or "SECTORS|MOUNT=..."
    std::uint32_t seen = 0;  // the day it was last plugged in, as yyyymmdd; 0 not known
    friend bool operator==(const KeptLetter&, const KeptLetter&) = default;
};

// A date as the day number the letters file keeps: yyyymmdd.
std::uint32_t LetterDay(const DateTime& date);

// The UUIDs and labels the system publishes for block devices, by device name ("sdb1").
struct FileSystemNames {
    std::map<std::string, std::string> uuids;
    std::map<std::string, std::string> labels;
};

// Reads <devRoot>/disk/by-uuid and <devRoot>/disk/by-label: each link there names the device it
// leads to. Label links are written with "\xHH" escapes, which are decoded. Missing folders give
// no names.
FileSystemNames ReadFileSystemNames(const std::string& devRoot);

// A link name as udev writes it, decoded: "\xHH" (two hex digits of a byte other than 0) stands
// for that byte; anything else stays as written.
std::string DecodeUdevLinkName(const std::string& name);

// The identity of the file system on `device` mounted at `mountPath`: printable ASCII of at most
// 200 characters, so it reads back from the letters file exactly as it was written.
std::string FileSystemIdentity(const FileSystemNames& names, const BlockDevice& device,
                               const std::string& mountPath);

// The kept letters of the file at `path`, in the file's order. Lines whose letter is not one of
// D to Z, whose identity is empty or over 200 characters, or whose letter came before are left
// out; a day that is not eight digits of a year from 1000 counts as not known. A UTF-8
// byte-order mark at the start is passed over. A missing file (or an empty path) gives none. A
// file that exists but cannot be read as a letters file gives nothing at all (std::nullopt): it
// cannot be opened or read, is over 1 MiB, holds a NUL byte or starts with a UTF-16 byte-order
// mark. Two lines may hold one identity: cloned sticks share their UUID, and each keeps a letter
// of its own.
std::optional<std::vector<KeptLetter>> ReadKeptLetters(const std::string& path);

// Writes the kept letters (write-then-rename); 0 when written, 1 on failure.
int WriteKeptLetters(const std::string& path, const std::vector<KeptLetter>& kept);

// Gives each drive (their identities set, in the order new drives are to be served) its letter:
// the kept letter of its identity, else a new one that is added to `kept`, never one of the
// `excluded` letters (upper-case A to Z). When no letter is free, the kept file system with the
// earliest day (the first of the file among equals) that is neither plugged in nor on an
// excluded letter gives its letter up. A drive that finds no letter keeps 0. Every drive that
// holds a kept letter is marked as seen on `today` (yyyymmdd). True when `kept` changed.
bool GiveKeptLetters(std::vector<UsbDrive>& drives, std::vector<KeptLetter>& kept,
                     const std::string& excluded, std::uint32_t today);

}  // namespace kivrano
