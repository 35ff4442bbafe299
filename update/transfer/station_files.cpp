// The list of the station's own files; docs/decisions.md names them and why.
#include "update/transfer/station_files.h"

#include <array>
#include <string>

namespace kivrano {
namespace {

constexpr std::array<std::string_view, 12> kStationOwnFiles = {
    "ini/updateserver.ini", "ini/updatedir.ini", "ini/lastupdate.txt", "ini/init.txt",
    "ini/format.txt",       "ini/korrektur.txt", "ini/laufwerke.txt",  "ini/gesicht.txt",
    "ini/dokumente.txt",    "ini/logo.bmp",      "ini/zertifikat.bmp", "programmordner.ini",
};

// Lower-cased, '\' as '/', repeated and leading '/' and "./" steps dropped.
std::string NormalisedPath(std::string_view path)
{
    std::string normal;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (!part.empty() && part != ".") {
            if (!normal.empty())
                normal += '/';
            for (const char c : part)
                normal += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        }
        start = end + 1;
    }
    return normal;
}

}  // namespace

bool IsStationOwnFile(std::string_view path)
{
    const std::string normal = NormalisedPath(path);
    for (const std::string_view own : kStationOwnFiles)
        if (normal == own)
            return true;
    return false;
}

}  // namespace kivrano
