// The files of the program folder that the station writes itself or that name the update
// server: an update never writes them, whatever its source lists.
#pragma once

#include <string_view>

namespace kivrano {

// Whether path (relative to the program folder, '/' or '\' between folders, compared ignoring
// ASCII case) is one of the station's own files: the update server's and folder's settings, the
// day of the last check, the station's settings, drive letters, face switch and documents
// file, the shop's pictures, and the program folder's pointer beside the program.
bool IsStationOwnFile(std::string_view path);

}  // namespace kivrano
