// The benchmark photos: the JPEGs of a folder in name order (tools/bench makes them with
// ../shared/bench/make-photos.sh), read by every bench program.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace kivrano::bench {

// The ".jpg" files of `folder`, sorted.
inline std::vector<std::string> JpegsIn(const std::string& folder)
{
    std::vector<std::string> photos;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error))
        if (entry.path().extension() == ".jpg")
            photos.push_back(entry.path().string());
    std::sort(photos.begin(), photos.end());
    return photos;
}

// The folder named by the environment variable, or `fallback`.
inline std::string FolderFromEnvironment(const char* variable, const char* fallback)
{
    const char* folder = std::getenv(variable);
    return folder ? folder : fallback;
}

// `where` itself when it is a file, else the first photo of that folder (empty when none).
inline std::string FirstPhoto(const std::string& where)
{
    std::error_code error;
    if (!std::filesystem::is_directory(where, error))
        return std::filesystem::is_regular_file(where, error) ? where : std::string();
    const std::vector<std::string> photos = JpegsIn(where);
    return photos.empty() ? std::string() : photos.front();
}

}  // namespace kivrano::bench
