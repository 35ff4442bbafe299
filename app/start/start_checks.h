// The station's checks of its program folder at start-up, after the application object exists
// and before anything is written there: one station per program folder, and a folder the
// station can write in. Each refusal tells the operator why, and the program ends.
#pragma once

namespace kivrano {

class ProgramFolderLock;

// Holds the program folder in `lock` for as long as the station runs. False, after a message,
// when another station already works there (nothing is touched then), when an installed
// station's program folder is missing or not named, or when the folder cannot be written
// (no permission, a read-only disk, a full disk).
bool ClaimProgramFolder(ProgramFolderLock& lock);

}  // namespace kivrano
