// Putting a new file into place: its bytes are written to a temporary file beside the target and
// renamed over it, so the target is at every moment either its old or its new content whole.
#pragma once

#include <string_view>

namespace kivrano {

// Replaces target with the content of source. With keep_time the target takes the source's
// modification time. False when source cannot be read or target cannot be written; the target is
// then as it was.
bool InstallFile(std::string_view source, std::string_view target, bool keep_time);

}  // namespace kivrano
