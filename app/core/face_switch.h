// The switch "Gesichtserkennung" (face finding for the passport crop), on by default, kept in a
// file of its own in the ini folder, gesicht.txt, so that init.txt keeps its format. The file
// holds one line, "1" (on) or "0" (off); ';' starts a comment as in every settings file.
#pragma once

namespace kivrano {

inline constexpr const char* kFaceSwitchFileName = "gesicht.txt";

// The stored switch: true when the file is missing, unreadable, not plain text, or its first
// line is anything but "0" or "1".
bool ReadFaceSwitch();

// Replaces gesicht.txt whole or not at all. 0, or 1 when it could not be written (the old file
// then stays).
int WriteFaceSwitch(bool on);

}  // namespace kivrano
