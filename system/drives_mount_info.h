// Reading the mount table of the process (<proc>/self/mountinfo) for the USB drive lookup.
//
// A mountinfo line is
//   ID PARENT MAJOR:MINOR ROOT MOUNTPOINT OPTIONS [OPTIONAL FIELDS...] - FSTYPE SOURCE SUPEROPTIONS
// with blanks, tabs, line breaks and backslashes in paths written as "\" and three octal digits
// ("\040" for a blank).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kivrano {

struct MountEntry {
    unsigned major = 0;
    unsigned minor = 0;
    std::string root;       // the folder of the file system that is mounted ("/" for all of it)
    std::string mountPath;  // where it is mounted
    std::string fileSystem;
    std::string source;  // e.g. "/dev/sdb1"
};

// Reads a device number written "MAJOR:MINOR" (decimal, nothing else around it); false and the
// numbers undefined when the text is not of that form.
bool ParseDeviceNumber(std::string_view text, unsigned& major, unsigned& minor);

// The field with its octal escapes decoded. A backslash that is not followed by three octal
// digits of a byte from 1 to 255 stays as it stands.
std::string DecodeMountInfoField(std::string_view field);

// The mounts of a mountinfo text in its order. Lines with fewer than five fields, without the
// "-" separator or with a malformed device number are skipped.
std::vector<MountEntry> ParseMountInfo(std::string_view text);

// ParseMountInfo of <procRoot>/self/mountinfo; empty when it cannot be read. At most the first
// 16 MiB are read; a line cut there is dropped.
std::vector<MountEntry> ReadMountInfo(const std::string& procRoot);

}  // namespace kivrano
