// Putting a new file into place so that the target is at every moment either its old or its new
// content whole: a copy is written beside the target and renamed over it, a finished copy in the
// tmp folder is renamed into place. Neither holds a whole file in memory.
#pragma once

#include <string_view>

namespace kivrano {

// Replaces target with a copy of source, block by block. With keep_time the target takes the
// source's modification time. False when source is no regular file or cannot be read, or target
// cannot be written; the target is then as it was.
bool InstallFile(std::string_view source, std::string_view target, bool keep_time);

// Moves source into target's place with one rename (source and target on one file system, as the
// tmp folder and the program folder are); a target that exists keeps its permissions. On
// different file systems it copies (InstallFile) and removes source. False when target is as it
// was; source is then kept.
bool MoveFileIntoPlace(std::string_view source, std::string_view target);

}  // namespace kivrano
