// What the station checks of its program folder before it touches anything there: that no other
// station works in it, and that it can write there.
#pragma once

#include <string>
#include <string_view>

namespace kivrano {

// Holds a program folder for one station: an exclusive lock on the folder itself (no file is
// made for it), released when the object goes or the process ends, never passed on to a program
// the station starts (the hand-over copy, a new station). The hand-over still works: the old
// station has ended before the copy starts the new one.
class ProgramFolderLock {
public:
    ProgramFolderLock() = default;
    ~ProgramFolderLock();
    ProgramFolderLock(const ProgramFolderLock&) = delete;
    ProgramFolderLock& operator=(const ProgramFolderLock&) = delete;

    enum Result {
        kHeld,        // this object now holds the folder
        kInUse,       // another process (or another lock object) holds it
        kCannotOpen,  // the folder is missing or may not be read
    };
    // A second call releases the first folder.
    Result Acquire(std::string_view folder);
    void Release();
    bool Held() const { return descriptor_ >= 0; }

private:
    int descriptor_ = -1;
};

// Whether the station can write in a folder, found by writing and removing a small probe file
// (64 KiB, synced, so a disk with no room left shows it).
enum class FolderWriting {
    kWritable,
    kMissing,       // the folder does not exist
    kNoPermission,  // the user may not write there (not in the station's group)
    kReadOnly,      // the file system is mounted read-only
    kFull,          // no room left on the disk (or the user's quota)
    kFailed,        // another error
};
FolderWriting ProbeFolderWriting(std::string_view folder);

}  // namespace kivrano
