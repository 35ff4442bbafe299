// The benchmark photos: the JPEGs of a folder in name order (tools/bench makes them with
// ../shared/bench/make-photos.sh), read by every bench program.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>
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

// One benchmark photo of each size the single-photo benchmarks run on.
struct SizedPhoto {
    std::string label;  // "12MP" or "24MP"
    std::string path;
};

// The 12 MP and the 24 MP photo: the first and second command-line source when given (a file or
// a folder), else the first photo of $KIVRANO_BENCH_PHOTOS_12MP and $KIVRANO_BENCH_PHOTOS_24MP.
// A size without a photo is reported as skipped and left out.
inline std::vector<SizedPhoto> PhotosBySize(const std::vector<std::string>& sources)
{
    const char* environment[2] = {std::getenv("KIVRANO_BENCH_PHOTOS_12MP"),
                                  std::getenv("KIVRANO_BENCH_PHOTOS_24MP")};
    const char* labels[2] = {"12MP", "24MP"};
    std::vector<SizedPhoto> photos;
    for (int i = 0; i < 2; ++i) {
        const std::string where = i < static_cast<int>(sources.size()) ? sources[i]
                                  : environment[i]                     ? environment[i]
                                                                       : "";
        const std::string photo = where.empty() ? "" : FirstPhoto(where);
        if (photo.empty())
            std::cout << labels[i] << ": no photo given or found, skipped\n";
        else
            photos.push_back({labels[i], photo});
    }
    return photos;
}

}  // namespace kivrano::bench
